/*
 * Looks the graphic up once in Awake and writes just its alpha on each update.
 */
#include "game/utils/ui/ColorAlfaTweener.h"

#include "engine/Math.h"
#include "engine/SceneObject.h"
#include "engine/WiringFaults.h"

namespace cubiklo::Utils::UI {

void ColorAlfaTweener::Awake() { colorComponent = engine::RequireComponent<engine::Graphic>(*this, "Graphic"); }

void ColorAlfaTweener::UpdateTransform(float curveValue) {
  engine::Graphic* graphic = colorComponent.Get();
  if (graphic == nullptr) return;
  // From 1 to 0, a curve value of 0.25 gives alpha 0.75 and 1.2 gives 0.
  graphic->color.a = engine::Lerp(initialAlpha, finalAlpha, engine::Clamp01(curveValue));
}

}  // namespace cubiklo::Utils::UI
