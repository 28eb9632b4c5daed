#pragma once

#include "engine/SceneObject.h"
#include "engine/World.h"

namespace cubiklo {

// The camera rig framing an office of `size`: "CameraRig" holds "CameraPivot", with the
// children "Main Camera" (tagged "MainCamera") and "Main Camera2" (inactive, for game over).
engine::SceneObject& BuildCameraRig(engine::Scene& scene, int size);

}  // namespace cubiklo
