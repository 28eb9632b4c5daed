/*
 * Calls GenerateMoney before the move to the desk and independently of it, so an employee without
 * a movement controller still reaches the money step.
 */
#include "game/employees/behaviour/WorkingAction.h"

#include "game/employees/EmployeeController.h"
#include "game/employees/EmployeeMovementController.h"

namespace cubiklo {

void WorkingAction::ProduceResources(EmployeeController& controller) {
  controller.GenerateMoney();
  if (EmployeeMovementController* movement = controller.GetEmployeeMovementController()) movement->MoveToDesk();
}

}  // namespace cubiklo
