#pragma once
// Opens a window for the employee about to jump out of it, and closes it after the jump.

#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/animation/Animator.h"

namespace cubiklo {

class WindowPoint;

class WindowAnimation : public engine::Component {
 public:
  [[nodiscard]] engine::Animator* animatorController() const { return animatorController_; }

  // Handlers of the roster's window events; only the window named reacts.
  void PlayAnimationOpen(WindowPoint* window);
  void PlayAnimationClose(WindowPoint* window);

 protected:
  void Start() override;

 private:
  engine::Animator* animatorController_ = nullptr;
  engine::Subscription openSubscription_;
  engine::Subscription closeSubscription_;
};

}  // namespace cubiklo
