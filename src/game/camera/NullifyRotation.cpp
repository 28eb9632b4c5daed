#include "game/camera/NullifyRotation.h"

#include "engine/World.h"

namespace cubiklo {

void NullifyRotation::Awake() { transformCamera = world().FindWithTagKept("MainCamera"); }

void NullifyRotation::Update() {
  if (!transformCamera) return;
  const engine::Vec3 camera = transformCamera->transform.position();
  const engine::Vec3 here = transform().position();
  // Nothing moved or turned since the last frame: the panel still faces the camera.
  if (facing_ && camera == lastCamera_ && here == lastPosition_ && transform().rotation() == lastRotation_) return;
  const engine::Vec3 toCamera = camera - here;
  if (toCamera.Length() < 1e-6f) return;
  // Looking at the camera, then half a turn: the readable face points at it.
  static const engine::Quat kHalfTurn = engine::Quat::Euler(0.0f, 180.0f, 0.0f);
  transform().SetRotation(engine::Quat::LookRotation(toCamera) * kHalfTurn);
  facing_ = true;
  lastCamera_ = camera;
  lastPosition_ = here;
  lastRotation_ = transform().rotation();
}

}  // namespace cubiklo
