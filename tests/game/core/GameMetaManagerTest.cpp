/*
 * Plays whole games through the shared fixture to check how days in debt are counted, when that
 * count loses the game, and what is left of a game once the next is loaded. The events are static
 * and outlast a single game, so the tests that load the scene again drop or move their own
 * subscription first, then look at which handlers still answer.
 */
#include <gtest/gtest.h>

#include "engine/Object.h"
#include "engine/ui/Text.h"
#include "game/core/GameMetaManager.h"
#include "game/core/GameView.h"
#include "game/core/TimeManager.h"
#include "game/scenes/Scenes.h"
#include "support/GameFixture.h"

namespace cubiklo {
namespace {

using testsupport::GameFixture;

class LoseRuleTest : public GameFixture {
 protected:
  // Days last one second and the office costs nothing, so no daily charge disturbs the balance.
  // The loss handler is subscribed after StartGame, because a subscription made during a game ends
  // with that game.
  void StartInDebt(int maxDays, int initialMoney) {
    StartGame({"GameStats.DayDurationInSeconds=1", "GameStats.MaxDaysWithNegativeMoney=" + std::to_string(maxDays),
               "GameStats.InitialMoney=" + std::to_string(initialMoney), "OfficeStats.officeDailyCost=[0]",
               "OfficeStats.officeExpansionMoneyTarget=[1000000]"});
    losses = 0;
    loseSubscription = GameMetaManager::OnLoseGame.Subscribe([this] { ++losses; });
  }
  int losses = 0;
  engine::Subscription loseSubscription;
};

TEST_F(LoseRuleTest, LostAtTheBoundaryAfterMaxDaysInDebt) {
  struct Case {
    int maxDays;
    int lostOnDay;
  };
  // The limit must be exceeded, not just reached: with 3, the first three boundaries raise the
  // count to 1, 2 and 3, and the fourth makes it 4 and loses.
  for (const Case c : {Case{0, 1}, Case{1, 2}, Case{3, 4}}) {
    SCOPED_TRACE(c.maxDays);
    StartInDebt(c.maxDays, -10);
    for (int day = 1; day < c.lostOnDay; ++day) {
      AdvanceDays(1);
      EXPECT_EQ(GameMetaManager::DaysWithNegativeMoney(), day);
      EXPECT_EQ(losses, 0);
    }
    AdvanceDays(1);
    EXPECT_EQ(losses, 1);
    EXPECT_EQ(GameMetaManager::DaysWithNegativeMoney(), c.maxDays + 1);
    AdvanceSeconds(30.0);
    EXPECT_EQ(Days(), c.lostOnDay) << "no day is counted after the loss";
    EXPECT_EQ(losses, 1);
  }
}

TEST_F(LoseRuleTest, ReturningToNonNegativeMoneyResetsTheCount) {
  StartInDebt(3, -10);
  AdvanceDays(1);
  ASSERT_EQ(GameMetaManager::DaysWithNegativeMoney(), 1);
  GameMetaManager::Money().AddMoney(10);  // back to exactly 0 during the day
  // AddMoney clears the count at once, without waiting for the next day boundary.
  EXPECT_EQ(GameMetaManager::DaysWithNegativeMoney(), 0);
  GameMetaManager::Money().RemoveMoney(1);
  EXPECT_EQ(GameMetaManager::DaysWithNegativeMoney(), 0) << "going negative does not count by itself";
  AdvanceDays(1);
  EXPECT_EQ(GameMetaManager::DaysWithNegativeMoney(), 1);
}

TEST_F(LoseRuleTest, ZeroMoneyIsNotADebt) {
  // With a limit of 0 a single counted day would lose the game, so five boundaries without a loss
  // show that a balance of 0 is not counted.
  StartInDebt(0, 0);
  AdvanceDays(5);
  EXPECT_EQ(GameMetaManager::DaysWithNegativeMoney(), 0);
  EXPECT_EQ(losses, 0);
}

TEST_F(LoseRuleTest, TheLosingDayIsShownAlikeAndItsCostIsNoticed) {
  // Lost at the very first boundary: no daily-cost notice has been shown before it.
  StartGame({"GameStats.DayDurationInSeconds=10", "GameStats.MaxDaysWithNegativeMoney=0", "GameStats.InitialMoney=-10",
             "OfficeStats.officeDailyCost=[7]", "OfficeStats.officeExpansionMoneyTarget=[1000000]"});
  const auto text = [this](const char* path) { return world->FindPath(path)->GetComponent<engine::Text>()->text; };
  // Hidden to begin with, or finding it shown after the loss would prove nothing.
  ASSERT_FALSE(world->FindPath("Canvas/dailyTax")->activeSelf());
  AdvanceDays(1);
  ASSERT_TRUE(GameView(*world).Lost());
  EXPECT_EQ(text("Canvas/days/Text"), "1") << "the calendar shows the day the game was lost";
  EXPECT_EQ(text("Canvas/gameOver/bg/Text"), "1");
  EXPECT_EQ(Money(), -10 - 7) << "the losing day's cost is charged";
  EXPECT_TRUE(world->FindPath("Canvas/dailyTax")->activeSelf()) << "and noticed";
  EXPECT_EQ(text("Canvas/dailyTax"), "-7 $");
}

TEST_F(LoseRuleTest, ReloadingTheSceneGivesAFreshRootAndOldObjectsHearNothing) {
  StartInDebt(5, -10);
  AdvanceDays(2);
  // This test's own handler must stay out of the count below: the next game will not have it, and
  // the two numbers would differ by one.
  loseSubscription.Unsubscribe();
  const std::size_t listenersOfOneGame = GameMetaManager::OnLoseGame.SubscriberCount();
  engine::Ref<GameMetaManager> first(GameMetaManager::Instance());
  engine::Ref<TimeManager> firstClock(&GameMetaManager::Time());
  GameMetaManager::Settings().workLevel = 3;
  GameMetaManager::Settings().randomEvent = 7;
  world->LoadScene(kGameSceneName);
  AdvanceFrames(2);
  ASSERT_FALSE(first);
  ASSERT_FALSE(firstClock);
  GameMetaManager* second = GameMetaManager::Instance();
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(GameMetaManager::DaysWithNegativeMoney(), 0);
  EXPECT_EQ(GameMetaManager::Settings().workLevel, 0);
  EXPECT_EQ(GameMetaManager::Settings().randomEvent, 0);
  EXPECT_TRUE(GameMetaManager::Settings().isHoliday);
  EXPECT_EQ(Days(), 0);
  // Every handler of the torn-down game is gone: the new game has exactly as many.
  EXPECT_EQ(GameMetaManager::OnLoseGame.SubscriberCount(), listenersOfOneGame);
}

TEST_F(LoseRuleTest, AHandlerLeftBehindByAnEndedGameNeverRunsInTheNextOne) {
  StartInDebt(0, -10);
  // Somebody of the first game holds on to its subscriptions past the game's end.
  int staleLosses = 0;
  int staleClicks = 0;
  engine::Subscription staleLose = GameMetaManager::OnLoseGame.Subscribe([&] { ++staleLosses; });
  engine::Subscription staleClick = GameMetaManager::OnUIButtonClicked.Subscribe([&] { ++staleClicks; });
  // Kept alive in a local, as the member is assigned again below. Its handler also adds to losses,
  // so a count of exactly 1 shows that it stayed silent in the second game.
  engine::Subscription firstGame = std::move(loseSubscription);
  world->LoadScene(kGameSceneName);
  AdvanceFrames(2);
  EXPECT_FALSE(staleLose.Active());

  losses = 0;
  loseSubscription = GameMetaManager::OnLoseGame.Subscribe([this] { ++losses; });
  GameMetaManager::OnUIButtonClicked.Raise();
  // The new game starts from the same tuning, -10 and a limit of 0, so its first boundary loses it
  // too.
  AdvanceDays(1);
  EXPECT_EQ(losses, 1) << "the second game is lost and heard";
  EXPECT_EQ(staleLosses, 0);
  EXPECT_EQ(staleClicks, 0);

  // Listeners from outside any game (a host) hear every game.
  LoadMainMenu();
  int hostLosses = 0;
  // Subscribed with only the menu loaded; made during the second game, it would have ended with
  // that game.
  engine::Subscription host = GameMetaManager::OnLoseGame.Subscribe([&] { ++hostLosses; });
  world->LoadScene(kGameSceneName);
  AdvanceFrames(2);
  AdvanceDays(1);
  EXPECT_EQ(hostLosses, 1);
}

}  // namespace
}  // namespace cubiklo
