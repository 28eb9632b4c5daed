#pragma once
// A request dealt with or timed out counts as refused; back to work while happiness stays above 0.

#include "game/employees/behaviour/Decision.h"

namespace cubiklo {

class WorkAgainDecision final : public Decision {
 public:
  [[nodiscard]] bool Decide(EmployeeController& controller) const override { return GoToWork(controller); }

 private:
  [[nodiscard]] static bool GoToWork(EmployeeController& controller);
};

}  // namespace cubiklo
