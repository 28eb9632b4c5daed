#pragma once
// The game's window and its OpenGL 3.3 core context: resizable, high-DPI aware (drawing
// happens at the drawable size, in real pixels), with 4x multisampling when the system
// offers it and borderless fullscreen that toggles without a restart. It opens where
// WindowPlacement says, and follows its own normal place (neither maximised nor fullscreen)
// for the player's settings to remember.

#include <SDL.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "desktop/app/WindowPlacement.h"

namespace cubiklo::desktop {

struct WindowSize {
  int width = 0;
  int height = 0;
  constexpr bool operator==(const WindowSize&) const = default;
};

struct WindowSettings {
  // Where the player left the window (its normal place, in screen points), if anywhere.
  std::optional<ScreenRect> remembered;
  bool rememberedPosition = true;  // false: only its size is known, and it opens centred
  bool maximised = false;
  // Sides asked for on the command line: they win for this run, and the window is centred.
  std::optional<int> width;
  std::optional<int> height;
  bool fullscreen = false;
};

class Window {
 public:
  // Only Create makes windows.
  class Key {
    friend class Window;
    Key() = default;
  };
  Window(Key key, SDL_Window* window, SDL_GLContext context);

  // Opens the window with a current context; nullptr with a reason.
  [[nodiscard]] static std::unique_ptr<Window> Create(const WindowSettings& settings, std::string& error);
  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  void Swap();
  void SetFullscreen(bool fullscreen);
  void ToggleFullscreen() { SetFullscreen(!fullscreen()); }
  [[nodiscard]] bool fullscreen() const;
  // Minimised or hidden: nothing to draw.
  [[nodiscard]] bool Obscured() const { return ObscuredBy(SDL_GetWindowFlags(window_)); }
  // The same from a window's flags, which SDL keeps in step with its shown, hidden,
  // minimised and restored events.
  [[nodiscard]] static bool ObscuredBy(Uint32 flags);

  // Size in screen points, which is what mouse positions are in.
  [[nodiscard]] WindowSize Size() const;
  // Size of the framebuffer in pixels (larger than Size on a high-DPI screen), never beyond
  // what the GL driver can draw: a window system may still make the window larger than the
  // maximum size set on it, and a driver asked for more crashes.
  [[nodiscard]] WindowSize DrawableSize() const;
  // The size the window has when not fullscreen: what the player's settings remember.
  [[nodiscard]] WindowSize WindowedSize() const { return {normal_.width, normal_.height}; }
  // Its place and size when neither maximised nor fullscreen.
  [[nodiscard]] ScreenRect NormalRect() const { return normal_; }
  [[nodiscard]] bool maximised() const { return (SDL_GetWindowFlags(window_) & SDL_WINDOW_MAXIMIZED) != 0; }
  // Call on every move and size change so NormalRect follows the player.
  void NoteMovedOrResized();
  // Moves and sizes the window as a window manager would (a script stands in for the player).
  void Place(const ScreenRect& rect);
  // The dots per inch of the display the window is on, when the system tells.
  [[nodiscard]] std::optional<float> DisplayDpi() const;
  // Every display's area less its panels and docks; the first is the primary one. Needs the
  // video subsystem (Create starts it).
  [[nodiscard]] static std::vector<ScreenRect> UsableDisplays();

  [[nodiscard]] bool vsync() const { return vsync_; }
  [[nodiscard]] int samples() const { return samples_; }
  [[nodiscard]] Uint32 id() const { return SDL_GetWindowID(window_); }
  [[nodiscard]] SDL_Window* handle() const { return window_; }

 private:
  SDL_Window* window_;
  SDL_GLContext context_;
  ScreenRect normal_;
  WindowSize maxDrawable_{16384, 16384};  // the driver's viewport and renderbuffer limits
  bool vsync_ = false;
  int samples_ = 0;
};

}  // namespace cubiklo::desktop
