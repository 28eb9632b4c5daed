/*
 * Holds back until ForceWork is set or the request timer runs out, then records a refusal and
 * tests happiness.
 */
#include "game/employees/behaviour/LeaveDecision.h"

#include "game/employees/EmployeeController.h"
#include "game/employees/behaviour/EmployeeStateController.h"

namespace cubiklo {

bool LeaveDecision::LeaveOffice(EmployeeController& controller) {
  const EmployeeStateController* machine = controller.GetEmployeeStateController();
  if (machine == nullptr) return false;
  if (!machine->ForceWork && machine->LastActionTime < machine->NextRequestTime) return false;
  // Happiness is read after this call, so a penalty applied here already counts in the test.
  controller.OnRequestAnswered(false);
  return machine->Happiness <= 0.0f;
}

}  // namespace cubiklo
