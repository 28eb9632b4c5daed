#pragma once
// The object templates the office generator clones. Every piece carries the model name the
// renderer draws and its navigation geometry: floor is walkable; desks, walls, the boss
// corner and furniture are obstacles; seats, idle spots, window points and the door point
// stand on walkable floor. Geometry is in cell units: a cell is 1 x 1, centred on the origin.

#include <vector>

#include "engine/World.h"

namespace cubiklo::templates {

engine::Template FloorTile();
engine::Template Desk();
engine::Template Wall();
engine::Template WindowWall();
engine::Template Door();
engine::Template BossCorner();
// The idle furniture, used in turn: a sofa (two spots), a water cooler (one), a shelf (two).
std::vector<engine::Template> IdleFurniture();

// Local positions the navigation tests check against.
inline constexpr engine::Vec3 kSeat{0.0f, 0.0f, -0.25f};
inline constexpr engine::Vec3 kWindowPoint{-0.25f, 0.0f, 0.0f};
inline constexpr engine::Vec3 kDoorPoint{-0.2f, 0.0f, 0.0f};
inline constexpr engine::Vec3 kExit{-1.2f, 0.0f, 0.0f};

}  // namespace cubiklo::templates
