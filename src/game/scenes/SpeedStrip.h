#pragma once

#include "engine/SceneObject.h"

namespace cubiklo {

class SpeedControls;

// The strip of speed tiers under the HUD's pause button, wired into a SpeedControls on the
// canvas object.
SpeedControls& BuildSpeedStrip(engine::SceneObject& canvas);

}  // namespace cubiklo
