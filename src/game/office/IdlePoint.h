#pragma once
// A spot where an employee loiters; its object's position and rotation are the spot.

#include "engine/Component.h"

namespace cubiklo {

class IdlePoint : public engine::Component {};

}  // namespace cubiklo
