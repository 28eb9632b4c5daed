/*
 * Turns anchors, pivot and size into a rectangle, recursing from an element up to its canvas.
 * Nothing is cached, so a change to a parent shows in the next call.
 */
#include "engine/ui/RectTransform.h"

#include "engine/SceneObject.h"
#include "engine/ui/Canvas.h"

namespace engine {

Rect RectTransform::ComputeRect(const Rect& parent) const {
  // Must come first: the settler may write the position read below.
  if (settler_ != nullptr) settler_->SettleRect();
  const float minX = parent.x + parent.width * anchorMin.x;
  const float maxX = parent.x + parent.width * anchorMax.x;
  const float minY = parent.y + parent.height * anchorMin.y;
  const float maxY = parent.y + parent.height * anchorMax.y;
  // Anchors 0 and 1 in a parent 200 wide with sizeDelta -20 give 180; when the anchors meet,
  // sizeDelta is the whole width.
  const float width = (maxX - minX) + sizeDelta.x;
  const float height = (maxY - minY) + sizeDelta.y;
  // The pivot sits at the anchor reference point moved by the anchored position.
  const float pivotX = minX + (maxX - minX) * pivot.x + anchoredPosition.x;
  const float pivotY = minY + (maxY - minY) * pivot.y + anchoredPosition.y;
  return {pivotX - width * pivot.x, pivotY - height * pivot.y, width, height};
}

Rect RectTransform::CanvasRect() const {
  const SceneObject* parentObject = gameObject().parent();
  if (gameObject().GetComponent<Canvas>() != nullptr || parentObject == nullptr) {
    if (const auto* canvas = gameObject().GetComponent<Canvas>()) return canvas->RootRect();
    return ComputeRect({0, 0, 0, 0});
  }
  const auto* parentRect = parentObject->GetComponent<RectTransform>();
  // An empty parent rectangle leaves the anchors without effect.
  if (parentRect == nullptr) return ComputeRect({0, 0, 0, 0});
  return ComputeRect(parentRect->CanvasRect());
}

}  // namespace engine
