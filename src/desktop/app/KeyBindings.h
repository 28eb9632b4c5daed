#pragma once
// The keys of the desktop game. The game itself knows no keys: these are window and
// comfort functions, plus Esc for "back", which closes the topmost panel, and the game's
// speed: Space pauses and resumes, 1, 2 and 3 choose the speed; P opens the pause menu, as
// Esc does when no panel is open.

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
};

class KeyBindings {
 public:
  static constexpr int kUiScaleStep = 10;  // percent per press

  // `key` is an SDL keycode, `modifiers` SDL KMOD_* bits; a held key repeats only the scale keys.
  [[nodiscard]] static KeyAction ActionFor(std::int32_t key, std::uint16_t modifiers, bool repeat);
};

}  // namespace cubiklo::desktop
