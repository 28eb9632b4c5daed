/*
 * Tests the rule checker from both sides: a game played normally must give an empty list, and a
 * game with one thing set wrong must give exactly that rule's sentence. Whole lists are compared,
 * so an extra complaint fails a test just as a missing one does.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "game/core/GameMetaManager.h"
#include "game/core/InvariantChecker.h"
#include "game/core/PauseRequests.h"
#include "game/employees/EmployeeManager.h"
#include "game/office/OfficeDesk.h"
#include "game/office/OfficeManager.h"
#include "support/GameFixture.h"

namespace cubiklo {
namespace {

class InvariantCheckerTest : public testsupport::GameFixture {
 protected:
  void StartBusyGame() {
    StartGame({"GameStats.InitialMoney=100000", "GameStats.OfficeInitialSize=5"});
    AdvanceSeconds(6.0);  // the office assembles
    for (int i = 0; i < 6; ++i) ASSERT_TRUE(GameMetaManager::Employee().TryCreateNewEmployee(10, 0.8f));
  }
  [[nodiscard]] std::vector<std::string> Broken() const { return InvariantChecker::Check(*world); }
};

TEST_F(InvariantCheckerTest, AGameBeingPlayedBreaksNothing) {
  StartBusyGame();
  for (int day = 0; day < 8; ++day) {
    AdvanceDays(1);
    EXPECT_EQ(Broken(), std::vector<std::string>{}) << "day " << Days();
  }
}

// One way to break a running game. The rule text must match the checker's sentence word for word,
// and act must break that rule alone.
struct Sabotage {
  const char* rule;
  std::function<void(engine::World&)> act;
};

TEST_F(InvariantCheckerTest, EachBrokenRuleIsNamed) {
  const Sabotage cases[] = {
      {"a reserved desk belongs to nobody on the payroll",
       [](engine::World&) {
         // Marks an empty desk as taken without hiring anyone for it. The assertion guards the
         // dereference, since find_if returns end when every desk is filled.
         const auto& desks = GameMetaManager::Office().DeskList();
         const auto free = std::find_if(desks.begin(), desks.end(), [](const OfficeDesk* d) { return !d->Filled; });
         ASSERT_NE(free, desks.end());
         (*free)->Filled = true;
       }},
      {"the quarterly panel's pause holds with the panel closed",
       [](engine::World& w) { w.timeControl.Hold(pause::kQuarterlyPanel); }},
      {"the instructions panel's pause holds with the panel closed",
       [](engine::World& w) { w.timeControl.Hold(pause::kInstructionsPanel); }},
  };
  for (const Sabotage& c : cases) {
    // A new game for each case, or the damage done by the one before would still be reported.
    StartBusyGame();
    AdvanceSeconds(3.0);
    ASSERT_EQ(Broken(), std::vector<std::string>{}) << c.rule;
    c.act(*world);
    EXPECT_EQ(Broken(), std::vector<std::string>{c.rule});
  }
}

TEST_F(InvariantCheckerTest, APauseHeldByAnOpenPanelOrTheButtonIsNoBreak) {
  StartBusyGame();
  engine::SceneObject* instructions = world->FindPath("Canvas/instructions");
  ASSERT_NE(instructions, nullptr);
  instructions->SetActive(true);
  world->timeControl.Hold(pause::kInstructionsPanel);
  world->timeControl.Hold(pause::kPauseButton);
  EXPECT_EQ(Broken(), std::vector<std::string>{});
  // Both pauses are still held, but only the instructions' one is reported: the pause button's
  // needs no open panel.
  instructions->SetActive(false);
  EXPECT_EQ(Broken(), std::vector<std::string>{"the instructions panel's pause holds with the panel closed"});
}

}  // namespace
}  // namespace cubiklo
