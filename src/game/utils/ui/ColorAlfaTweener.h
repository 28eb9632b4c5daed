#pragma once
// Fades the UI graphic (image or text) of its own scene object, keeping its red, green and
// blue. The curve value is held to 0..1: alpha never leaves its end values.

#include "engine/Object.h"
#include "engine/ui/Graphic.h"
#include "game/utils/ui/Tweener.h"

namespace cubiklo::Utils::UI {

class ColorAlfaTweener : public Tweener {
 public:
  // Designer-set.
  float initialAlpha = 1.0f;
  float finalAlpha = 0.0f;

  void UpdateTransform(float curveValue) override;

 protected:
  void Awake() override;

 private:
  engine::Ref<engine::Graphic> colorComponent;
};

}  // namespace cubiklo::Utils::UI
