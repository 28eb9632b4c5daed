/*
 * Plays the "Door" animation on two roster events, an employee's creation and the firing of the
 * door event. Start connects both to PlayAnimation and looks up the animator.
 */
#include "game/office/DoorAnimation.h"

#include "engine/SceneObject.h"
#include "engine/WiringFaults.h"
#include "game/core/GameMetaManager.h"
#include "game/employees/EmployeeManager.h"

namespace cubiklo {

void DoorAnimation::Start() {
  // Without the game manager there is no roster to listen to; the animator then stays null and
  // PlayAnimation does nothing.
  if (GameMetaManager::Instance() == nullptr) return;
  EmployeeManager& roster = GameMetaManager::Employee();
  createdSubscription_ = roster.OnEmployeeCreated.Subscribe([this] { PlayAnimation(); });
  doorSubscription_ = roster.OnDoorFired.Subscribe([this] { PlayAnimation(); });
  animatorController_ = engine::RequireComponent<engine::Animator>(*this, "Animator");
}

void DoorAnimation::PlayAnimation() {
  if (animatorController_ != nullptr) animatorController_->CrossFade("Door", 0.0f);
}

}  // namespace cubiklo
