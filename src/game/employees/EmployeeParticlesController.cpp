#include "game/employees/EmployeeParticlesController.h"

#include "engine/WiringFaults.h"
#include "game/employees/EmployeeParticles.h"

namespace cubiklo {

void EmployeeParticlesController::PlayDestroyComputerParticles() {
  if (EmployeeParticles* sparks = destroyComputerParticles.Get()) sparks->Play();
}

void EmployeeParticlesController::PlayWindowParticles() {
  engine::SceneObject* puff = windowParticles.Get();
  if (puff == nullptr) {
    engine::ReportMissing(*this, "windowParticles");
    return;
  }
  // Out of the employee's tree, or it would be destroyed with the employee this frame.
  if (puff->parent() != nullptr) puff->SetParent(nullptr, true);
  puff->SetActive(true);
  if (auto* effect = puff->GetComponent<EmployeeParticles>()) {
    effect->Play();
  } else {
    engine::ReportMissing(*this, "EmployeeParticles", *puff);
  }
}

}  // namespace cubiklo
