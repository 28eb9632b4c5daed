#pragma once
// The keys of the desktop game. The game itself knows no keys: these are window and
// comfort functions, plus Esc for "back", which closes the topmost panel, and the game's
// speed: Space pauses and resumes, 1, 2 and 3 choose the speed; P opens the pause menu, as
// Esc does when no panel is open. The arrows and Enter work the settings panel.
//
// The sound and UI-scale keys are read by where they sit (the scancode), so that they are
// the same keys on every layout: M or F8 mutes, ] or F10 is louder and [ or F9 softer (the
// keyboard's own volume keys too), Ctrl with = or + is a larger UI and Ctrl with - smaller
// (the keypad's keys too).

#include <cstdint>

namespace cubiklo::desktop {

enum class KeyAction {
  None,
  ToggleFullscreen,
  Back,
  ToggleMute,
  VolumeUp,
  VolumeDown,
  UiScaleUp,
  UiScaleDown,
  TogglePause,
  Speed1,
  Speed2,
  Speed3,
  OpenMenu,
  NavigateUp,
  NavigateDown,
  NavigateLeft,
  NavigateRight,
  Confirm,
};

class KeyBindings {
 public:
  // `scancode` is an SDL scancode (where the key sits), `key` the SDL keycode (what it
  // types), `modifiers` SDL KMOD_* bits; a held key repeats only the volume, scale and arrow keys.
  [[nodiscard]] static KeyAction ActionFor(std::int32_t scancode, std::int32_t key, std::uint16_t modifiers,
                                           bool repeat);

 private:
  [[nodiscard]] static KeyAction RepeatingAction(std::int32_t scancode, bool ctrl);
  [[nodiscard]] static KeyAction PlainAction(std::int32_t scancode, std::int32_t key);
};

}  // namespace cubiklo::desktop
