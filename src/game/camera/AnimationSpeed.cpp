#include "game/camera/AnimationSpeed.h"

#include <algorithm>

#include "engine/SceneObject.h"
#include "engine/WiringFaults.h"
#include "game/core/GameMetaManager.h"

namespace cubiklo {

float AnimationSpeed::SpeedFor(int money, int target) {
  // A target of zero or less has been reached by any balance that is not negative.
  const float ratio = target > 0 ? static_cast<float>(money) / static_cast<float>(target) : (money >= 0 ? 1.0f : 0.0f);
  return 2.5f + (0.5f - 2.5f) * std::clamp(ratio, 0.0f, 1.0f);
}

void AnimationSpeed::Awake() { animator = engine::RequireComponent<engine::Animator>(*this, "Animator"); }

void AnimationSpeed::Update() {
  if (animator == nullptr || GameMetaManager::Instance() == nullptr) return;
  animator->SetSpeed(SpeedFor(GameMetaManager::Money().CurrentMoney(), GameMetaManager::Office().GetExpandTarget()));
}

}  // namespace cubiklo
