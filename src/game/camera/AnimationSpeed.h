#pragma once
// Plays its animation faster the further the money is from the next expansion target:
// 2.5 at no money, 0.5 once the target is reached.

#include "engine/Component.h"
#include "engine/SceneObject.h"
#include "engine/animation/Animator.h"

namespace cubiklo {

class AnimationSpeed : public engine::Component {
 public:
  [[nodiscard]] static float SpeedFor(int money, int target);

 protected:
  void Awake() override;
  void Update() override;

 private:
  engine::Animator* animator = nullptr;
};

}  // namespace cubiklo
