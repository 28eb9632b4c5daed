#pragma once
// The two effects of a rage: sparks while the employee smashes its computer, and the puff
// left behind at the window it jumped out of. Each is built from its template the first
// time it plays: most employees never rage, and an effect is sixteen scene pieces.

#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/SceneObject.h"
#include "engine/World.h"

namespace cubiklo {

class EmployeeParticles;

class EmployeeParticlesController : public engine::Component {
 public:
  // Designer-set: each fills an effect's root object, placed where the effect starts
  // relative to the employee; the root carries the EmployeeParticles.
  engine::Template destroyComputerParticles;
  engine::Template windowParticles;

  // A burst already running keeps running.
  void PlayDestroyComputerParticles();
  // Leaves the effect behind where the employee stands: the employee is about to go.
  void PlayWindowParticles();

  // The sparks once they have played; nullptr before.
  [[nodiscard]] EmployeeParticles* sparks() const { return sparks_.Get(); }

 private:
  engine::Ref<EmployeeParticles> sparks_;
};

}  // namespace cubiklo
