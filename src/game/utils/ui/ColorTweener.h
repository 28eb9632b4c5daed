#pragma once
// Blends the colour of the UI graphic (image or text) of its own scene object, channel by
// channel. The curve value is held to 0..1: a colour never leaves its end values.

#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/ui/Graphic.h"
#include "game/utils/ui/Tweener.h"

namespace cubiklo::Utils::UI {

class ColorTweener : public Tweener {
 public:
  // Designer-set.
  engine::Color initialColor{1.0f, 1.0f, 1.0f, 1.0f};
  engine::Color finalColor{1.0f, 1.0f, 1.0f, 1.0f};

  void UpdateTransform(float curveValue) override;

 protected:
  void Awake() override;

 private:
  engine::Ref<engine::Graphic> colorComponent;
};

}  // namespace cubiklo::Utils::UI
