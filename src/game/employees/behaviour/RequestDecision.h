#pragma once
// True once the request timer has run out.

#include "game/employees/behaviour/Decision.h"

namespace cubiklo {

class RequestDecision final : public Decision {
 public:
  [[nodiscard]] bool Decide(EmployeeController& controller) const override { return Request(controller); }

 private:
  [[nodiscard]] static bool Request(EmployeeController& controller);
};

}  // namespace cubiklo
