#pragma once
// A state of the employee behaviour machine: actions run every frame in order, transitions
// are checked once a second in order. States are designer data, shared by every employee.

#include <string>
#include <vector>

#include "game/employees/behaviour/Transition.h"

namespace cubiklo {

class Action;
class EmployeeController;
class EmployeeStateController;

class State {
 public:
  explicit State(std::string name) : name_(std::move(name)) {}

  std::vector<const Action*> actions;
  std::vector<Transition> transitions;

  [[nodiscard]] const std::string& name() const { return name_; }
  // True when one of the actions is the procrastination action.
  [[nodiscard]] bool Procrastinates() const;

  void UpdateState(EmployeeController& controller) const { DoActions(controller); }
  void DoActions(EmployeeController& controller) const;
  // Every transition is checked, also after one of them has switched state in this pass.
  void CheckTransitions(EmployeeController& controller) const;

 private:
  std::string name_;
};

}  // namespace cubiklo
