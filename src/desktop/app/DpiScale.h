#pragma once
// The UI scale a player gets before choosing one: the display's density over the 96 dots per
// inch that the UI is drawn for, so that a dense screen does not shrink the texts out of reach.

#include <optional>

namespace cubiklo::desktop {

class DpiScale {
 public:
  static constexpr float kReferenceDpi = 96.0f;

  // The default UI scale in percent, from 100 to 200; 100 when the density is unknown (the
  // system does not tell, or tells nonsense).
  [[nodiscard]] static int DefaultPercent(std::optional<float> dpi);
};

}  // namespace cubiklo::desktop
