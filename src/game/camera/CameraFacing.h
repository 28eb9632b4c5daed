#pragma once
// The point the panels over heads face: where the main camera stood during the frame's
// updates. A panel joins while it is turned to the camera; its rotation is derived only when
// something reads it (see engine::Transform::Face), so panels nobody draws cost nothing as
// their owners walk. After the frame's updates (the camera glides in a routine, later in
// the frame) a moved camera is told to every panel.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/Object.h"
#include "engine/SceneObject.h"
#include "engine/Transform.h"

namespace engine {
class World;
}

namespace cubiklo {

class NullifyRotation;

class CameraFacing {
 public:
  explicit CameraFacing(engine::World& world);
  ~CameraFacing();
  CameraFacing(const CameraFacing&) = delete;
  CameraFacing& operator=(const CameraFacing&) = delete;

  // The panel's transform faces `camera` from now on.
  void Join(NullifyRotation& panel, engine::SceneObject& camera);
  // The panel keeps the rotation it was last given.
  void Leave(NullifyRotation& panel);
  [[nodiscard]] std::size_t panelCount() const { return panels_.size(); }

 private:
  void Step();
  void Follow(engine::SceneObject& camera);

  engine::World* world_;
  engine::Ref<engine::SceneObject> camera_;
  engine::FacingPoint point_;
  std::vector<NullifyRotation*> panels_;
  std::uint64_t systemId_ = 0;
};

}  // namespace cubiklo
