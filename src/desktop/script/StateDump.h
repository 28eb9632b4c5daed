#pragma once
// A JSON picture of the running game for end-to-end checks, always these keys in this order:
//
//   {"scene":"Game","daysPassed":3,"money":420,"officeSize":5,"employees":2,"language":0,
//    "activePanels":["money","cv"],"timeScale":1.0,"texts":{"Canvas/money/Text":"$ 420",...},
//    "ui":{"scale":150,"applied":100,"largest":100,"canvases":{"Canvas":{"size":[0,0,1280,720],
//          "panels":{"Canvas/money":[20,620,340,84],...},"cards":{"Canvas/settings/bg":[...]}}}}}
//
// The game's figures are null when no game is running (the menu). activePanels names the
// active direct children of every screen-space root canvas, canvases in scene order; texts
// holds what every active text of an active canvas (world-space ones too) shows, by path.
// ui holds the player's UI scale (chosen, applied, the most the window takes) and each root
// screen canvas's size and the rectangles, [x, y, width, height] in canvas units with y up,
// of its shown panels and cards as UiScaleCap sees them (the request list at its fullest).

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
