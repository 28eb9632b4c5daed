#pragma once
// The state dump's map of the window: screen-space canvases span the window, world-space
// ones and the world itself go through the renderer's cameras as it prepared them last.

#include "desktop/app/Window.h"
#include "desktop/script/ScreenMap.h"

namespace cubiklo::desktop {

class Renderer;

class WindowScreenMap final : public ScreenMap {
 public:
  WindowScreenMap(const Renderer& renderer, WindowSize pixels) : renderer_(&renderer), pixels_(pixels) {}

  [[nodiscard]] engine::Vec2 WindowPixels() const override;
  [[nodiscard]] std::optional<engine::Vec2> WorldPoint(engine::Vec3 world) const override;
  [[nodiscard]] std::optional<engine::Vec2> CanvasPoint(const engine::Canvas& canvas,
                                                        engine::Vec2 point) const override;

 private:
  const Renderer* renderer_;
  WindowSize pixels_;
};

}  // namespace cubiklo::desktop
