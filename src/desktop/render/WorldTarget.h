#pragma once
// Where the world pass draws. A frame drawn from scratch goes into a multisampled target
// of our own. Furniture that stands still is drawn once, multisampled, into the same
// target and resolved into a plain copy (colour and depth); while it stays valid, each
// frame starts from that copy in a plain target and adds only what moves, which keeps the
// smooth edges of the office at the price of a small copy. Either way the result is put
// on the caller's framebuffer by drawing one textured triangle, which works for any
// window format, multisampled or not. All targets are ours, so their formats match and
// copying depth between them is a plain blit on every driver.
//
// Multisampled storage is the dearest memory of the game on software GL (a sample's colour
// and depth for every pixel), so there is one such target: the kept furniture lives on in
// its resolved copy, and a fresh frame resolves into the plain target, which is free then.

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

  // A frame drawn from scratch: binds the multisampled work target.
  void BindFresh();
  // Binds the multisampled target the still furniture is drawn into (the fresh frame's:
  // whatever it held is gone) ...
  void BindKept() const;
  // ... and resolves it into the plain copy frames start from.
  void FinishKept() const;
  // A frame that starts from the kept furniture: copies it into the plain work target and
  // binds that.
  void BeginFromKept();
  // Binds whichever work target this frame uses (for further cameras).
  void BindCurrent() const;
  // Draws the frame's world over the whole of `framebuffer` (and leaves it bound).
  void Present(GLuint framebuffer);

  [[nodiscard]] int samples() const { return samples_; }

 private:
  struct Target {
    GLuint fbo = 0;
    GLuint color = 0;  // renderbuffer, or texture for plain targets
    GLuint depth = 0;  // renderbuffer
    bool colorIsTexture = false;
  };
  bool Make(Target& t, int samples, bool colorTexture);
  void Free(Target& t);
  void Bind(const Target& t) const;
  static void Copy(const Target& from, const Target& to, GLbitfield mask, int width, int height);

  GlProgram present_;
  GlVertexArray emptyVao_;
  Target work_;      // multisampled: fresh frames and the kept furniture are drawn here
  Target keptCopy_;  // plain, colour as a texture
  Target plain_;     // plain, colour as a texture: frames from the kept copy, resolved fresh frames
  bool fromKeptThisFrame_ = false;
  int width_ = 0;
  int height_ = 0;
  int samples_ = -1;
  std::array<int, 3> refused_{-1, -1, -1};  // width, height, samples
};

}  // namespace cubiklo::desktop
