#pragma once
// Turns a world-space panel every frame so that its readable face looks at the camera.

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/SceneObject.h"

namespace cubiklo {

class NullifyRotation : public engine::Component {
 protected:
  void Awake() override;
  void Update() override;

 private:
  engine::Ref<engine::SceneObject> transformCamera;
  // Where the camera and the panel were when the panel was last turned.
  bool facing_ = false;
  engine::Vec3 lastCamera_{};
  engine::Vec3 lastPosition_{};
  engine::Quat lastRotation_{};
};

}  // namespace cubiklo
