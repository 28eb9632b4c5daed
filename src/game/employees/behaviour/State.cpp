/*
 * Runs a state's actions and follows its transitions, handing any switch to the employee's
 * EmployeeStateController. The state itself is const and shared, so whatever changes lives in the
 * controller passed in.
 */
#include "game/employees/behaviour/State.h"

#include "game/employees/EmployeeController.h"
#include "game/employees/behaviour/Action.h"
#include "game/employees/behaviour/Decision.h"
#include "game/employees/behaviour/EmployeeStateController.h"
#include "game/employees/behaviour/ProcrastinateAction.h"

namespace cubiklo {

bool State::Procrastinates() const {
  for (const Action* action : actions) {
    // Recognised by type, so designers may name the state freely.
    if (dynamic_cast<const ProcrastinateAction*>(action) != nullptr) return true;
  }
  return false;
}

void State::DoActions(EmployeeController& controller) const {
  for (const Action* action : actions) action->Act(controller);
}

void State::CheckTransitions(EmployeeController& controller) const {
  EmployeeStateController* machine = controller.GetEmployeeStateController();
  if (machine == nullptr) return;
  for (const Transition& transition : transitions) {
    if (transition.decision == nullptr) continue;
    if (transition.decision->Decide(controller)) {
      // A real switch resets the timers and ForceWork, so later decisions in this pass see the new
      // values; if one of them switches too, the last target stands.
      machine->UpdateState2(transition.trueState);
    } else if (transition.falseState != nullptr) {
      machine->UpdateState2(transition.falseState);
    }
  }
}

}  // namespace cubiklo
