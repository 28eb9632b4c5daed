/*
 * Calls ReleaseEmployee ahead of UngenerateMoney on every Act, so the release precedes the first
 * loss.
 */
#include "game/employees/behaviour/LeaveAction.h"

#include "game/employees/EmployeeController.h"

namespace cubiklo {

void LeaveAction::LeaveTheOffice(EmployeeController& controller) {
  controller.ReleaseEmployee();
  controller.UngenerateMoney();
}

}  // namespace cubiklo
