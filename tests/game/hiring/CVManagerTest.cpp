/*
 * Checks on which days new candidates appear, with days of one second. Each test starts a game
 * with its own countdown settings, records the day number at every arrival event, and compares the
 * list after advancing whole days.
 */
#include <gtest/gtest.h>

#include <vector>

#include "game/core/GameMetaManager.h"
#include "game/core/TimeManager.h"
#include "game/hiring/CVManager.h"
#include "support/GameFixture.h"

namespace cubiklo {
namespace {

class CVManagerTest : public testsupport::GameFixture {
 protected:
  void Start(int first, int min, int max, int size = 3) {
    StartGame({"GameStats.DayDurationInSeconds=1", "GameStats.InitialMoney=100000", "OfficeStats.officeDailyCost=[0]",
               "OfficeStats.officeExpansionMoneyTarget=[100000000]",
               "GameStats.OfficeInitialSize=" + std::to_string(size),
               "EmployeeCVGenerationStats.DaysBeforeFirstCV=" + std::to_string(first),
               "EmployeeCVGenerationStats.MinDaysForNextCV=" + std::to_string(min),
               "EmployeeCVGenerationStats.MaxDaysForNextCV=" + std::to_string(max)});
    AdvanceSeconds(0.6);  // the desks are in place before the first day ends
    arrivals.clear();
    // Recording starts after the list is cleared, so it holds this game's arrivals only. A test
    // may call Start repeatedly, and each call replaces the previous subscription.
    subscription = GameMetaManager::CVs().OnNewCVGenerated.Subscribe([this] { arrivals.push_back(Days()); });
  }
  std::vector<int> arrivals;
  engine::Subscription subscription;
};

TEST_F(CVManagerTest, FirstCandidateArrivesAfterTheFirstCountdown) {
  struct Case {
    int first;
    int day;
  };
  // A countdown of 0 gives the same result as 1: the earliest arrival is on day 1.
  for (const Case c : {Case{3, 3}, Case{1, 1}, Case{0, 1}}) {
    Start(c.first, 2, 2);
    AdvanceDays(c.day + 1);
    ASSERT_FALSE(arrivals.empty()) << c.first;
    EXPECT_EQ(arrivals.front(), c.day) << c.first;
  }
}

TEST_F(CVManagerTest, PendingCandidateBlocksTheNextAndTheWaitStartsAtTheDecision) {
  Start(1, 2, 2);
  AdvanceDays(11);
  EXPECT_EQ(arrivals, std::vector<int>{1}) << "no second candidate while one is pending";
  const int decidedOn = Days();
  GameMetaManager::CVs().RejectPendingCV();
  AdvanceDays(5);
  ASSERT_EQ(arrivals.size(), 2u) << "the new candidate is pending again: no third one";
  // The wait of 2 runs from the rejection, not from the first arrival, so the days spent pending
  // do not shorten it.
  EXPECT_EQ(arrivals[1], decidedOn + 2);
}

TEST_F(CVManagerTest, DaysWithTheOfficeFullDoNotCount) {
  Start(1, 3, 3, 1);  // an office of size 1 has no desk at all
  AdvanceDays(10);
  EXPECT_TRUE(arrivals.empty());
  // The countdown still has its starting value after ten days.
  EXPECT_EQ(GameMetaManager::CVs().DaysForNextCV(), 1);
}

}  // namespace
}  // namespace cubiklo
