/*
 * Sends SDL events two ways: mouse and touch go to the UI dispatcher as pointer calls in drawable
 * pixels, while key presses come back as a KeyAction for the caller to carry out. Events that are
 * neither give None. The one thing remembered between events is which finger holds the pointer.
 */
#include "desktop/app/Input.h"

#include "engine/ui/UIDispatcher.h"

namespace cubiklo::desktop {

// In a window 800 points wide with 1600 pixels, x = 100 becomes 200. Without a usable point size
// the position passes unchanged, which avoids dividing by zero.
engine::Vec2 Input::ToPixels(float x, float y, WindowSize points, WindowSize pixels) {
  if (points.width <= 0 || points.height <= 0) return {x, y};
  return {x * static_cast<float>(pixels.width) / static_cast<float>(points.width),
          y * static_cast<float>(pixels.height) / static_cast<float>(points.height)};
}

// Touches use the mouse event types here as well, so both kinds of input share one path; a type
// other than button down or up counts as a move.
void Input::Pointer(SDL_EventType type, engine::Vec2 at, WindowSize pixels) {
  const engine::Vec2 window{static_cast<float>(pixels.width), static_cast<float>(pixels.height)};
  switch (type) {
    case SDL_MOUSEBUTTONDOWN:
      dispatcher_->PointerDown(at, window);
      break;
    case SDL_MOUSEBUTTONUP:
      dispatcher_->PointerUp(at, window);
      break;
    default:
      dispatcher_->PointerMove(at, window);
      break;
  }
}

KeyAction Input::Handle(const SDL_Event& event, WindowSize points, WindowSize pixels) {
  switch (event.type) {
    case SDL_MOUSEMOTION:
      if (event.motion.which != SDL_TOUCH_MOUSEID) {
        Pointer(SDL_MOUSEMOTION,
                ToPixels(static_cast<float>(event.motion.x), static_cast<float>(event.motion.y), points, pixels),
                pixels);
      }
      return KeyAction::None;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      // The other mouse buttons have no meaning for the UI and are dropped along with the touch
      // copies.
      if (event.button.which != SDL_TOUCH_MOUSEID && event.button.button == SDL_BUTTON_LEFT) {
        Pointer(static_cast<SDL_EventType>(event.type),
                ToPixels(static_cast<float>(event.button.x), static_cast<float>(event.button.y), points, pixels),
                pixels);
      }
      return KeyAction::None;
    case SDL_FINGERDOWN:
    case SDL_FINGERUP:
    case SDL_FINGERMOTION: {
      // Finger positions are fractions of the window.
      const engine::Vec2 at{event.tfinger.x * static_cast<float>(pixels.width),
                            event.tfinger.y * static_cast<float>(pixels.height)};
      // The first finger down takes the pointer. A second one fails this test and, having another
      // id, the next one too, so it cannot disturb a press under way.
      if (event.type == SDL_FINGERDOWN && !finger_) {
        finger_ = event.tfinger.fingerId;
        Pointer(SDL_MOUSEBUTTONDOWN, at, pixels);
      } else if (finger_ && *finger_ == event.tfinger.fingerId) {
        if (event.type == SDL_FINGERUP) {
          // Frees the pointer for the next finger that goes down. One that was already resting on
          // the screen stays ignored, since its motion alone does not claim the pointer.
          finger_.reset();
          Pointer(SDL_MOUSEBUTTONUP, at, pixels);
        } else {
          Pointer(SDL_MOUSEMOTION, at, pixels);
        }
      }
      return KeyAction::None;
    }
    case SDL_KEYDOWN:
      return KeyBindings::ActionFor(event.key.keysym.scancode, event.key.keysym.sym, event.key.keysym.mod,
                                    event.key.repeat != 0);
    default:
      return KeyAction::None;
  }
}

}  // namespace cubiklo::desktop
