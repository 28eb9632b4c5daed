/*
 * Caches the transform in Awake; before that, derived tweeners find null and skip their update.
 */
#include "game/utils/ui/TransformTweener.h"

namespace cubiklo::Utils::UI {

void TransformTweener::Awake() { cachedTransform = &transform(); }

}  // namespace cubiklo::Utils::UI
