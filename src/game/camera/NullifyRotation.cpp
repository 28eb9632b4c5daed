#include "game/camera/NullifyRotation.h"

#include "engine/World.h"

namespace cubiklo {

void NullifyRotation::Awake() { transformCamera = world().FindWithTag("MainCamera"); }

void NullifyRotation::Update() {
  if (!transformCamera) return;
  transform().LookAt(transformCamera->transform.position());
  // Forward now points at the camera; half a turn makes it point away, face towards it.
  transform().SetRotation(transform().rotation() * engine::Quat::Euler(0.0f, 180.0f, 0.0f));
}

}  // namespace cubiklo
