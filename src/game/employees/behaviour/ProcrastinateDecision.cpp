#include "game/employees/behaviour/ProcrastinateDecision.h"

#include "engine/Random.h"
#include "game/employees/EmployeeController.h"
#include "game/employees/behaviour/EmployeeStateController.h"

namespace cubiklo {

bool ProcrastinateDecision::Procrastinate(EmployeeController& controller) {
  EmployeeStateController* machine = controller.GetEmployeeStateController();
  if (machine == nullptr) return false;
  // Drawn on every check, also when the timer has not run out: it keeps the random sequence
  // the same whatever the timers say.
  const float r = controller.random().Value();
  if (machine->LastActionTime < machine->NextProcrastinationTime) return false;
  // Both timers start again, the request timer included.
  machine->ResetTimes();
  return r < machine->Happiness;
}

}  // namespace cubiklo
