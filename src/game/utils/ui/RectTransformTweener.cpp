#include "game/utils/ui/RectTransformTweener.h"

#include "engine/SceneObject.h"

namespace cubiklo::Utils::UI {

void RectTransformTweener::Awake() { cachedRectTransform = gameObject().GetComponent<engine::RectTransform>(); }

}  // namespace cubiklo::Utils::UI
