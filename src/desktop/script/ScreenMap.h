#pragma once
// Where the world and its canvases land in the window, as the last frame drew them: what the
// state dump needs to say where the office and the buttons are on screen. The app answers
// through its renderer; the dump's tests use a plain stand-in.

#include <optional>

#include "engine/Math.h"

namespace engine {
class Canvas;
}

namespace cubiklo::desktop {

class ScreenMap {
 public:
  virtual ~ScreenMap() = default;
  // The window's drawable size in pixels.
  [[nodiscard]] virtual engine::Vec2 WindowPixels() const = 0;
  // Window pixels (y down) of a world point; empty before anything was drawn.
  [[nodiscard]] virtual std::optional<engine::Vec2> WorldPoint(engine::Vec3 world) const = 0;
  // Window pixels (y down) of a point of a canvas in its own units (origin bottom left),
  // screen or world space; empty where it cannot be told.
  [[nodiscard]] virtual std::optional<engine::Vec2> CanvasPoint(const engine::Canvas& canvas,
                                                                engine::Vec2 point) const = 0;
};

}  // namespace cubiklo::desktop
