#pragma once
// A JSON picture of the running game for end-to-end checks, always these keys in this order:
//
//   {"scene":"Game","daysPassed":3,"money":420,"officeSize":5,"employees":2,"language":0,
//    "activePanels":["money","cv"],"timeScale":1.0,"speed":1,"texts":{"Canvas/money/Text":"$ 420",...},
//    "requestList":{"waiting":5,"first":0,"rows":4,"shown":["Canvas/right/showUnified/bubble3",...]},
//    "window":{"width":1280,"height":720},
//    "office":{"corners":[{"x":640.5,"y":701.2},...],"left":301.0,"top":88.4,"right":979.0,"bottom":701.2},
//    "panels":{"Canvas/money":{"left":20.0,"top":16.0,"right":360.0,"bottom":100.0},...},
//    "buttons":{"Canvas/play":{"left":540.0,"top":400.0,"right":740.0,"bottom":470.0},...},
//    "ui":{"scale":150,"applied":100,"largest":100,"canvases":{"Canvas":{"size":[0,0,1280,720],
//          "panels":{"Canvas/money":[20,620,340,84],...},"cards":{"Canvas/settings/bg":[...]}}}}}
//
// The game's figures are null when no game is running (the menu). activePanels names the
// active direct children of every screen-space root canvas, canvases in scene order; texts
// holds what every active text of an active canvas (world-space ones too) shows, by path.
// requestList counts the requests waiting in the list and names the rows on screen, top
// first (null without a list on screen). With a screen map (the window) come the window's size in
// pixels, the eight corners of the office's box (floor and walls' tops) in window pixels,
// y down, with the rectangle around them (null without an office), the rectangle of each
// active panel that draws a backdrop of its own, and the rectangle in the window of every button a pointer could press,
// screen or world space; without one they are null, {} and {}.
// ui holds the player's UI scale (chosen, applied, the most the window takes) and each root
// screen canvas's size and the rectangles, [x, y, width, height] in canvas units with y up,
// of its shown panels and cards as UiScaleCap sees them (the request list at its fullest).

#include <string>

namespace engine {
class World;
}

namespace cubiklo::desktop {

class ScreenMap;

class StateDump {
 public:
  [[nodiscard]] static std::string ToJson(const engine::World& world, const ScreenMap* screen = nullptr);
};

}  // namespace cubiklo::desktop
