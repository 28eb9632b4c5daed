#pragma once
// Moves an object relative to its parent; the curve may overshoot for a bounce.

#include "engine/Math.h"
#include "game/utils/ui/TransformTweener.h"

namespace cubiklo::Utils::UI {

class PositionTweener : public TransformTweener {
 public:
  // Designer-set.
  engine::Vec3 initialPosition{};
  engine::Vec3 finalPosition{};

  void UpdateTransform(float curveValue) override;
};

}  // namespace cubiklo::Utils::UI
