#pragma once
// A running game in which nothing happens by itself: no day passes, nothing costs money,
// no timer runs out, so each test hires employees and sets off exactly what it checks.

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/Object.h"
#include "game/core/GameMetaManager.h"
#include "game/employees/EmployeeController.h"
#include "game/employees/EmployeeManager.h"
#include "game/employees/EmployeeMovementController.h"
#include "game/employees/behaviour/EmployeeStateController.h"
#include "game/employees/behaviour/EmployeeStateGraph.h"
#include "game/employees/behaviour/State.h"
#include "support/GameFixture.h"

namespace cubiklo::testing {

class EmployeeFixture : public testsupport::GameFixture {
 protected:
  // The quiet game plus `overrides`; the office is built and its surface baked afterwards.
  void StartQuiet(const std::vector<std::string>& overrides = {}, std::uint64_t seed = 1);

  // Hires at the first free desk for `cost`; fails the test when nobody could be hired.
  EmployeeController* Hire(float happiness = 0.8f, int cost = 0);

  // Ticks until `done` holds (checked after every frame) or `seconds` have passed.
  bool AdvanceUntil(const std::function<bool()>& done, double seconds);
  // Ticks frame by frame until the employee has just been paid its money tick: its
  // accumulator is at 0 afterwards.
  void UntilMoneyTick();

  static EmployeeManager& Roster() { return GameMetaManager::Employee(); }
  // The management settings of the running game.
  static ManagementSettings& Root() { return GameMetaManager::Settings(); }
  static EmployeeStateController& Machine(EmployeeController* e) { return *e->GetEmployeeStateController(); }
  static EmployeeMovementController& Movement(EmployeeController* e) { return *e->GetEmployeeMovementController(); }
  // The state of the employee's graph with that name.
  static const State* StateNamed(EmployeeController* e, const char* name) { return Machine(e).stateGraph->Find(name); }
  static std::string StateOf(EmployeeController* e) {
    const State* s = Machine(e).currentState;
    return s != nullptr ? s->name() : "";
  }

  // A seed whose first float draw is above (true) or at most (false) `threshold`.
  static std::uint64_t SeedWithFirstDraw(bool above, float threshold);
};

}  // namespace cubiklo::testing
