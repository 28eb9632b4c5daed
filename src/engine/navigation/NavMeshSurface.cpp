/*
 * Forwards a build request to the world's navigation system and returns its result.
 */
#include "engine/navigation/NavMeshSurface.h"

#include "engine/World.h"
#include "engine/navigation/NavigationSystem.h"

namespace engine {

bool NavMeshSurface::BuildNavMesh() { return world().Service<NavigationSystem>().Rebuild(); }

}  // namespace engine
