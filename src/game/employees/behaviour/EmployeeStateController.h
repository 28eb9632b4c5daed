#pragma once
// The per-employee driver of the behaviour machine: the current state, happiness and the
// two timers. Happiness rises when a request is granted (then clamped to 0..1) and falls,
// unclamped, when one is refused, forced or left unanswered.

#include <memory>

#include "engine/Component.h"
#include "game/employees/EmployeeStats.h"
#include "game/employees/behaviour/EmployeeAIStats.h"

namespace cubiklo {

class State;
class EmployeeController;
class EmployeeStateGraph;

class EmployeeStateController : public engine::Component {
 public:
  // Designer-set in the employee template: the graph (kept alive by every employee that
  // uses it), the start state as current state, and the timers' tuning.
  std::shared_ptr<const EmployeeStateGraph> stateGraph;
  const State* currentState = nullptr;
  cubiklo::EmployeeAIStats employeeAIStats;

  float Happiness = 0.0f;
  // Unfrozen time since the last timer reset; advanced by the employee controller.
  float LastActionTime = 0.0f;
  float NextProcrastinationTime = 0.0f;
  float NextRequestTime = 0.0f;
  // The current request or procrastination episode has been dealt with; cleared by every
  // timer reset.
  bool ForceWork = false;
  // The start state, remembered on creation; granting and force work return to it.
  const State* initialState = nullptr;

  [[nodiscard]] const cubiklo::EmployeeAIStats& EmployeeAIStats() const { return employeeAIStats; }
  [[nodiscard]] const cubiklo::EmployeeStats& EmployeeStats() const;

  void UpdateState(EmployeeController& controller);
  void UpdateState3(EmployeeController& controller);
  // Entering the state that is already current does nothing: the timers keep running.
  void UpdateState2(const State* nextState);
  void ResetTimes();
  void AcceptRequest();
  void DenyRequest();

 protected:
  void Awake() override;
};

}  // namespace cubiklo
