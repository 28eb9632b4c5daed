#pragma once
// Keeps a world-space panel (the buttons and signs over an employee's head) readable and
// clickable however far the camera has zoomed out for a large office: below a least size on
// screen the panel grows, so that one canvas unit never takes fewer than
// `minPixelsPerCanvasUnit` window pixels. Close up it keeps its own size. Headless, where
// nothing is drawn, it does nothing. It looks again only when the camera has been drawn at
// another scale or the panel is switched on: its canvas and least size are set once.

#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/rendering/Camera.h"
#include "engine/ui/Canvas.h"

namespace cubiklo {

class ReadableSize : public engine::Component {
 public:
  float minPixelsPerCanvasUnit = 0.5f;

  // The scale that keeps a canvas readable: at least 1, more when a canvas unit would take
  // fewer pixels than the least.
  [[nodiscard]] static float ScaleFor(float pixelsPerWorldUnit, float worldUnitsPerCanvasUnit, float least);

 protected:
  void Awake() override;
  void Update() override;

 private:
  engine::Ref<engine::Camera> camera_;
  engine::Ref<engine::Canvas> canvas_;
  float applied_ = 1.0f;
};

}  // namespace cubiklo
