/*
 * Passes a rebuild request on to the given surface and ignores a null one.
 */
#include "game/office/NavigationBaker.h"

#include "engine/navigation/NavMeshSurface.h"

namespace cubiklo {

void NavigationBaker::BakeNavMesh(engine::NavMeshSurface* surface) {
  if (surface != nullptr) surface->BuildNavMesh();
}

}  // namespace cubiklo
