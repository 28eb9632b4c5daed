#include "game/camera/ReadableSize.h"

#include <algorithm>
#include <cmath>

#include "engine/World.h"
#include "engine/ui/Canvas.h"

namespace cubiklo {

float ReadableSize::ScaleFor(float pixelsPerWorldUnit, float worldUnitsPerCanvasUnit, float least) {
  const float pixelsPerCanvasUnit = pixelsPerWorldUnit * worldUnitsPerCanvasUnit;
  if (!(pixelsPerCanvasUnit > 0.0f) || !std::isfinite(pixelsPerCanvasUnit)) return 1.0f;
  return std::max(1.0f, least / pixelsPerCanvasUnit);
}

void ReadableSize::Awake() {
  if (engine::SceneObject* o = world().FindWithTagKept("MainCamera")) camera_ = o->GetComponent<engine::Camera>();
  canvas_ = gameObject().GetComponent<engine::Canvas>();
}

void ReadableSize::Update() {
  const engine::Canvas* canvas = canvas_.Get();
  if (!camera_ || canvas == nullptr) return;
  const float scale = ScaleFor(camera_->drawnPixelsPerUnit, canvas->worldUnitsPerPixel, minPixelsPerCanvasUnit);
  // Small wobbles of the view (a glide) are not worth a new placement every frame.
  if (std::fabs(scale - applied_) < 0.01f * applied_) return;
  applied_ = scale;
  transform().SetLocalScale({scale, scale, scale});
}

}  // namespace cubiklo
