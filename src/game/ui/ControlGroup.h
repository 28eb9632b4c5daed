#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>

namespace cubiklo {

// The three groups of standing-order controls, each unlocked on its own.
enum class ControlGroup : std::uint8_t {
  Intensity,  // work intensity: how holiday requests are answered
  Raises,     // automatic pay raises up to a limit
  Hiring,     // automatic hiring up to a cost
};

inline constexpr std::array<ControlGroup, 3> kControlGroups = {ControlGroup::Intensity, ControlGroup::Raises,
                                                               ControlGroup::Hiring};

// The group's caption key in the language tables; watchers of a game name the group by it.
[[nodiscard]] constexpr const char* ControlGroupKey(ControlGroup group) {
  constexpr const char* kKeys[] = {"intensity", "approve", "hire"};
  return kKeys[static_cast<std::size_t>(group)];
}

// The number of the group's instructions page, which the scene's controls also pass: 1..3.
[[nodiscard]] constexpr int ControlGroupPage(ControlGroup group) { return static_cast<int>(group) + 1; }

[[nodiscard]] constexpr std::optional<ControlGroup> ControlGroupForPage(int page) {
  if (page < 1 || page > static_cast<int>(kControlGroups.size())) return std::nullopt;
  return kControlGroups[static_cast<std::size_t>(page - 1)];
}

// The advertising host's placement for the video that unlocks the group.
[[nodiscard]] constexpr const char* ControlGroupVideo(ControlGroup group) {
  constexpr const char* kVideos[] = {"C", "B", "A"};
  return kVideos[static_cast<std::size_t>(group)];
}

}  // namespace cubiklo
