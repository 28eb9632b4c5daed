/*
 * Opens an SDL window with an OpenGL context and wraps the SDL calls that move, size and query it.
 * Create turns the settings and the usable display areas into a place, makes the window, then its
 * context, and hands both to a Window that owns them until its destructor. normal_ links the rest:
 * Create fills it, NoteMovedOrResized follows the window with it, and SetFullscreen reads it on
 * the way back. maxDrawable_ is measured once in Create and caps DrawableSize.
 */
#include "desktop/app/Window.h"

#include <epoxy/gl.h>

#include <algorithm>

#include "desktop/app/AppIcon.h"
#include "engine/Log.h"

namespace cubiklo::desktop {
namespace {

// SDL reads these attributes when it creates the window and the context, so they must be set
// before both. The reset drops whatever was set earlier.
void SetContextAttributes(int samples) {
  SDL_GL_ResetAttributes();
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, samples > 0 ? 1 : 0);
  SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, samples);
}

// The largest drawable the driver can render into: the viewport, a renderbuffer and a
// texture (the renderer's offscreen targets) must all hold it.
WindowSize DriverLimit() {
  GLint viewport[2] = {0, 0};
  GLint renderbuffer = 0;
  GLint texture = 0;
  // Needs a current context. This query writes two values, width and height, hence the array.
  glGetIntegerv(GL_MAX_VIEWPORT_DIMS, viewport);
  glGetIntegerv(GL_MAX_RENDERBUFFER_SIZE, &renderbuffer);
  glGetIntegerv(GL_MAX_TEXTURE_SIZE, &texture);
  const int side = std::min(renderbuffer, texture);
  // The smallest limit wins on each side: a viewport of 32768 x 32768, renderbuffers of 16384 and
  // textures of 8192 give 8192 x 8192.
  return {std::max(1, std::min(viewport[0], side)), std::max(1, std::min(viewport[1], side))};
}

}  // namespace

std::unique_ptr<Window> Window::Create(const WindowSettings& settings, std::string& error) {
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    error = std::string("video: ") + SDL_GetError();
    return nullptr;
  }
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_SHOWN;
  if (settings.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  if (settings.maximised) flags |= SDL_WINDOW_MAXIMIZED;
  const std::vector<ScreenRect> displays = UsableDisplays();
  std::optional<ScreenRect> remembered = settings.remembered;
  if (remembered && !settings.rememberedPosition && !displays.empty()) {
    // Without a known position the corner in `remembered` is only a filler, so the size is centred
    // on the first display before Choose measures how much of it shows.
    remembered = WindowPlacement::CentredOn(*remembered, displays.front());
  }
  const Placement place = WindowPlacement::Choose(remembered, displays);
  // The chosen corner belongs to the chosen size. One side from the command line changes that
  // size, so the corner is dropped: a width of 1000 over a remembered 1280 x 720 opens 1000 x 720,
  // centred.
  const bool centred = place.centred || settings.width || settings.height;
  const int width = settings.width.value_or(place.rect.width);
  const int height = settings.height.value_or(place.rect.height);
  const int x = centred ? static_cast<int>(SDL_WINDOWPOS_CENTERED) : place.rect.x;
  const int y = centred ? static_cast<int>(SDL_WINDOWPOS_CENTERED) : place.rect.y;

  // The renderer multisamples the world in a target of its own: the window needs none.
  for (const int samples : {0}) {
    SetContextAttributes(samples);
    SDL_Window* window = SDL_CreateWindow("Cubiklo", x, y, width, height, flags);
    if (window == nullptr) {
      error = std::string("window: ") + SDL_GetError();
      continue;
    }
    SDL_GLContext context = SDL_GL_CreateContext(window);
    if (context == nullptr) {
      error = std::string("OpenGL 3.3 core context: ") + SDL_GetError();
      SDL_DestroyWindow(window);
      continue;
    }
    // make_unique needs a public constructor; the Key argument still keeps other code from calling
    // it. From here on the Window frees both handles.
    auto created = std::make_unique<Window>(Key{}, window, context);
    created->normal_ = {x, y, width, height};
    // x and y hold SDL's marker for "centred" here, not coordinates, so the real corner is read
    // back.
    if (centred) SDL_GetWindowPosition(window, &created->normal_.x, &created->normal_.y);
    int gotSamples = 0;
    SDL_GL_GetAttribute(SDL_GL_MULTISAMPLESAMPLES, &gotSamples);
    created->samples_ = gotSamples;
    if (gotSamples > 0) glEnable(GL_MULTISAMPLE);
    // SDL answers 0 when it accepts the interval, so vsync_ tells whether syncing was granted, not
    // just asked for.
    created->vsync_ = SDL_GL_SetSwapInterval(1) == 0;
    SDL_SetWindowMinimumSize(window, WindowPlacement::kMinWidth, WindowPlacement::kMinHeight);
    // Has to come before DrawableSize below, which clamps to this limit.
    created->maxDrawable_ = DriverLimit();
    // In screen points: on a high-DPI screen a point is several pixels.
    const WindowSize points = created->Size();
    const WindowSize pixels = created->DrawableSize();
    // Rounded up, so the maximum stays within the driver's limit: 1920 pixels on 1280 points is
    // 1.5 and counts as 2, and a limit of 16384 pixels becomes 8192 points, or 12288 pixels.
    // Rounded down to 1 it would allow 24576.
    const int scale = points.width > 0 ? std::max(1, (pixels.width + points.width - 1) / points.width) : 1;
    SDL_SetWindowMaximumSize(window, created->maxDrawable_.width / scale, created->maxDrawable_.height / scale);
    AppIcon::ApplyTo(window);
    error.clear();
    return created;
  }
  // No Window took over the video subsystem, so its start is undone here; after a success the
  // destructor does that.
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
  return nullptr;
}

