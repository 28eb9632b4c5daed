#pragma once
// Scales an object relative to its parent; the curve may overshoot for a bounce.

#include "engine/Math.h"
#include "game/utils/ui/TransformTweener.h"

namespace cubiklo::Utils::UI {

class LocalScaleTweener : public TransformTweener {
 public:
  // Designer-set.
  engine::Vec3 initialLocalScale = engine::Vec3::One();
  engine::Vec3 finalLocalScale = engine::Vec3::One();

  void UpdateTransform(float curveValue) override;
};

}  // namespace cubiklo::Utils::UI
