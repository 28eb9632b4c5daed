#pragma once
// Keeps a world-space panel's readable face turned to the main camera. The turn is worked
// out when the panel's rotation is read (by the renderer, or a layout), not every frame:
// see CameraFacing.

#include <cstddef>
#include <limits>

#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/SceneObject.h"

namespace cubiklo {

class CameraFacing;

class NullifyRotation : public engine::Component {
 protected:
  void Awake() override;
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class CameraFacing;
  void Join();
  // No longer facing: the panel keeps the rotation last derived.
  void Detached();

  engine::Ref<engine::SceneObject> transformCamera;
  bool started_ = false;
  std::size_t facingIndex_ = std::numeric_limits<std::size_t>::max();
};

}  // namespace cubiklo
