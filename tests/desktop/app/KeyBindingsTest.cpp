/*
 * Checks KeyBindings::ActionFor, which maps one key press to a KeyAction, against tables of cases.
 * A press is described by its physical position, the key the layout makes of it, the held
 * modifiers and whether it is an auto-repeat. One table covers the ordinary bindings, the other
 * covers layouts where position and typed key disagree.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include "desktop/app/KeyBindings.h"

namespace cubiklo::desktop {
namespace {

// The scancode says where the key sits and the keycode what the layout makes it type; modifiers is
// a mask of SDL's KMOD bits, and repeat is set while a key is held down.
struct Case {
  SDL_Scancode scancode;
  SDL_Keycode key;
  std::uint16_t modifiers;
  bool repeat;
  KeyAction action;
};

// Uses EXPECT, so one wrong row does not hide the rest. The message spells out the keys, modifiers
// and repeat flag, because all the rows fail on the same source line.
void ExpectActions(const Case* begin, const Case* end) {
  for (const Case* c = begin; c != end; ++c) {
    EXPECT_EQ(KeyBindings::ActionFor(c->scancode, c->key, c->modifiers, c->repeat), c->action)
        << SDL_GetScancodeName(c->scancode) << " / " << SDL_GetKeyName(c->key) << " mod " << c->modifiers << " repeat "
        << c->repeat;
  }
}

TEST(KeyBindings, MapsKeysToActions) {
  // Modifiers pick between actions. Enter confirms alone but toggles fullscreen with Alt, and the
  // equals key scales the UI with Ctrl but does nothing alone. Ctrl or Alt switches off the speed
  // digits, yet Shift does not. Repeats pass for volume, scale and navigation, where holding the
  // key should carry on, and are dropped for toggles, Enter and the menu key.
  const Case cases[] = {
      {SDL_SCANCODE_F11, SDLK_F11, 0, false, KeyAction::ToggleFullscreen},
      {SDL_SCANCODE_RETURN, SDLK_RETURN, KMOD_LALT, false, KeyAction::ToggleFullscreen},
      {SDL_SCANCODE_KP_ENTER, SDLK_KP_ENTER, KMOD_RALT, false, KeyAction::ToggleFullscreen},
      {SDL_SCANCODE_RETURN, SDLK_RETURN, 0, false, KeyAction::Confirm},
      {SDL_SCANCODE_KP_ENTER, SDLK_KP_ENTER, 0, false, KeyAction::Confirm},
      {SDL_SCANCODE_RETURN, SDLK_RETURN, 0, true, KeyAction::None},  // a held Enter presses once
      {SDL_SCANCODE_ESCAPE, SDLK_ESCAPE, 0, false, KeyAction::Back},
      {SDL_SCANCODE_AC_BACK, SDLK_AC_BACK, 0, false, KeyAction::Back},
      {SDL_SCANCODE_M, SDLK_m, 0, false, KeyAction::ToggleMute},
      {SDL_SCANCODE_F8, SDLK_F8, 0, false, KeyAction::ToggleMute},
      {SDL_SCANCODE_AUDIOMUTE, SDLK_AUDIOMUTE, 0, false, KeyAction::ToggleMute},
      {SDL_SCANCODE_RIGHTBRACKET, SDLK_RIGHTBRACKET, 0, false, KeyAction::VolumeUp},
      {SDL_SCANCODE_F10, SDLK_F10, 0, false, KeyAction::VolumeUp},
      {SDL_SCANCODE_VOLUMEUP, SDLK_VOLUMEUP, 0, true, KeyAction::VolumeUp},
      {SDL_SCANCODE_LEFTBRACKET, SDLK_LEFTBRACKET, 0, true, KeyAction::VolumeDown},
      {SDL_SCANCODE_F9, SDLK_F9, 0, false, KeyAction::VolumeDown},
      {SDL_SCANCODE_RIGHTBRACKET, SDLK_RIGHTBRACKET, KMOD_ALT, false, KeyAction::None},
      {SDL_SCANCODE_M, SDLK_m, KMOD_LCTRL, false, KeyAction::None},
      {SDL_SCANCODE_EQUALS, SDLK_EQUALS, KMOD_LCTRL, false, KeyAction::UiScaleUp},
      {SDL_SCANCODE_EQUALS, SDLK_PLUS, KMOD_RCTRL | KMOD_LSHIFT, false, KeyAction::UiScaleUp},
      {SDL_SCANCODE_KP_PLUS, SDLK_KP_PLUS, KMOD_LCTRL, false, KeyAction::UiScaleUp},
      {SDL_SCANCODE_MINUS, SDLK_MINUS, KMOD_LCTRL, false, KeyAction::UiScaleDown},
      {SDL_SCANCODE_KP_MINUS, SDLK_KP_MINUS, KMOD_LCTRL, true, KeyAction::UiScaleDown},
      {SDL_SCANCODE_EQUALS, SDLK_EQUALS, 0, false, KeyAction::None},
      // Holding a toggle must not flicker it; holding the scale keys keeps scaling.
      {SDL_SCANCODE_F11, SDLK_F11, 0, true, KeyAction::None},
      {SDL_SCANCODE_M, SDLK_m, 0, true, KeyAction::None},
      {SDL_SCANCODE_EQUALS, SDLK_EQUALS, KMOD_LCTRL, true, KeyAction::UiScaleUp},
      {SDL_SCANCODE_SPACE, SDLK_SPACE, 0, false, KeyAction::TogglePause},
      {SDL_SCANCODE_SPACE, SDLK_SPACE, 0, true, KeyAction::None},  // a held Space must not flicker the pause
      {SDL_SCANCODE_1, SDLK_1, 0, false, KeyAction::Speed1},
      {SDL_SCANCODE_2, SDLK_2, KMOD_LSHIFT, false, KeyAction::Speed2},
      {SDL_SCANCODE_KP_3, SDLK_KP_3, 0, false, KeyAction::Speed3},
      {SDL_SCANCODE_4, SDLK_4, 0, false, KeyAction::None},
      {SDL_SCANCODE_2, SDLK_2, KMOD_LCTRL, false, KeyAction::None},
      {SDL_SCANCODE_1, SDLK_1, KMOD_LALT, false, KeyAction::None},
      {SDL_SCANCODE_P, SDLK_p, 0, false, KeyAction::OpenMenu},
      {SDL_SCANCODE_P, SDLK_p, 0, true, KeyAction::None},
      {SDL_SCANCODE_UP, SDLK_UP, 0, false, KeyAction::NavigateUp},
      {SDL_SCANCODE_DOWN, SDLK_DOWN, 0, true, KeyAction::NavigateDown},
      {SDL_SCANCODE_LEFT, SDLK_LEFT, 0, true, KeyAction::NavigateLeft},
      {SDL_SCANCODE_RIGHT, SDLK_RIGHT, 0, false, KeyAction::NavigateRight},
  };
  // On an array, std::begin and std::end give plain pointers, so rows can be added without keeping
  // a count.
  ExpectActions(std::begin(cases), std::end(cases));
}

// The sound and scale keys go by where they sit, whatever the layout makes them type: on
// AZERTY the key right of P types ^ and the key where M sits on QWERTY types a comma; the
// keys that type M or ] elsewhere do nothing.
TEST(KeyBindings, SoundAndScaleKeysGoByWhereTheySit) {
  // The rows check both directions. A key in the right place works whatever it types, as with the
  // M position typing a comma, and a key that types the right character from another place gives
  // None, as with the 6 position typing a minus under Ctrl. Matching on the keycode as a fallback
  // would break the second kind.
  const Case cases[] = {
      {SDL_SCANCODE_M, SDLK_COMMA, 0, false, KeyAction::ToggleMute},
      {SDL_SCANCODE_SEMICOLON, SDLK_m, 0, false, KeyAction::None},
      {SDL_SCANCODE_RIGHTBRACKET, SDLK_DOLLAR, 0, false, KeyAction::VolumeUp},
      {SDL_SCANCODE_LEFTBRACKET, SDLK_CARET, 0, false, KeyAction::VolumeDown},
      {SDL_SCANCODE_5, SDLK_LEFTBRACKET, 0, false, KeyAction::None},
      {SDL_SCANCODE_EQUALS, SDLK_EQUALS, KMOD_LCTRL, false, KeyAction::UiScaleUp},
      {SDL_SCANCODE_MINUS, SDLK_RIGHTPAREN, KMOD_LCTRL, false, KeyAction::UiScaleDown},
      {SDL_SCANCODE_6, SDLK_MINUS, KMOD_LCTRL, false, KeyAction::None},
  };
  ExpectActions(std::begin(cases), std::end(cases));
}

}  // namespace
}  // namespace cubiklo::desktop
