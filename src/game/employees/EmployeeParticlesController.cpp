#include "game/employees/EmployeeParticlesController.h"

#include "engine/WiringFaults.h"
#include "game/employees/EmployeeParticles.h"

namespace cubiklo {

void EmployeeParticlesController::PlayDestroyComputerParticles() {
  const bool built = !sparks_ && destroyComputerParticles;
  if (built) {
    engine::SceneObject& effect = world().Instantiate(destroyComputerParticles, &gameObject());
    sparks_ = effect.GetComponent<EmployeeParticles>();
    if (!sparks_) engine::ReportMissing(*this, "EmployeeParticles", effect);
  }
  EmployeeParticles* sparks = sparks_.Get();
  if (sparks == nullptr) return;
  sparks->Play();
  // The smash starts from the employee's own update: a burst made in advance would have
  // taken this frame's step after it.
  if (built) sparks->Step();
}

void EmployeeParticlesController::PlayWindowParticles() {
  if (!windowParticles) {
    engine::ReportMissing(*this, "windowParticles");
    return;
  }
  // Built on the employee, where it starts, then taken out of the employee's tree, or it
  // would be destroyed with the employee this frame.
  engine::SceneObject& puff = world().Instantiate(windowParticles, &gameObject());
  puff.SetParent(nullptr, true);
  if (auto* effect = puff.GetComponent<EmployeeParticles>()) {
    effect->Play();
  } else {
    engine::ReportMissing(*this, "EmployeeParticles", puff);
  }
}

}  // namespace cubiklo
