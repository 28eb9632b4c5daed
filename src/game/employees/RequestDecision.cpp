/*
 * Reports that an employee may ask once LastActionTime has reached NextRequestTime; without a
 * state machine the answer is false.
 */
#include "game/employees/RequestDecision.h"

#include "game/employees/EmployeeController.h"
#include "game/employees/EmployeeStateController.h"

namespace cubiklo {

bool RequestDecision::Request(EmployeeController& controller) {
  const EmployeeStateController* machine = controller.GetEmployeeStateController();
  return machine != nullptr && machine->LastActionTime >= machine->NextRequestTime;
}

}  // namespace cubiklo
