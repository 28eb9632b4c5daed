#pragma once
// The names under which the game asks the world's TimeControl to stand game time still.

#include <string_view>

namespace cubiklo::pause {

inline constexpr std::string_view kQuarterlyPanel = "quarterly panel";
inline constexpr std::string_view kInstructionsPanel = "instructions panel";
inline constexpr std::string_view kPauseButton = "pause button";
inline constexpr std::string_view kPauseMenu = "pause menu";

}  // namespace cubiklo::pause
