#pragma once
// Draws a world: the world pass through the scene's cameras (models of the catalogue, posed
// by their animators, lit by one directional light and ambient light; world-space canvases
// and world texts facing where their objects face), then the UI pass of screen-space
// canvases scaled from their reference resolution. Needs a current OpenGL 3.3 core context
// (only the GLES 3.0 subset is used) from Init to destruction.
//
// The world is drawn into the renderer's own offscreen target, multisampled as the settings
// ask, and then put on the current framebuffer, so the window needs no multisampling of its
// own; colours are plain (not sRGB) values. Furniture that stands still is kept between
// frames, so a big office costs little while nothing moves; and a frame that would show
// the same picture as the last one drawn need not be drawn at all (Prepare says so).

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "engine/Math.h"

namespace engine {
class World;
class Canvas;
}  // namespace engine

namespace cubiklo::desktop {

struct RenderSettings {
  float uiScale = 1.0f;  // 1.0 to 2.0: the player's UI scale on top of fitting the window
  int samples = 4;       // multisampling of the world pass, done offscreen (0: none)
};

// What the last frame drew, for tests and a debug overlay.
struct RenderStats {
  std::size_t cameras = 0;
  std::size_t instances = 0;      // model parts, counted once however many cameras draw them
  std::size_t meshDrawCalls = 0;  // instanced draws, through all cameras
  std::size_t uiDrawCalls = 0;
};

class Renderer {
 public:
  Renderer();
  ~Renderer();
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;

  // Compiles shaders and builds the model, sprite and glyph resources; false with a reason.
  bool Init(std::string& error);
  // Brings what the renderer keeps up to date with the world for a framebuffer of `width` x
  // `height` pixels, without drawing: true when the picture would differ from the one drawn
  // last (or nothing was drawn yet). Call once a frame, drawn or not.
  bool Prepare(engine::World& world, int width, int height, const RenderSettings& settings);
  // Draws the prepared frame into the current framebuffer.
  void Draw();
  // Prepare and Draw.
  void Render(engine::World& world, int width, int height, const RenderSettings& settings);
  // Sets every screen-space canvas's layout size for a window of this size; the pointer
  // dispatcher and the renderer agree on canvas units through it. Call before input; it
  // costs nothing while the window, the scale and the canvases stay the same.
  void UpdateCanvasSizes(engine::World& world, int width, int height, const RenderSettings& settings);
  // Maps a window point (pixels, y down) onto a world-space canvas, as prepared last.
  bool ProjectToWorldCanvas(const engine::Canvas& canvas, engine::Vec2 screen, engine::Vec2& canvasPoint) const;
  // The other way: where a world point, or a point of a world-space canvas (canvas units),
  // lands in the window (pixels, y down) through the camera drawn last, as prepared last;
  // false before a camera was prepared.
  bool ProjectWorldPoint(engine::Vec3 world, engine::Vec2& screen) const;
  bool ProjectFromWorldCanvas(const engine::Canvas& canvas, engine::Vec2 canvasPoint, engine::Vec2& screen) const;
  // The current framebuffer as RGBA rows, top row first.
  [[nodiscard]] std::vector<unsigned char> ReadPixels(int width, int height) const;
  [[nodiscard]] RenderStats LastStats() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

// Writes RGBA rows (top row first) as a PNG; false when the file cannot be written.
bool WritePng(const std::string& path, int width, int height, const std::vector<unsigned char>& rgba);

}  // namespace cubiklo::desktop
