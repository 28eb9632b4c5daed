/*
 * Owns three offscreen framebuffers of one size and carries a frame's picture through them to the
 * caller's framebuffer. Init has to come before Present, and a successful Prepare before the
 * binds. A fresh frame runs from BindFresh to Present, which resolves work_ into plain_. Kept
 * furniture is drawn between BindKept and FinishKept, and later frames then start at
 * BeginFromKept. The flag fromKeptThisFrame_ carries that choice on to BindCurrent and Present.
 */
#include "desktop/render/WorldTarget.h"

#include <algorithm>

namespace cubiklo::desktop {

namespace {

// Vertex ids 0, 1 and 2 give p = (0,0), (2,0) and (0,2), so the corners land at (-1,-1), (3,-1)
// and (-1,3). The visible square lies inside that triangle, and vUv runs from 0 to 1 across it.
constexpr const char* kPresentVertex = R"(
out vec2 vUv;
void main() {
  // One triangle over the whole screen, from the vertex index alone.
  vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
  vUv = p;
  gl_Position = vec4(p * 2.0 - 1.0, 0.0, 1.0);
}
)";

constexpr const char* kPresentFragment = R"(
in vec2 vUv;
uniform sampler2D uImage;
layout(location = 0) out vec4 fragColor;
void main() { fragColor = vec4(texture(uImage, vUv).rgb, 1.0); }
)";

}  // namespace

WorldTarget::~WorldTarget() {
  for (Target* t : {&work_, &keptCopy_, &plain_}) Free(*t);
}

bool WorldTarget::Init(std::string& error) {
  if (!present_.Build("present", kPresentVertex, kPresentFragment, error)) return false;
  emptyVao_.Create();
  return true;
}

// Zero names are skipped and the target is reset, so freeing twice does no harm. colorIsTexture
// decides which delete call fits the colour name, so it must still hold what Make set.
void WorldTarget::Free(Target& t) {
  if (t.fbo != 0) glDeleteFramebuffers(1, &t.fbo);
  if (t.color != 0 && t.colorIsTexture) glDeleteTextures(1, &t.color);
  if (t.color != 0 && !t.colorIsTexture) glDeleteRenderbuffers(1, &t.color);
  if (t.depth != 0) glDeleteRenderbuffers(1, &t.depth);
  t = {};
}

// Frees the old objects first, so a resize does not leak them. The new framebuffer stays bound to
// the end because the status check asks about the bound one.
bool WorldTarget::Make(Target& t, int samples, bool colorTexture) {
  Free(t);
  glGenFramebuffers(1, &t.fbo);
  glBindFramebuffer(GL_FRAMEBUFFER, t.fbo);
  t.colorIsTexture = colorTexture;
  if (colorTexture) {
    glGenTextures(1, &t.color);
    glBindTexture(GL_TEXTURE_2D, t.color);
    // The default minifying filter expects mipmaps; with only level 0 the texture would be
    // incomplete and sample as black.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width_, height_, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glBindTexture(GL_TEXTURE_2D, 0);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, t.color, 0);
  } else {
    glGenRenderbuffers(1, &t.color);
    glBindRenderbuffer(GL_RENDERBUFFER, t.color);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, width_, height_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, t.color);
  }
  glGenRenderbuffers(1, &t.depth);
  glBindRenderbuffer(GL_RENDERBUFFER, t.depth);
  glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH24_STENCIL8, width_, height_);
  glBindRenderbuffer(GL_RENDERBUFFER, 0);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, t.depth);
  return glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
}

bool WorldTarget::Prepare(int width, int height, int samples) {
  GLint maxSamples = 0;
  glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
  // Clamped before the comparisons below: asking for 8 where the driver allows 4 counts as 4, so
  // repeating the request does not remake the targets.
  samples = std::clamp(samples, 0, static_cast<int>(maxSamples));
  if (width == width_ && height == height_ && samples == samples_) return true;
  // A refused set-up is not tried again every frame.
  if (width == refused_[0] && height == refused_[1] && samples == refused_[2]) return false;
  // Make reads width_ and height_, so they are set before it runs.
  width_ = width;
  height_ = height;
  samples_ = samples;
  const bool ok = Make(work_, samples, false) && Make(keptCopy_, 0, true) && Make(plain_, 0, true);
  if (!ok) {
    refused_ = {width, height, samples};
    // A clamped count is never -1, so the early return above cannot take the failed targets for
    // ready ones.
    samples_ = -1;
  }
  return ok;
}

void WorldTarget::Bind(const Target& t) const {
  glBindFramebuffer(GL_FRAMEBUFFER, t.fbo);
  glViewport(0, 0, width_, height_);
}

// Leaves two different framebuffers bound for reading and drawing, so a bind has to follow before
// anything more is drawn. Source and destination rectangles are equal, as GL demands when it
// resolves samples.
void WorldTarget::Copy(const Target& from, const Target& to, GLbitfield mask, int width, int height) {
  glBindFramebuffer(GL_READ_FRAMEBUFFER, from.fbo);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, to.fbo);
  glBlitFramebuffer(0, 0, width, height, 0, 0, width, height, mask, GL_NEAREST);
}

void WorldTarget::BindFresh() {
  fromKeptThisFrame_ = false;
  Bind(work_);
}

void WorldTarget::BindKept() const { Bind(work_); }

void WorldTarget::FinishKept() const {
  Copy(work_, keptCopy_, GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT, width_, height_);
}

void WorldTarget::BeginFromKept() {
  fromKeptThisFrame_ = true;
  // Stencil too, though nothing uses it: a whole depth-stencil copy is a plain memory copy
  // on software GL, where depth alone is drawn texel by texel.
  Copy(keptCopy_, plain_, GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT, width_, height_);
  Bind(plain_);
}

void WorldTarget::BindCurrent() const { Bind(fromKeptThisFrame_ ? plain_ : work_); }

void WorldTarget::Present(GLuint framebuffer) {
  // A frame begun from the kept copy is in plain_ already; a fresh one still has to be resolved.
  if (!fromKeptThisFrame_) Copy(work_, plain_, GL_COLOR_BUFFER_BIT, width_, height_);
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
  glViewport(0, 0, width_, height_);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_BLEND);
  glDisable(GL_CULL_FACE);
  glDepthMask(GL_FALSE);
  present_.Use();
  glUniform1i(present_.Uniform("uImage"), 0);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, plain_.color);
  // A core profile draws nothing without a vertex array bound, even when the shader reads no
  // attributes.
  glBindVertexArray(emptyVao_.id());
  glDrawArrays(GL_TRIANGLES, 0, 3);
  glBindVertexArray(0);
  glBindTexture(GL_TEXTURE_2D, 0);
  // Clearing depth obeys this mask too; left off, the next clear would leave old depth behind. The
  // tests and blending stay off for the next pass to set.
  glDepthMask(GL_TRUE);
}

}  // namespace cubiklo::desktop
