#pragma once
// Routes the pointer (mouse or touch) to the topmost control under it. Screen-space canvases
// are searched from the highest sorting order down, each in reverse drawing order (children
// over parents, later siblings over earlier ones). A graphic that catches the pointer blocks
// what lies beneath it. World-space canvases are reached through a projector installed by
// the desktop layer, which knows the cameras.

#include <functional>

#include "engine/Math.h"
#include "engine/Object.h"

namespace engine {

class World;
class SceneObject;
class Canvas;
class Button;
class Slider;

class UIDispatcher {
 public:
  // Maps a screen point to canvas units on a world-space canvas; false when it misses it.
  using WorldCanvasProjector = std::function<bool(const Canvas&, Vec2 screen, Vec2& canvasPoint)>;

  explicit UIDispatcher(World& world) : world_(&world) {}

  // Points are in window pixels with y pointing down; `window` is the window size in pixels.
  void PointerMove(Vec2 screen, Vec2 window);
  void PointerDown(Vec2 screen, Vec2 window);
  void PointerUp(Vec2 screen, Vec2 window);
  // The object that would take a press at `screen`: a control, a blocker, or nullptr.
  [[nodiscard]] SceneObject* HitTest(Vec2 screen, Vec2 window) const;
  // Canvas units of a screen point on a screen-space canvas.
  [[nodiscard]] static Vec2 ToCanvas(const Canvas& canvas, Vec2 screen, Vec2 window);

  void SetWorldCanvasProjector(WorldCanvasProjector projector) { projector_ = std::move(projector); }

 private:
  void Hover(SceneObject* hit);
  void DragSlider(Vec2 screen, Vec2 window);

  World* world_;
  WorldCanvasProjector projector_;
  Ref<Button> hovered_;
  Ref<Button> pressed_;
  Ref<Slider> dragged_;
};

}  // namespace engine
