#pragma once
// Switches the employee model's animation controller between its named states. Each call
// cross-fades with a transition time of 0; asking for the state that is already current
// leaves it playing (the movement's arrival steps ask again every frame), and a model
// without an animation controller simply does not animate.

#include <string_view>

#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/animation/Animator.h"

namespace cubiklo {

class EmployeeAnimationController : public engine::Component {
 public:
  void WalkAnim() { Play("Walking"); }
  void IdleAnim() { Play("Idle"); }
  void IdleAnim2() { Play("Idle2"); }
  void IdleAnim3() { Play("Idle3"); }
  void WorkAnim() { Play("Working"); }
  void JumpAnim() { Play("Jump"); }
  void DestroyAnim() { Play("Destroy"); }
  void RunAnim() { Play("Run"); }

  [[nodiscard]] bool HasAnimator() { return animator() != nullptr; }

 protected:
  void Start() override { (void)animator(); }

 private:
  void Play(std::string_view state);
  // Taken from the employee's own object on first use.
  [[nodiscard]] engine::Animator* animator();

  engine::Ref<engine::Animator> animatorController;
  bool looked_ = false;
};

}  // namespace cubiklo
