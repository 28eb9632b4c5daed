#pragma once
// Idling: walk to an idle spot once per stay at the desk and offer the force-work button.

#include "game/employees/behaviour/Action.h"

namespace cubiklo {

class ProcrastinateAction final : public Action {
 public:
  void Act(EmployeeController& controller) const override { LazeAround(controller); }

 private:
  static void LazeAround(EmployeeController& controller);
};

}  // namespace cubiklo
