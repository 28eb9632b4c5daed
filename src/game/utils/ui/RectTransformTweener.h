#pragma once
// A tweener whose target is the UI rectangle of its own scene object.

#include "engine/Object.h"
#include "engine/ui/RectTransform.h"
#include "game/utils/ui/Tweener.h"

namespace cubiklo::Utils::UI {

class RectTransformTweener : public Tweener {
 protected:
  void Awake() override;

  // None when the object has no UI rectangle; the tween then moves nothing.
  engine::Ref<engine::RectTransform> cachedRectTransform;
};

}  // namespace cubiklo::Utils::UI
