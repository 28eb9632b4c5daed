/*
 * Looks the rectangle up once in Awake, so derived tweeners reach it without a search per frame.
 */
#include "game/utils/ui/RectTransformTweener.h"

#include "engine/SceneObject.h"
#include "engine/WiringFaults.h"

namespace cubiklo::Utils::UI {

void RectTransformTweener::Awake() {
  cachedRectTransform = engine::RequireComponent<engine::RectTransform>(*this, "RectTransform");
}

}  // namespace cubiklo::Utils::UI
