#pragma once

namespace engine {
class NavMeshSurface;
}

namespace cubiklo {

// Asks a walkable-surface builder to rebuild.
struct NavigationBaker {
  static void BakeNavMesh(engine::NavMeshSurface* surface);
};

}  // namespace cubiklo
