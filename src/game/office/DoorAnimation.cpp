#include "game/office/DoorAnimation.h"

#include "engine/SceneObject.h"
#include "game/core/GameMetaManager.h"

namespace cubiklo {

void DoorAnimation::Start() {
  if (GameMetaManager::Instance() == nullptr) return;
  animatorController_ = gameObject().GetComponent<engine::Animator>();
}

void DoorAnimation::PlayAnimation() {
  if (animatorController_ != nullptr) animatorController_->CrossFade("Door", 0.0f);
}

}  // namespace cubiklo
