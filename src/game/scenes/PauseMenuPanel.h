#pragma once

#include "engine/SceneObject.h"

namespace cubiklo {

class PauseMenu;

// The pause menu and its list of keys over the whole HUD, wired into a PauseMenu on the
// canvas object. Both close with Esc, the list of keys first.
PauseMenu& BuildPauseMenu(engine::SceneObject& canvas);

}  // namespace cubiklo
