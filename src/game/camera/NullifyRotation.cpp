#include "game/camera/NullifyRotation.h"

#include "engine/World.h"
#include "game/camera/CameraFacing.h"

namespace cubiklo {

void NullifyRotation::Awake() { transformCamera = world().FindWithTagKept("MainCamera"); }

// Turned from the first frame on, as an Update would have started turning it.
void NullifyRotation::Start() {
  started_ = true;
  Join();
}

void NullifyRotation::OnEnable() {
  if (started_) Join();
}

void NullifyRotation::OnDisable() {
  if (CameraFacing* facing = world().FindSceneService<CameraFacing>()) facing->Leave(*this);
  Detached();
}

void NullifyRotation::Join() {
  engine::SceneObject* camera = transformCamera.Get();
  if (camera == nullptr) return;
  world().SceneService<CameraFacing>().Join(*this, *camera);
}

void NullifyRotation::Detached() {
  facingIndex_ = std::numeric_limits<std::size_t>::max();
  transform().Face(nullptr);
}

}  // namespace cubiklo
