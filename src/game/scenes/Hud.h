#pragma once

#include "engine/SceneObject.h"

namespace cubiklo {

class GameUIController;

// The in-game display on a screen-space canvas: money, progress bar, days, the candidate
// panel, the floating notices and the game-over panel, wired into a GameUIController on
// the canvas object.
GameUIController& BuildHud(engine::SceneObject& canvas);

}  // namespace cubiklo
