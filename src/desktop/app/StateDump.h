#pragma once
// A JSON picture of the running game for end-to-end checks: the scene, the clocks, the
// language, the game's days, money and office size when a game is running, and which
// panels under the root "Canvas" are showing.

#include <string>
#include <string_view>

namespace engine {
class World;
}

namespace cubiklo::desktop {

class StateDump {
 public:
  [[nodiscard]] static std::string ToJson(const engine::World& world);
  // `text` as a JSON string literal, quotes included.
  [[nodiscard]] static std::string Quote(std::string_view text);
};

}  // namespace cubiklo::desktop
