/*
 * Registers a local floor or obstacle rectangle with the navigation system while enabled, and
 * computes the axis-aligned world bounds of that rectangle on request.
 */
#include "engine/navigation/NavMeshSource.h"

#include <algorithm>

#include "engine/SceneObject.h"
#include "engine/World.h"
#include "engine/navigation/NavigationSystem.h"

namespace engine {

void NavMeshSource::WorldRect(float& minX, float& minZ, float& maxX, float& maxZ) const {
  const Vec2 half = size * 0.5f;
  const Vec3 corners[4] = {{center.x - half.x, 0, center.y - half.y},
                           {center.x + half.x, 0, center.y - half.y},
                           {center.x - half.x, 0, center.y + half.y},
                           {center.x + half.x, 0, center.y + half.y}};
  minX = minZ = 1e30f;
  maxX = maxZ = -1e30f;
  // All four corners are needed because rotation changes which one is extreme; a 1 x 1 square
  // turned 45 degrees yields bounds about 1.41 wide.
  for (const Vec3& c : corners) {
    const Vec3 w = transform().TransformPoint(c);
    minX = std::min(minX, w.x);
    maxX = std::max(maxX, w.x);
    minZ = std::min(minZ, w.z);
    maxZ = std::max(maxZ, w.z);
  }
}

void NavMeshSource::OnEnable() { world().Service<NavigationSystem>().AddSource(*this); }

void NavMeshSource::OnDisable() {
  // A world without the service is accepted here: there is nothing to unregister from.
  if (auto* system = world().FindService<NavigationSystem>()) system->RemoveSource(*this);
}

}  // namespace engine
