#pragma once
// A tweener whose target is the transform of its own scene object.

#include "engine/Transform.h"
#include "game/utils/ui/Tweener.h"

namespace cubiklo::Utils::UI {

class TransformTweener : public Tweener {
 protected:
  void Awake() override;

  // The own object's transform: it lives exactly as long as this component.
  engine::Transform* cachedTransform = nullptr;
};

}  // namespace cubiklo::Utils::UI
