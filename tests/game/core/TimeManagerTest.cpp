/*
 * Plays whole games in a simulated world to check that elapsed time turns into days, and that the
 * quarterly event panel opens, pauses the game and applies its event when closed. The panel tests
 * reach the boundary through RunToQuarter, whose seed settles which event comes up, and then step
 * time in fractions of a second, because the pause follows the panel with a delay. The last test
 * puts the loss of the game on that same boundary.
 */
#include <gtest/gtest.h>

#include <set>

#include "engine/SceneObject.h"
#include "engine/ui/Text.h"
#include "game/core/GameMetaManager.h"
#include "game/core/PauseRequests.h"
#include "game/core/TimeManager.h"
#include "game/localization/languages.h"
#include "support/GameFixture.h"

namespace cubiklo {
namespace {

using testsupport::GameFixture;

constexpr const char* kPanel = "Canvas/RandomEvent";
// Lies below kPanel, so a renamed panel changes both paths.
constexpr const char* kClose = "Canvas/RandomEvent/bg/ok";

class TimeManagerTest : public GameFixture {
 protected:
  TimeManager& Clock() { return GameMetaManager::Time(); }
  engine::SceneObject& Panel() { return *world->FindPath(kPanel); }
  void RunToQuarter(std::uint64_t seed) {
    // With no daily cost and no employees, the 1000 stays untouched until an event changes it.
    StartGame({"GameStats.DayDurationInSeconds=1", "GameStats.InitialMoney=1000", "OfficeStats.officeDailyCost=[0]",
               "OfficeStats.officeExpansionMoneyTarget=[1000000]"},
              seed);
    AdvanceDays(TimeManager::kDaysPerQuarter);
  }
};

TEST_F(TimeManagerTest, ADayPassesEveryDayLengthOfUnpausedGameTime) {
  StartGame({"GameStats.DayDurationInSeconds=10"});
  int dayEvents = 0;
  auto s = Clock().OnDayPassed.Subscribe([&] { ++dayEvents; });
  // 9.9 s is just short of the ten-second day; the next 0.1 s completes it.
  AdvanceSeconds(9.9);
  EXPECT_EQ(Days(), 0);
  AdvanceSeconds(0.1);
  EXPECT_EQ(Days(), 1);
  world->timeControl.Hold(pause::kPauseButton);
  AdvanceFrames(6000);
  EXPECT_EQ(Days(), 1) << "paused time does not count";
  world->timeControl.Release(pause::kPauseButton);
  AdvanceSeconds(10.0);
  EXPECT_EQ(Days(), 2);
  EXPECT_EQ(dayEvents, 2);
}

TEST_F(TimeManagerTest, QuarterlyPanelOpensOnDay90AndPausesAfterADelay) {
  RunToQuarter(3);
  ASSERT_TRUE(Panel().activeSelf());
  const int index = Clock().index();
  ASSERT_GE(index, 1);
  ASSERT_LE(index, 9);
  const bool up = Panel().Find("bg/up")->activeSelf();
  const bool down = Panel().Find("bg/down")->activeSelf();
  EXPECT_NE(up, down) << "exactly one marker";
  // Events 1, 3, 6, 7 and 8 show the up marker; 2, 4, 5 and 9 show the down marker.
  EXPECT_EQ(up, std::set<int>({1, 3, 6, 7, 8}).contains(index));
  const auto* label = Panel().Find("bg/bg2/Text")->GetComponent<engine::Text>();
  EXPECT_EQ(label->text, languages::getText(languages::currentLanguage, "event" + std::to_string(index)));
  EXPECT_EQ(world->time.timeScale, 1.0f);
  // 0.6 s is past the delay but shorter than a one-second day, so the count must still be 90
  // afterwards.
  AdvanceSeconds(0.6);
  EXPECT_EQ(world->time.timeScale, 0.0f);
  AdvanceFrames(600);
  EXPECT_EQ(Days(), 90) << "the game stands still while the panel is open";
}

TEST_F(TimeManagerTest, ClosingPutsTheEventInForceWithItsMoney) {
  std::set<int> seen;
  // Wants both events that move money and at least one that does not, and gives up after seed 199.
  for (std::uint64_t seed = 1; seed < 200 && !(seen.contains(4) && seen.contains(6) && seen.size() >= 3); ++seed) {
    RunToQuarter(seed);
    const int index = Clock().index();
    if (seen.contains(index)) continue;
    seen.insert(index);
    SCOPED_TRACE(index);
    AdvanceSeconds(0.6);
    // Read while the game is paused, so the difference is the work of the click alone: 1000
    // becomes 1200 for event 6 and 800 for event 4.
    const int before = Money();
    Click(kClose);
    EXPECT_FALSE(Panel().activeSelf());
    EXPECT_FALSE(Panel().Find("bg/up")->activeSelf());
    EXPECT_FALSE(Panel().Find("bg/down")->activeSelf());
    EXPECT_EQ(world->time.timeScale, 1.0f);
    EXPECT_EQ(GameMetaManager::Settings().randomEvent, index);
    const int expected = index == 6 ? 200 : index == 4 ? -200 : 0;
    EXPECT_EQ(Money() - before, expected);
  }
  EXPECT_TRUE(seen.contains(4) && seen.contains(6));
}

TEST_F(TimeManagerTest, ClosingBeforeThePauseCancelsIt) {
  RunToQuarter(5);
  AdvanceSeconds(0.3);
  Click(kClose);
  // Long enough for a pause still pending from the opening to show itself.
  AdvanceSeconds(2.0);
  EXPECT_EQ(world->time.timeScale, 1.0f) << "no pause may freeze a game with no panel open";
}

TEST_F(TimeManagerTest, NoQuarterlyPanelOverTheGameOverScreen) {
  // Money is below zero from the start: with 89 allowed days the 90th boundary loses.
  StartGame({"GameStats.DayDurationInSeconds=1", "GameStats.InitialMoney=-1", "GameStats.MaxDaysWithNegativeMoney=89",
             "OfficeStats.officeDailyCost=[0]"});
  int losses = 0;
  auto s = GameMetaManager::OnLoseGame.Subscribe([&] { ++losses; });
  AdvanceDays(90);
  ASSERT_EQ(losses, 1);
  EXPECT_EQ(Days(), 90);
  EXPECT_FALSE(Panel().activeSelf());
  AdvanceSeconds(1.0);
  EXPECT_EQ(world->time.timeScale, 1.0f);
}

}  // namespace
}  // namespace cubiklo
