/*
 * Gives render tests an OpenGL 3.3 core context on a hidden SDL window, with offscreen
 * framebuffers to draw into. Create() must succeed first: it finds a working video driver, then
 * builds a multisampled framebuffer and a plain one of the same size. BeginFrame() binds the first
 * for drawing; EndFrame() resolves it into the second and leaves that bound for reading. When
 * Create() fails, `why` says what went wrong and the destructor releases whatever was already
 * made.
 */
#include "GlTestContext.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace cubiklo::desktop::testing {

namespace {

// In order of preference: the driver asked for, then the displays present, then "offscreen", which
// needs none and keeps the list from being empty. SDL's dummy driver is passed over because it
// offers no OpenGL.
std::vector<std::string> DriversToTry() {
  std::vector<std::string> drivers;
  if (const char* asked = std::getenv("SDL_VIDEODRIVER"); asked != nullptr && std::strcmp(asked, "dummy") != 0) {
    drivers.emplace_back(asked);
  }
  if (std::getenv("DISPLAY") != nullptr) drivers.emplace_back("x11");
  if (std::getenv("WAYLAND_DISPLAY") != nullptr) drivers.emplace_back("wayland");
  drivers.emplace_back("offscreen");
  return drivers;
}

// The video driver and its GL library stay loaded between tests: reloading them for every
// test is slow, and a driver unloaded early hides its own allocations from the leak
// checker's list of known system libraries. Should another test have shut video down, it
// is brought up again.
bool EnsureVideo(std::string& why) {
  if (SDL_GetCurrentVideoDriver() != nullptr) return true;
  why.clear();
  for (const std::string& driver : DriversToTry()) {
    if (SDL_VideoInit(driver.c_str()) != 0) {
      why += driver + ": " + SDL_GetError() + "; ";
      continue;
    }
    if (SDL_GL_LoadLibrary(nullptr) == 0) return true;
    why += driver + ": " + SDL_GetError() + "; ";
    // Without this, the next call would find a current driver and return true although its GL
    // library never loaded.
    SDL_VideoQuit();
  }
  return false;
}

}  // namespace

// GL objects go while their context still exists, and the context goes before its window. Names
// still 0 after a partial Create() are ignored by glDelete*.
GlTestContext::~GlTestContext() {
  if (context_ != nullptr) {
    const GLuint framebuffers[2] = {msFbo_, fbo_};
    const GLuint renderbuffers[3] = {msColor_, msDepth_, color_};
    glDeleteFramebuffers(2, framebuffers);
    glDeleteRenderbuffers(3, renderbuffers);
    SDL_GL_DeleteContext(context_);
  }
  if (window_ != nullptr) SDL_DestroyWindow(window_);
}

bool GlTestContext::Create(int width, int height, std::string& why, int samples) {
  width_ = width;
  height_ = height;
  if (!EnsureVideo(why)) return false;
  // These must be set before the window is created, since SDL uses them to choose its pixel
  // format.
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  // The window's size does not matter, as drawing goes to framebuffers of width by height.
  window_ = SDL_CreateWindow("render test", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, 64, 64,
                             SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
  if (window_ != nullptr) context_ = SDL_GL_CreateContext(window_);
  // The null test comes first because asking for the version needs a current context. 33 stands
  // for 3.3.
  if (context_ == nullptr || epoxy_gl_version() < 33) {
    why = std::string("no OpenGL 3.3 core context: ") + SDL_GetError();
    return false;
  }

  GLint maxSamples = 0;
  glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
  // Asking for more than the driver's limit is a GL error; 8 samples on a driver with at most 4
  // become 4.
  samples = std::min(samples, static_cast<int>(maxSamples));
  glGenFramebuffers(1, &msFbo_);
  glGenRenderbuffers(1, &msColor_);
  glGenRenderbuffers(1, &msDepth_);
  glBindRenderbuffer(GL_RENDERBUFFER, msColor_);
  glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, width, height);
  glBindRenderbuffer(GL_RENDERBUFFER, msDepth_);
  // Depth needs the same sample count as colour, or the framebuffer is incomplete.
  glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH_COMPONENT24, width, height);
  glBindFramebuffer(GL_FRAMEBUFFER, msFbo_);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, msColor_);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, msDepth_);
  const bool msOk = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;

  glGenFramebuffers(1, &fbo_);
  glGenRenderbuffers(1, &color_);
  glBindRenderbuffer(GL_RENDERBUFFER, color_);
  // Colour only, because EndFrame() copies nothing else.
  glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
  glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color_);
  const bool ok = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  if (!msOk || !ok) {
    why = "offscreen framebuffer incomplete";
    return false;
  }
  return true;
}

void GlTestContext::BeginFrame() const { glBindFramebuffer(GL_FRAMEBUFFER, msFbo_); }

void GlTestContext::EndFrame() const {
  glBindFramebuffer(GL_READ_FRAMEBUFFER, msFbo_);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, fbo_);
  // Averages the samples of each pixel; a multisample resolve needs source and target rectangles
  // of equal size.
  glBlitFramebuffer(0, 0, width_, height_, 0, 0, width_, height_, GL_COLOR_BUFFER_BIT, GL_NEAREST);
  glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
  glFinish();
}

}  // namespace cubiklo::desktop::testing
