#include "game/employees/behaviour/WorkAgainDecision.h"

#include "game/employees/EmployeeController.h"
#include "game/employees/behaviour/EmployeeStateController.h"

namespace cubiklo {

bool WorkAgainDecision::GoToWork(EmployeeController& controller) {
  const EmployeeStateController* machine = controller.GetEmployeeStateController();
  if (machine == nullptr) return false;
  if (machine->LastActionTime < machine->NextRequestTime && !machine->ForceWork) return false;
  // Unanswered in time counts as refused; after a refusal this applies the penalty again.
  controller.OnRequestAnswered(false);
  return machine->Happiness > 0.0f;
}

}  // namespace cubiklo
