/*
 * Rebuilds the whole local rotation from one angle, so a tilt about x or y is overwritten with 0.
 */
#include "game/utils/ui/RotationTweener.h"

namespace cubiklo::Utils::UI {

void RotationTweener::UpdateTransform(float curveValue) {
  if (cachedTransform == nullptr) return;
  const float angle = engine::Lerp(initialRotation, finalRotation, engine::Clamp01(curveValue));
  cachedTransform->SetLocalRotation(engine::Quat::Euler(ZComponentModifier * angle));
}

}  // namespace cubiklo::Utils::UI
