#pragma once
// When the procrastination timer runs out: restart both timers and hold with probability happiness.

#include "game/employees/behaviour/Decision.h"

namespace cubiklo {

class ProcrastinateDecision final : public Decision {
 public:
  [[nodiscard]] bool Decide(EmployeeController& controller) const override { return Procrastinate(controller); }

 private:
  [[nodiscard]] static bool Procrastinate(EmployeeController& controller);
};

}  // namespace cubiklo
