#pragma once
// The walkable-surface builder: rebuilds the world's navigation mesh from every walkable
// floor and obstacle source in the loaded scenes.

#include "engine/Component.h"

namespace engine {

class NavMeshSurface : public Component {
 public:
  // A synchronous rebuild; true when the office has walkable floor.
  bool BuildNavMesh();
};

}  // namespace engine
