#pragma once
// Where the world pass draws: an offscreen colour + depth target of our own (multisampled
// when asked), a second one that keeps the furniture of the last settled view, and the
// step that puts the finished world on the caller's framebuffer. Owning both targets keeps
// their formats identical, so copying the kept furniture (colour and depth) back is a plain
// blit on every driver; the window's own framebuffer only ever receives a drawn quad.

#include <array>
#include <string>

#include "desktop/render/GlObject.h"
#include "desktop/render/GlProgram.h"

namespace cubiklo::desktop {

class WorldTarget {
 public:
  WorldTarget() = default;
  ~WorldTarget();
  WorldTarget(const WorldTarget&) = delete;
  WorldTarget& operator=(const WorldTarget&) = delete;

  bool Init(std::string& error);
  // (Re)makes the targets for this size and sample count; false if the driver refuses.
  bool Prepare(int width, int height, int samples);
  void BindWork() const;
  void BindKept() const;
  // Copies the kept furniture, colour and depth, into the work target.
  void RestoreKept() const;
  // Draws the work target's colour over the whole of `framebuffer` (and leaves it bound).
  void Present(GLuint framebuffer);

  [[nodiscard]] int samples() const { return samples_; }

 private:
  struct Target {
    GLuint fbo = 0;
    GLuint color = 0;  // renderbuffer
    GLuint depth = 0;  // renderbuffer
  };
  bool Make(Target& t, int samples);
  void Free(Target& t);

  GlProgram present_;
  GlVertexArray emptyVao_;
  Target work_;
  Target kept_;
  GLuint resolveFbo_ = 0;
  GlTexture resolved_;
  int width_ = 0;
  int height_ = 0;
  int samples_ = -1;
  std::array<int, 3> refused_{-1, -1, -1};  // width, height, samples
};

}  // namespace cubiklo::desktop
