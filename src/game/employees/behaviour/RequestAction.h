#pragma once
// Asking: show the pending request until it has been dealt with.

#include "game/employees/behaviour/Action.h"

namespace cubiklo {

class RequestAction final : public Action {
 public:
  void Act(EmployeeController& controller) const override { WaitingForRequest(controller); }

 private:
  static void WaitingForRequest(EmployeeController& controller);
};

}  // namespace cubiklo
