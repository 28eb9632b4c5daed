#pragma once
// Navigation geometry of a scene object: a rectangle of walkable floor, or the footprint of
// an obstacle cut out of the floor. `center` and `size` are in the object's local x/z; the
// surface builder turns them into world rectangles (objects only turn about the vertical axis).
// A rebuild takes a source's rectangle where it stands when the rebuild first sees it; a
// source that moves later is disabled and enabled again, so that the next rebuild sees it.

#include <cstddef>

#include "engine/Component.h"
#include "engine/Math.h"

namespace engine {

enum class NavArea { Walkable, Obstacle };

class NavMeshSource : public Component {
 public:
  NavArea area = NavArea::Walkable;
  Vec2 center{};          // local x, z
  Vec2 size{1.0f, 1.0f};  // local extent along x, z

  NavMeshSource() = default;
  NavMeshSource(NavArea a, Vec2 c, Vec2 s) : area(a), center(c), size(s) {}

  // The world rectangle (min x, min z, max x, max z) covered by this source.
  void WorldRect(float& minX, float& minZ, float& maxX, float& maxZ) const;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class NavigationSystem;
  // The navigation system's bookkeeping: the source's place in its lists, and its shape on
  // the mesh once a rebuild has seen it (-1 before, while it waits in the pending list).
  std::size_t systemIndex_ = 0;
  std::size_t pendingIndex_ = 0;
  int shapeId_ = -1;
};

}  // namespace engine
