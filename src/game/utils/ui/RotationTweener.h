#pragma once
// Turns an object in its own plane (about z, relative to its parent) between two angles.
// The curve value is held to 0..1: a spin stops at its end angles.

#include "engine/Math.h"
#include "game/utils/ui/TransformTweener.h"

namespace cubiklo::Utils::UI {

class RotationTweener : public TransformTweener {
 public:
  // The angle goes on z only; x and y stay 0.
  static constexpr engine::Vec3 ZComponentModifier{0.0f, 0.0f, 1.0f};

  // Designer-set, degrees.
  float initialRotation = 0.0f;
  float finalRotation = 0.0f;

  void UpdateTransform(float curveValue) override;
};

}  // namespace cubiklo::Utils::UI
