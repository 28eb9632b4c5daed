#pragma once
// The two effects of a rage: sparks while the employee smashes its computer, and the puff
// left behind at the window it jumped out of.

#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/SceneObject.h"

namespace cubiklo {

class EmployeeParticles;

class EmployeeParticlesController : public engine::Component {
 public:
  // Designer-set.
  engine::Ref<EmployeeParticles> destroyComputerParticles;
  engine::Ref<engine::SceneObject> windowParticles;

  // A burst already running keeps running.
  void PlayDestroyComputerParticles();
  // Leaves the effect behind where the employee stands: the employee is about to go.
  void PlayWindowParticles();
};

}  // namespace cubiklo