Window::Window(Key /*key*/, SDL_Window* window, SDL_GLContext context) : window_(window), context_(context) {}

// Released in the reverse order of Create: the context, its window, then the subsystem both rely
// on.
Window::~Window() {
  SDL_GL_DeleteContext(context_);
  SDL_DestroyWindow(window_);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void Window::Swap() { SDL_GL_SwapWindow(window_); }

bool Window::fullscreen() const { return (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0; }

void Window::SetFullscreen(bool fullscreen) {
  if (fullscreen == this->fullscreen()) return;
  if (SDL_SetWindowFullscreen(window_, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
    engine::LogWarning(std::string("window: cannot change fullscreen: ") + SDL_GetError());
    return;
  }
  // Leaving fullscreen, some window managers forget the old size.
  if (!fullscreen && !maximised()) SDL_SetWindowSize(window_, normal_.width, normal_.height);
}

bool Window::ObscuredBy(Uint32 flags) { return (flags & (SDL_WINDOW_MINIMIZED | SDL_WINDOW_HIDDEN)) != 0; }

WindowSize Window::Size() const {
  WindowSize size;
  SDL_GetWindowSize(window_, &size.width, &size.height);
  return size;
}

WindowSize Window::DrawableSize() const {
  WindowSize size;
  SDL_GL_GetDrawableSize(window_, &size.width, &size.height);
  return {std::min(size.width, maxDrawable_.width), std::min(size.height, maxDrawable_.height)};
}

void Window::NoteMovedOrResized() {
  // Sizes reported in these states are not the normal ones, so normal_ keeps the last plain place.
  if (fullscreen() || maximised() || Obscured()) return;
  const WindowSize size = Size();
  normal_.width = size.width;
  normal_.height = size.height;
  SDL_GetWindowPosition(window_, &normal_.x, &normal_.y);
}

// The special states are left first so that the rectangle applies to a plain window. normal_ is
// not written here; it follows through NoteMovedOrResized.
void Window::Place(const ScreenRect& rect) {
  if (fullscreen()) SetFullscreen(false);
  if (maximised()) SDL_RestoreWindow(window_);
  SDL_SetWindowPosition(window_, rect.x, rect.y);
  SDL_SetWindowSize(window_, rect.width, rect.height);
}

std::optional<float> Window::DisplayDpi() const {
  const int display = SDL_GetWindowDisplayIndex(window_);
  float diagonal = 0.0f;
  // A failed display lookup gives a negative index, which must not reach the DPI query.
  if (display < 0 || SDL_GetDisplayDPI(display, &diagonal, nullptr, nullptr) != 0) return std::nullopt;
  return diagonal;
}

std::vector<ScreenRect> Window::UsableDisplays() {
  std::vector<ScreenRect> displays;
  // A failed count is negative, so the loop is skipped and the list stays empty, a case Choose
  // handles.
  const int count = SDL_GetNumVideoDisplays();
  for (int i = 0; i < count; ++i) {
    SDL_Rect r{};
    // Without a work area to tell (no window manager), the whole display is usable.
    if (SDL_GetDisplayUsableBounds(i, &r) != 0 && SDL_GetDisplayBounds(i, &r) != 0) continue;
    // Displays without a usable area are left out, so a position in the result need not match
    // SDL's display index.
    if (r.w > 0 && r.h > 0) displays.push_back({r.x, r.y, r.w, r.h});
  }
  return displays;
}

}  // namespace cubiklo::desktop
