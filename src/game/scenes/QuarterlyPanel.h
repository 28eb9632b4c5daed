#pragma once

#include "engine/SceneObject.h"

namespace cubiklo {

class TimeManager;

// The quarterly report: "bg" with the markers "up" and "down", "bg2/Text" for the event's
// keyed text, and the button "ok" that closes it. Built inactive.
engine::SceneObject& BuildQuarterlyPanel(engine::SceneObject& canvas, TimeManager& clock);

}  // namespace cubiklo
