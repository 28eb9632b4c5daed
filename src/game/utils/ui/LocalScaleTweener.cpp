/*
 * Carries the scale past its end when the curve exceeds 1: from 1 to 2, a value of 1.1 gives 2.1.
 */
#include "game/utils/ui/LocalScaleTweener.h"

namespace cubiklo::Utils::UI {

void LocalScaleTweener::UpdateTransform(float curveValue) {
  if (cachedTransform == nullptr) return;
  cachedTransform->SetLocalScale(initialLocalScale + (finalLocalScale - initialLocalScale) * curveValue);
}

}  // namespace cubiklo::Utils::UI
