#include "game/utils/ui/AnchoredPositionTweener.h"

namespace cubiklo::Utils::UI {

void AnchoredPositionTweener::UpdateTransform(float curveValue) {
  engine::RectTransform* rect = cachedRectTransform.Get();
  if (rect == nullptr) return;
  const engine::Vec3 position = initialPosition + (finalPosition - initialPosition) * curveValue;
  rect->anchoredPosition = {position.x + offset.x, position.y + offset.y};
}

}  // namespace cubiklo::Utils::UI
