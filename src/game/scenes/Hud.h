#pragma once

#include "engine/SceneObject.h"

namespace cubiklo {

class CameraManager;
class GameUIController;

// The in-game display on a screen-space canvas: money, progress bar, days, the candidate
// panel, the floating notices and the game-over panel, wired into a GameUIController on
// the canvas object.
// The camera's four edge controls are the unlock buttons and the request list.
GameUIController& BuildHud(engine::SceneObject& canvas, CameraManager* camera);

}  // namespace cubiklo
