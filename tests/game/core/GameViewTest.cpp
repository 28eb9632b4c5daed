/*
 * Compares what a GameView reports with the state of the world it was built on. A running game
 * must show the same values as its managers, a world with only the menu must show neutral ones,
 * and two worlds alive at once must not mix. The managers are reached through static calls but a
 * view through its world, which is why the last test needs a second world.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/World.h"
#include "game/core/GameMetaManager.h"
#include "game/core/GameView.h"
#include "game/core/TimeManager.h"
#include "game/scenes/Scenes.h"
#include "support/GameFixture.h"

namespace cubiklo {
namespace {

class GameViewTest : public testsupport::GameFixture {};

TEST_F(GameViewTest, ShowsTheRunningGameAsItsManagersKeepIt) {
  StartGame({"GameStats.DayDurationInSeconds=1", "GameStats.InitialMoney=500", "GameStats.OfficeInitialSize=5",
             "OfficeStats.officeDailyCost=[3]", "OfficeStats.officeExpansionMoneyTarget=[1000000]"});
  AdvanceSeconds(6.0);  // the office assembles
  for (int i = 0; i < 3; ++i) ASSERT_TRUE(GameMetaManager::Employee().TryCreateNewEmployee(10, 0.7f));
  AdvanceDays(2);
  // Set by hand, as two days are too few for a quarterly report to have drawn an event.
  GameMetaManager::Settings().randomEvent = 8;

  const GameView view(*world);
  ASSERT_TRUE(view.Running());
  EXPECT_FALSE(view.Lost());
  EXPECT_EQ(view.Day(), GameMetaManager::Time().DaysPassed());
  EXPECT_EQ(view.Money(), GameMetaManager::Money().CurrentMoney());
  EXPECT_EQ(view.OfficeSize(), 5);
  EXPECT_EQ(view.QuarterlyEvent(), 8);
  ASSERT_EQ(view.EmployeeCount(), 3);
  const std::vector<EmployeeState> employees = view.Employees();
  ASSERT_EQ(employees.size(), 3u);
  for (std::size_t i = 0; i < employees.size(); ++i) {
    // Numbers start at 1 and follow the list, so index 0 is employee 1 and index 2 is employee 3.
    EXPECT_EQ(employees[i].number, static_cast<int>(i) + 1);
    EXPECT_FALSE(employees[i].state.empty());
    EXPECT_GT(employees[i].happiness, 0.0f);
    EXPECT_FALSE(employees[i].raging);
  }
  const EmployeeCV* cv = GameMetaManager::CVs().PendingCV();
  ASSERT_NE(cv, nullptr) << "a candidate comes after the first day";
  ASSERT_TRUE(view.PendingCandidate().has_value());
  EXPECT_EQ(view.PendingCandidate()->name, cv->Name());
  EXPECT_EQ(view.PendingCandidate()->moneyCost, cv->MoneyCost());
  EXPECT_TRUE(view.Panels().candidate);
  EXPECT_EQ(view.Unlocked(), Unlocks{});
}

TEST_F(GameViewTest, TheMenuHasNoGame) {
  // A game runs first, so the zeros below show that nothing of it is left on the menu.
  StartGame();
  LoadMainMenu();
  const GameView view(*world);
  EXPECT_FALSE(view.Running());
  EXPECT_EQ(view.Day(), 0);
  EXPECT_EQ(view.Money(), 0);
  EXPECT_EQ(view.EmployeeCount(), 0);
  EXPECT_TRUE(view.Employees().empty());
  EXPECT_FALSE(view.PendingCandidate().has_value());
  EXPECT_EQ(view.Panels(), OpenPanels{});
  EXPECT_EQ(view.TimeScale(), 1.0f);
}

TEST_F(GameViewTest, EachWorldIsSeenThroughItsOwnSession) {
  StartGame({"GameStats.InitialMoney=111"});
  engine::World other;
  RegisterScenes(other, std::make_shared<const Tuning>(testsupport::TuningWith({"GameStats.InitialMoney=222"})));
  other.LoadSceneNow(kGameSceneIndex);
  other.Tick(testsupport::kFrame);
  // Held in the second world only. This world was also loaded last, so state shared between worlds
  // would make the first view report 222 or a pause.
  other.timeControl.Hold("test");
  EXPECT_EQ(GameView(*world).Money(), 111);
  EXPECT_EQ(GameView(other).Money(), 222);
  EXPECT_FALSE(GameView(*world).Paused());
  EXPECT_TRUE(GameView(other).Paused());
  EXPECT_EQ(GameView(other).PauseRequests(), std::vector<std::string>{"test"});
}

}  // namespace
}  // namespace cubiklo
