#pragma once
// A hidden SDL window with an OpenGL 3.3 core context and an offscreen target standing in
// for the window (single-sampled like the game's window; the renderer multisamples itself),
// for tests that draw. Creating it fails softly (the test skips) where no display or GL
// driver exists. The test runner sets SDL_VIDEODRIVER=dummy, which has no GL, so the real
// drivers are asked for by name: X11 or Wayland when a display is there, else Mesa's
// offscreen driver.

#include <SDL2/SDL.h>
#include <epoxy/gl.h>

#include <string>
#include <vector>

namespace cubiklo::desktop::testing {

class GlTestContext {
 public:
  GlTestContext() = default;
  ~GlTestContext();
  GlTestContext(const GlTestContext&) = delete;
  GlTestContext& operator=(const GlTestContext&) = delete;

  // False with a reason when no context can be had. `samples` 0 draws without multisampling.
  bool Create(int width, int height, std::string& why, int samples = 0);
  // Binds the multisampled target for drawing.
  void BeginFrame() const;
  // Resolves the samples and leaves the plain target bound for reading.
  void EndFrame() const;

  [[nodiscard]] int width() const { return width_; }
  [[nodiscard]] int height() const { return height_; }

 private:
  SDL_Window* window_ = nullptr;
  SDL_GLContext context_ = nullptr;
  int width_ = 0;
  int height_ = 0;
  GLuint msFbo_ = 0, msColor_ = 0, msDepth_ = 0;
  GLuint fbo_ = 0, color_ = 0;
};

}  // namespace cubiklo::desktop::testing
