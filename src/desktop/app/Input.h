#pragma once
// Turns SDL events into what the game understands: the mouse and the first finger on a
// touch screen become the UI pointer (in drawable pixels, which is what the renderer draws
// in), keys become key actions. Touches also arrive from SDL as mouse events; those copies
// are dropped so one tap is one click.

#include <SDL.h>

#include <optional>

#include "desktop/app/KeyBindings.h"
#include "desktop/app/Window.h"
#include "engine/Math.h"

namespace engine {
class UIDispatcher;
}

namespace cubiklo::desktop {

class Input {
 public:
  explicit Input(engine::UIDispatcher& dispatcher) : dispatcher_(&dispatcher) {}

  // `points` is the window size that mouse positions refer to, `pixels` the drawable size.
  KeyAction Handle(const SDL_Event& event, WindowSize points, WindowSize pixels);

  // A mouse position in screen points as drawable pixels.
  [[nodiscard]] static engine::Vec2 ToPixels(float x, float y, WindowSize points, WindowSize pixels);

 private:
  void Pointer(SDL_EventType type, engine::Vec2 at, WindowSize pixels);

  engine::UIDispatcher* dispatcher_;
  std::optional<SDL_FingerID> finger_;  // the finger that drives the pointer
};

}  // namespace cubiklo::desktop
