#pragma once
// Raging: start the rage once, then lose money while smashing the computer.

#include "game/employees/behaviour/Action.h"

namespace cubiklo {

class LeaveAction final : public Action {
 public:
  void Act(EmployeeController& controller) const override { LeaveTheOffice(controller); }

 private:
  static void LeaveTheOffice(EmployeeController& controller);
};

}  // namespace cubiklo
