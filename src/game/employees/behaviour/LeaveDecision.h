#pragma once
// A request dealt with or timed out counts as refused; leave in a rage once happiness is 0 or less.

#include "game/employees/behaviour/Decision.h"

namespace cubiklo {

class LeaveDecision final : public Decision {
 public:
  [[nodiscard]] bool Decide(EmployeeController& controller) const override { return LeaveOffice(controller); }

 private:
  [[nodiscard]] static bool LeaveOffice(EmployeeController& controller);
};

}  // namespace cubiklo
