#include "desktop/app/KeyBindings.h"

#include <SDL.h>

namespace cubiklo::desktop {

KeyAction KeyBindings::ActionFor(std::int32_t key, std::uint16_t modifiers, bool repeat) {
  const bool ctrl = (modifiers & (KMOD_CTRL | KMOD_GUI)) != 0;
  const bool alt = (modifiers & KMOD_ALT) != 0;
  if (ctrl && !alt) {
    // Ctrl+= is Ctrl++ without Shift on most layouts.
    if (key == SDLK_EQUALS || key == SDLK_PLUS || key == SDLK_KP_PLUS) return KeyAction::UiScaleUp;
    if (key == SDLK_MINUS || key == SDLK_KP_MINUS) return KeyAction::UiScaleDown;
    return KeyAction::None;
  }
  // The master volume: ] louder, [ softer (held keys repeat).
  if (!alt && key == SDLK_RIGHTBRACKET) return KeyAction::VolumeUp;
  if (!alt && key == SDLK_LEFTBRACKET) return KeyAction::VolumeDown;
  if (repeat) return KeyAction::None;
  if (key == SDLK_F11 && !alt) return KeyAction::ToggleFullscreen;
  if (alt && (key == SDLK_RETURN || key == SDLK_KP_ENTER)) return KeyAction::ToggleFullscreen;
  if (alt) return KeyAction::None;
  if (key == SDLK_ESCAPE || key == SDLK_AC_BACK) return KeyAction::Back;
  if (key == SDLK_m) return KeyAction::ToggleMute;
  if (key == SDLK_SPACE) return KeyAction::TogglePause;
  if (key == SDLK_p) return KeyAction::OpenMenu;
  if (key == SDLK_1 || key == SDLK_KP_1) return KeyAction::Speed1;
  if (key == SDLK_2 || key == SDLK_KP_2) return KeyAction::Speed2;
  if (key == SDLK_3 || key == SDLK_KP_3) return KeyAction::Speed3;
  return KeyAction::None;
}

}  // namespace cubiklo::desktop
