/*
 * Maps one key press to at most one action, in a fixed order: Alt combinations, then the keys that
 * may repeat while held, then those that act once a press. ActionFor keeps that order and the two
 * helpers hold the tables. Nothing is stored between calls, so the arguments alone decide the
 * result.
 */
#include "desktop/app/KeyBindings.h"

#include <SDL.h>

namespace cubiklo::desktop {

KeyAction KeyBindings::RepeatingAction(std::int32_t scancode, bool ctrl) {
  // With Ctrl held just the scale keys count, so Ctrl with an arrow does not navigate.
  if (ctrl) {
    // Ctrl+= is Ctrl++ without Shift on most layouts.
    if (scancode == SDL_SCANCODE_EQUALS || scancode == SDL_SCANCODE_KP_PLUS) return KeyAction::UiScaleUp;
    if (scancode == SDL_SCANCODE_MINUS || scancode == SDL_SCANCODE_KP_MINUS) return KeyAction::UiScaleDown;
    return KeyAction::None;
  }
  switch (scancode) {
    case SDL_SCANCODE_RIGHTBRACKET:
    case SDL_SCANCODE_F10:
    case SDL_SCANCODE_VOLUMEUP:
      return KeyAction::VolumeUp;
    case SDL_SCANCODE_LEFTBRACKET:
    case SDL_SCANCODE_F9:
    case SDL_SCANCODE_VOLUMEDOWN:
      return KeyAction::VolumeDown;
    case SDL_SCANCODE_UP:
      return KeyAction::NavigateUp;
    case SDL_SCANCODE_DOWN:
      return KeyAction::NavigateDown;
    case SDL_SCANCODE_LEFT:
      return KeyAction::NavigateLeft;
    case SDL_SCANCODE_RIGHT:
      return KeyAction::NavigateRight;
    default:
      return KeyAction::None;
  }
}

// Positions are tested before typed characters, so the key in M's place mutes whatever it types on
// the player's layout.
KeyAction KeyBindings::PlainAction(std::int32_t scancode, std::int32_t key) {
  switch (scancode) {
    case SDL_SCANCODE_M:
    case SDL_SCANCODE_F8:
    case SDL_SCANCODE_MUTE:
    case SDL_SCANCODE_AUDIOMUTE:
      return KeyAction::ToggleMute;
    case SDL_SCANCODE_RETURN:
    case SDL_SCANCODE_KP_ENTER:
      return KeyAction::Confirm;
    default:
      break;
  }
  if (key == SDLK_F11) return KeyAction::ToggleFullscreen;
  if (key == SDLK_ESCAPE || key == SDLK_AC_BACK) return KeyAction::Back;
  if (key == SDLK_SPACE) return KeyAction::TogglePause;
  if (key == SDLK_p) return KeyAction::OpenMenu;
  if (key == SDLK_1 || key == SDLK_KP_1) return KeyAction::Speed1;
  if (key == SDLK_2 || key == SDLK_KP_2) return KeyAction::Speed2;
  if (key == SDLK_3 || key == SDLK_KP_3) return KeyAction::Speed3;
  return KeyAction::None;
}

KeyAction KeyBindings::ActionFor(std::int32_t scancode, std::int32_t key, std::uint16_t modifiers, bool repeat) {
  // The GUI key, Command on a Mac, counts as Ctrl.
  const bool ctrl = (modifiers & (KMOD_CTRL | KMOD_GUI)) != 0;
  const bool alt = (modifiers & KMOD_ALT) != 0;
  if (alt) {
    const bool enter = scancode == SDL_SCANCODE_RETURN || scancode == SDL_SCANCODE_KP_ENTER;
    // Alt swallows the keys it has no use for, so Alt+M does not mute. Refusing repeats keeps a
    // held Alt+Enter from switching back and forth.
    return enter && !ctrl && !repeat ? KeyAction::ToggleFullscreen : KeyAction::None;
  }
  // Ctrl ends the search here even without a match; otherwise Ctrl+M would fall through and mute.
  if (const KeyAction held = RepeatingAction(scancode, ctrl); held != KeyAction::None || ctrl) return held;
  // A held key must not reach the toggles below, or holding Space would pause and resume over and
  // over.
  if (repeat) return KeyAction::None;
  return PlainAction(scancode, key);
}

}  // namespace cubiklo::desktop
