/*
 * Converts world and canvas points to window pixels, with nullopt when the renderer reports no
 * projection or a screen-space canvas has no area.
 */
#include "desktop/app/WindowScreenMap.h"

#include "desktop/render/Renderer.h"
#include "engine/ui/Canvas.h"

namespace cubiklo::desktop {

engine::Vec2 WindowScreenMap::WindowPixels() const {
  return {static_cast<float>(pixels_.width), static_cast<float>(pixels_.height)};
}

std::optional<engine::Vec2> WindowScreenMap::WorldPoint(engine::Vec3 world) const {
  engine::Vec2 screen;
  if (!renderer_->ProjectWorldPoint(world, screen)) return std::nullopt;
  return screen;
}

std::optional<engine::Vec2> WindowScreenMap::CanvasPoint(const engine::Canvas& canvas, engine::Vec2 point) const {
  if (canvas.renderMode == engine::RenderMode::WorldSpace) {
    engine::Vec2 screen;
    if (!renderer_->ProjectFromWorldCanvas(canvas, point, screen)) return std::nullopt;
    return screen;
  }
  // A screen-space canvas covers the whole window, its origin at the bottom left.
  if (canvas.size.x <= 0.0f || canvas.size.y <= 0.0f) return std::nullopt;
  const engine::Vec2 window = WindowPixels();
  // Scaling by the canvas size cancels its units, and y flips to count from the top: on an 800 by
  // 600 canvas in a 1600 by 1200 window, (200, 150) becomes (400, 900).
  return engine::Vec2{point.x / canvas.size.x * window.x, (1.0f - point.y / canvas.size.y) * window.y};
}

}  // namespace cubiklo::desktop
