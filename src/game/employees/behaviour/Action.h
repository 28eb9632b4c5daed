#pragma once
// One thing a state does every frame while it is current. Actions have no fields: one
// instance of each kind serves every state and every employee.

namespace cubiklo {

class EmployeeController;

class Action {
 public:
  Action() = default;
  Action(const Action&) = delete;
  Action& operator=(const Action&) = delete;
  virtual ~Action() = default;

  virtual void Act(EmployeeController& controller) const = 0;
};

}  // namespace cubiklo
