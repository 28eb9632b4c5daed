/*
 * Compares the time since the last timer reset with the drawn NextRequestTime; reaching it exactly
 * counts, and a missing machine gives false.
 */
#include "game/employees/behaviour/RequestDecision.h"

#include "game/employees/EmployeeController.h"
#include "game/employees/behaviour/EmployeeStateController.h"

namespace cubiklo {

bool RequestDecision::Request(EmployeeController& controller) {
  const EmployeeStateController* machine = controller.GetEmployeeStateController();
  return machine != nullptr && machine->LastActionTime >= machine->NextRequestTime;
}

}  // namespace cubiklo
