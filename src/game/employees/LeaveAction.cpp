/*
 * Carries out a departure through the controller: the release first, then UngenerateMoney.
 */
#include "game/employees/LeaveAction.h"

#include "game/employees/EmployeeController.h"

namespace cubiklo {

void LeaveAction::LeaveTheOffice(EmployeeController& controller) {
  controller.ReleaseEmployee();
  controller.UngenerateMoney();
}

}  // namespace cubiklo
