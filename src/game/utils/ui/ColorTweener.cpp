/*
 * Looks the graphic up once in Awake, then overwrites its whole colour, alpha included, on each
 * update.
 */
#include "game/utils/ui/ColorTweener.h"

#include "engine/SceneObject.h"
#include "engine/WiringFaults.h"

namespace cubiklo::Utils::UI {

void ColorTweener::Awake() { colorComponent = engine::RequireComponent<engine::Graphic>(*this, "Graphic"); }

void ColorTweener::UpdateTransform(float curveValue) {
  engine::Graphic* graphic = colorComponent.Get();
  // Without a graphic the tween still runs its course but colours nothing.
  if (graphic == nullptr) return;
  graphic->color = engine::Color::Lerp(initialColor, finalColor, engine::Clamp01(curveValue));
}

}  // namespace cubiklo::Utils::UI
