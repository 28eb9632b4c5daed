/*
 * Turns a display's density into a default UI scale within the limits of --ui-scale: 144 dpi gives
 * 150, while 72 dpi gives 75 and is raised to 100.
 */
#include "desktop/app/DpiScale.h"

#include <algorithm>
#include <cmath>

#include "desktop/app/AppOptions.h"

namespace cubiklo::desktop {

int DpiScale::DefaultPercent(std::optional<float> dpi) {
  if (!dpi || !std::isfinite(*dpi) || *dpi <= 0.0f) return AppOptions::kMinUiScale;
  const double percent = std::round(static_cast<double>(*dpi) / kReferenceDpi * 100.0);
  // Clamped while still a double, because casting a value beyond int's range would be undefined.
  return static_cast<int>(
      std::clamp(percent, static_cast<double>(AppOptions::kMinUiScale), static_cast<double>(AppOptions::kMaxUiScale)));
}

}  // namespace cubiklo::desktop
