#include <SDL.h>
#include <gtest/gtest.h>

#include "desktop/app/KeyBindings.h"

namespace cubiklo::desktop {
namespace {

TEST(KeyBindings, MapsKeysToActions) {
  struct Case {
    SDL_Keycode key;
    std::uint16_t modifiers;
    bool repeat;
    KeyAction action;
  };
  const Case cases[] = {
      {SDLK_F11, 0, false, KeyAction::ToggleFullscreen},
      {SDLK_RETURN, KMOD_LALT, false, KeyAction::ToggleFullscreen},
      {SDLK_KP_ENTER, KMOD_RALT, false, KeyAction::ToggleFullscreen},
      {SDLK_RETURN, 0, false, KeyAction::None},  // plain Enter belongs to nobody
      {SDLK_ESCAPE, 0, false, KeyAction::Back},
      {SDLK_AC_BACK, 0, false, KeyAction::Back},
      {SDLK_m, 0, false, KeyAction::ToggleMute},
      {SDLK_RIGHTBRACKET, 0, false, KeyAction::VolumeUp},
      {SDLK_LEFTBRACKET, 0, true, KeyAction::VolumeDown},
      {SDLK_RIGHTBRACKET, KMOD_ALT, false, KeyAction::None},
      {SDLK_m, KMOD_LCTRL, false, KeyAction::None},
      {SDLK_EQUALS, KMOD_LCTRL, false, KeyAction::UiScaleUp},
      {SDLK_PLUS, KMOD_RCTRL | KMOD_LSHIFT, false, KeyAction::UiScaleUp},
      {SDLK_KP_PLUS, KMOD_LCTRL, false, KeyAction::UiScaleUp},
      {SDLK_MINUS, KMOD_LCTRL, false, KeyAction::UiScaleDown},
      {SDLK_EQUALS, 0, false, KeyAction::None},
      // Holding a toggle must not flicker it; holding the scale keys keeps scaling.
      {SDLK_F11, 0, true, KeyAction::None},
      {SDLK_m, 0, true, KeyAction::None},
      {SDLK_EQUALS, KMOD_LCTRL, true, KeyAction::UiScaleUp},
      {SDLK_SPACE, 0, false, KeyAction::TogglePause},
      {SDLK_SPACE, 0, true, KeyAction::None},  // a held Space must not flicker the pause
      {SDLK_1, 0, false, KeyAction::Speed1},
      {SDLK_2, KMOD_LSHIFT, false, KeyAction::Speed2},
      {SDLK_KP_3, 0, false, KeyAction::Speed3},
      {SDLK_4, 0, false, KeyAction::None},
      {SDLK_2, KMOD_LCTRL, false, KeyAction::None},
      {SDLK_1, KMOD_LALT, false, KeyAction::None},
      {SDLK_p, 0, false, KeyAction::OpenMenu},
      {SDLK_p, 0, true, KeyAction::None},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(KeyBindings::ActionFor(c.key, c.modifiers, c.repeat), c.action)
        << SDL_GetKeyName(c.key) << " mod " << c.modifiers << " repeat " << c.repeat;
  }
}

}  // namespace
}  // namespace cubiklo::desktop
