#pragma once
// A JSON picture of the running game for end-to-end checks, always these keys in this order:
//
//   {"scene":"Game","daysPassed":3,"money":420,"officeSize":5,"employees":2,"language":0,
//    "activePanels":["money","cv"],"timeScale":1.0,"texts":{"Canvas/money/Text":"$ 420",...}}
//
// The game's figures are null when no game is running (the menu). activePanels names the
// active direct children of every screen-space root canvas, canvases in scene order; texts
// holds what every active text of an active canvas (world-space ones too) shows, by path.

#include <string>

namespace engine {
class World;
}

namespace cubiklo::desktop {

class StateDump {
 public:
  [[nodiscard]] static std::string ToJson(const engine::World& world);
};

}  // namespace cubiklo::desktop
