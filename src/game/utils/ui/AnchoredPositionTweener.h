#pragma once
// Moves a UI rectangle's anchored position; the curve may overshoot for a bounce.

#include "engine/Math.h"
#include "game/utils/ui/RectTransformTweener.h"

namespace cubiklo::Utils::UI {

class AnchoredPositionTweener : public RectTransformTweener {
 public:
  // Designer-set; z is ignored, an anchored position is flat.
  engine::Vec3 initialPosition{};
  engine::Vec3 finalPosition{};
  // Laid on top of the path (the floating label layout moves amounts clear of each other).
  engine::Vec2 offset{};

  void UpdateTransform(float curveValue) override;
};

}  // namespace cubiklo::Utils::UI
