/*
 * Keeps the value within 0 to 1 and tells listeners only about real changes.
 */
#include "engine/ui/Slider.h"

#include <algorithm>

namespace engine {

void Slider::SetValue(float v) {
  const float clamped = std::clamp(v, 0.0f, 1.0f);
  if (clamped == value_) return;
  // Stored first, so listeners calling value() read the new one.
  value_ = clamped;
  onValueChanged.Raise(value_);
}

void Slider::SetValueWithoutNotify(float v) { value_ = std::clamp(v, 0.0f, 1.0f); }

}  // namespace engine
