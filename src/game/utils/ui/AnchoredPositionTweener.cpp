#include "game/utils/ui/AnchoredPositionTweener.h"

namespace cubiklo::Utils::UI {

void AnchoredPositionTweener::SetOffset(engine::Vec2 offset) {
  // The values of the frames already passed were written with the old one.
  Settle();
  offset_ = offset;
}

void AnchoredPositionTweener::UpdateTransform(float curveValue) {
  engine::RectTransform* rect = cachedRectTransform.Get();
  if (rect == nullptr) return;
  const engine::Vec3 position = initialPosition + (finalPosition - initialPosition) * curveValue;
  rect->anchoredPosition = {position.x + offset_.x, position.y + offset_.y};
}

void AnchoredPositionTweener::Sleeping(bool asleep) {
  if (engine::RectTransform* rect = cachedRectTransform.Get()) rect->SetSettler(asleep ? this : nullptr);
}

}  // namespace cubiklo::Utils::UI
