/*
 * Plays the Open or Close state on a window's animator when the roster announces a window. Each
 * instance hears the announcements for the other windows too, and reacts only when the point
 * passed in leads back to itself.
 */
#include "game/office/WindowAnimation.h"

#include "engine/SceneObject.h"
#include "engine/WiringFaults.h"
#include "game/core/GameMetaManager.h"
#include "game/employees/EmployeeManager.h"
#include "game/office/WindowPoint.h"

namespace cubiklo {

void WindowAnimation::Start() {
  // In the main menu's backdrop office there is no game root: windows stay still.
  if (GameMetaManager::Instance() == nullptr) return;
  EmployeeManager& roster = GameMetaManager::Employee();
  openSubscription_ = roster.OnEmployeeWindow.Subscribe([this](WindowPoint* window) { PlayAnimationOpen(window); });
  closeSubscription_ = roster.OnEmployeeClosed.Subscribe([this](WindowPoint* window) { PlayAnimationClose(window); });
  animatorController_ = engine::RequireComponent<engine::Animator>(*this, "Animator");
}

void WindowAnimation::PlayAnimationOpen(WindowPoint* window) {
  // The point looks up its animation in its own Start; until then this comparison fails and the
  // event is ignored. The animator is tested too, as it is fetched only after the subscriptions
  // are made.
  if (window == nullptr || window->GetWindowAnimation() != this || animatorController_ == nullptr) return;
  animatorController_->CrossFade("Open", 0.0f);
}

void WindowAnimation::PlayAnimationClose(WindowPoint* window) {
  if (window == nullptr || window->GetWindowAnimation() != this || animatorController_ == nullptr) return;
  animatorController_->CrossFade("Close", 0.0f);
}

}  // namespace cubiklo
