#include "game/employees/Destroyable.h"

#include <string_view>

#include "engine/SceneObject.h"
#include "engine/WiringFaults.h"
#include "game/core/GameMetaManager.h"
#include "game/employees/EmployeeController.h"
#include "game/employees/EmployeeManager.h"
#include "game/employees/EmployeeParticlesController.h"

namespace cubiklo {

void Destroyable::Awake() {
  static_cast<void>(engine::RequireComponent<EmployeeController>(*this, "EmployeeController"));
  OnMessage("InitScream", [this](std::string_view) { InitScream(); });
  OnMessage("DestroyMe", [this](std::string_view) { DestroyMe(); });
}

void Destroyable::InitScream() {
  if (GameMetaManager::Instance() != nullptr) GameMetaManager::Employee().OnRageWindow.Raise();
}

void Destroyable::DestroyMe() {
  // The animation's moment could come twice (a restarted jump); the employee goes once.
  if (gone_) return;
  gone_ = true;
  // The puff is decoration: an object without particles simply goes.
  if (auto* particles = gameObject().GetComponent<EmployeeParticlesController>()) particles->PlayWindowParticles();
  auto* employee = engine::RequireComponent<EmployeeController>(*this, "EmployeeController");
  if (employee == nullptr) return;
  // Observation hook for tools.
  if (GameMetaManager::Instance() != nullptr) GameMetaManager::Employee().OnJumped.Raise(employee);
  employee->DestroyEmployee(true);
}

}  // namespace cubiklo
