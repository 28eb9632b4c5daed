/*
 * Places the object on the straight line through both positions, beyond them when the curve leaves
 * 0..1.
 */
#include "game/utils/ui/PositionTweener.h"

namespace cubiklo::Utils::UI {

void PositionTweener::UpdateTransform(float curveValue) {
  if (cachedTransform == nullptr) return;
  cachedTransform->SetLocalPosition(initialPosition + (finalPosition - initialPosition) * curveValue);
}

}  // namespace cubiklo::Utils::UI
