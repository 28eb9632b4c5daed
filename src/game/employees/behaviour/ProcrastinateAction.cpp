/*
 * Asks for the idle spot on every frame, then offers the force-work button for as long as the
 * episode is open.
 */
#include "game/employees/behaviour/ProcrastinateAction.h"

#include "game/employees/EmployeeController.h"
#include "game/employees/EmployeeMovementController.h"
#include "game/employees/behaviour/EmployeeStateController.h"
#include "game/ui/EmployeeUIController.h"

namespace cubiklo {

void ProcrastinateAction::LazeAround(EmployeeController& controller) {
  if (EmployeeMovementController* movement = controller.GetEmployeeMovementController()) {
    movement->MoveToProcrastinationTarget();
  }
  const EmployeeStateController* machine = controller.GetEmployeeStateController();
  // ForceWork marks the episode as dealt with; without this test the next frame would enable the
  // button again.
  if (machine == nullptr || machine->ForceWork) return;
  if (EmployeeUIController* ui = controller.GetEmployeeUIController()) ui->EnableForceWork();
}

}  // namespace cubiklo
