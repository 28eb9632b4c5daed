#pragma once
// The door anchor: new employees appear at its position.

#include "engine/Component.h"

namespace cubiklo {

class DoorPoint : public engine::Component {};

}  // namespace cubiklo
