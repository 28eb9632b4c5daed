#pragma once
// Sets the layout size of every root screen-space canvas from the window: the height
// follows the canvas's reference resolution over the player's UI scale, the width the
// window's aspect, so anchored corners stay in the corners. The pointer dispatcher and the
// renderer agree on canvas units through it. It works only when the window size, the scale
// or the world's canvases changed (the world's index of canvases and its structure
// revision say so), never by walking the scene.

#include <cstdint>

#include "engine/Math.h"

namespace engine {
class World;
}  // namespace engine

namespace cubiklo::desktop {

class CanvasSizer {
 public:
  // The layout size of a root canvas of `reference` resolution in a window of `width` x
  // `height` pixels at `uiScale` (clamped to 0.25..4).
  [[nodiscard]] static engine::Vec2 LayoutSize(engine::Vec2 reference, int width, int height, float uiScale);
  void Update(engine::World& world, int width, int height, float uiScale);
  // How many Updates set the sizes, for tests.
  [[nodiscard]] std::uint64_t passes() const { return passes_; }

 private:
  std::uint64_t world_ = 0;  // its id
  int width_ = 0;
  int height_ = 0;
  float scale_ = 0.0f;
  std::uint64_t indexRevision_ = 0;
  std::uint64_t structureRevision_ = 0;
  std::uint64_t passes_ = 0;
};

}  // namespace cubiklo::desktop
