#include "game/employees/EmployeeAnimationController.h"

#include "engine/SceneObject.h"
#include "engine/WiringFaults.h"

namespace cubiklo {

engine::Animator* EmployeeAnimationController::animator() {
  if (!looked_) {
    looked_ = true;
    animatorController = engine::RequireComponent<engine::Animator>(*this, "Animator");
  }
  return animatorController.Get();
}

void EmployeeAnimationController::Play(std::string_view state) {
  engine::Animator* controller = animator();
  if (controller == nullptr) return;
  // The engine's cross-fade restarts the current state; a repeated arrival step must not.
  if (controller->stateName() == state) return;
  controller->CrossFade(state, 0.0f);
}

}  // namespace cubiklo
