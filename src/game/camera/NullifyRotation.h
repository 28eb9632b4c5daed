#pragma once
// Turns a world-space panel every frame so that its readable face looks at the camera.

#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/SceneObject.h"

namespace cubiklo {

class NullifyRotation : public engine::Component {
 protected:
  void Awake() override;
  void Update() override;

 private:
  engine::Ref<engine::SceneObject> transformCamera;
};

}  // namespace cubiklo
