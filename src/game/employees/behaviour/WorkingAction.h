#pragma once
// At work: earn the money tick and walk to the desk if not already headed there.

#include "game/employees/behaviour/Action.h"

namespace cubiklo {

class WorkingAction final : public Action {
 public:
  void Act(EmployeeController& controller) const override { ProduceResources(controller); }

 private:
  static void ProduceResources(EmployeeController& controller);
};

}  // namespace cubiklo
