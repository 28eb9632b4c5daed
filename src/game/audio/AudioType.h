#pragma once

#include <array>
#include <string_view>

namespace cubiklo {

// The sound kinds; entry k of the sound component's table serves kind k.
enum class AudioType : int {
  Default = 0,
  Main,
  Gameover,
  Loop,
  Door,
  CV,
  Typing,
  BackToWork,
  Cry,
  Yay,
  UI,
  LevelUp,
  RageWindow,
  RageDestroy,
  Fired,
  Plane,
  PayMoney,
};

inline constexpr int kAudioTypeCount = 17;

// The clip name of each kind, which the desktop layer synthesizes under the same name.
inline constexpr std::array<std::string_view, kAudioTypeCount> kAudioTypeNames = {
    "Default", "Main", "Gameover", "Loop",       "Door",        "CV",    "Typing", "BackToWork", "Cry",
    "Yay",     "UI",   "LevelUp",  "RageWindow", "RageDestroy", "Fired", "Plane",  "PayMoney"};

[[nodiscard]] inline constexpr std::string_view AudioTypeName(AudioType type) {
  return kAudioTypeNames[static_cast<std::size_t>(type)];
}

}  // namespace cubiklo
