#pragma once
// Swings the door whenever an employee comes in or goes out.

#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/animation/Animator.h"

namespace cubiklo {

class DoorAnimation : public engine::Component {
 public:
  [[nodiscard]] engine::Animator* animatorController() const { return animatorController_; }
  void PlayAnimation();

 protected:
  void Start() override;

 private:
  engine::Animator* animatorController_ = nullptr;
  engine::Subscription createdSubscription_;
  engine::Subscription doorSubscription_;
};

}  // namespace cubiklo
