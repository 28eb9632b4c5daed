/*
 * Tests the office's costs, desks and growth. OfficeLookupTest puts a manager with hand-written
 * lists on a bare generator and only asks it for values; OfficeManagerTest starts a whole game
 * with tuned settings and lets days pass. A day step first looks at the money it begins with,
 * counting a day in debt or expanding when the target is reached, and then charges the daily cost
 * of the size the office has by then.
 */
#include <gtest/gtest.h>

#include "game/core/GameMetaManager.h"
#include "game/office/OfficeDesk.h"
#include "game/office/OfficeGenerator.h"
#include "game/office/OfficeManager.h"
#include "game/scenes/Scenes.h"
#include "support/GameFixture.h"

namespace cubiklo {
namespace {

using testsupport::GameFixture;

// A generator whose templates place nothing but the markers the manager reads.
class OfficeLookupTest : public ::testing::Test {
 protected:
  OfficeManager Make(int size, const OfficeStats& stats) {
    generator = &AddOfficeGenerator(*world.activeScene());
    return OfficeManager(size, *generator, stats);
  }
  engine::World world;
  OfficeGenerator* generator = nullptr;
};

TEST_F(OfficeLookupTest, ExpansionListsAreReadOneSizeAheadAndDailyCostAtTheSize) {
  const OfficeStats stats{{0, 10, 20, 30, 40}, {0, 100, 200, 300, 400}, {1, 2, 3, 4, 5}};
  struct Case {
    int size;
    int cost;
    int target;
    int daily;
  };
  // Size 1 reads cost and target at index 2 (20 and 200) and daily cost at index 1 (2). Size 4
  // would need index 5, past the five entries, so the last ones, 40 and 400, hold.
  const Case cases[] = {{1, 20, 200, 2}, {2, 30, 300, 3}, {3, 40, 400, 4},
                        {4, 40, 400, 5}, {5, 40, 400, 5}, {9, 40, 400, 5}};
  for (const Case& c : cases) {
    OfficeManager office = Make(c.size, stats);
    EXPECT_EQ(office.CurrentSize(), c.size);
    EXPECT_EQ(office.GetExpandCost(), c.cost) << c.size;
    EXPECT_EQ(office.GetExpandTarget(), c.target) << c.size;
    EXPECT_EQ(office.GetDailyCost(), c.daily) << c.size;
  }
}

TEST_F(OfficeLookupTest, SingleEntryListsHoldForEverySize) {
  for (int size : {1, 2, 7}) {
    OfficeManager office = Make(size, OfficeStats{{9}, {99}, {7}});
    EXPECT_EQ(office.GetExpandCost(), 9);
    EXPECT_EQ(office.GetExpandTarget(), 99);
    EXPECT_EQ(office.GetDailyCost(), 7);
  }
}

TEST_F(OfficeLookupTest, EmptyOfficeHasNoIdleSpotOrWindowToHandOut) {
  OfficeManager office = Make(1, OfficeStats{});
  // Callers have to expect null while nothing has been placed.
  EXPECT_EQ(office.GetRandomIdle(), nullptr);
  EXPECT_EQ(office.GetRandomWindow(), nullptr);
  EXPECT_EQ(office.DoorPoint(), nullptr);
}

class OfficeManagerTest : public GameFixture {};

TEST_F(OfficeManagerTest, ExpansionAlwaysGoesAheadAndHandlersSeeTheNewSize) {
  // The game starts at size 3, so the first expansion costs entry 4, 500, and the next entry 5,
  // 800. The target of 900 is far above the 10 held: TryExpand does not ask for it.
  StartGame({"GameStats.InitialMoney=10", "OfficeStats.officeExpansionPrices=[0,0,0,0,500,800]",
             "OfficeStats.officeExpansionMoneyTarget=[0,0,0,0,900,1200]"});
  OfficeManager& office = GameMetaManager::Office();
  int seenSize = 0;
  int seenCost = 0;
  auto s = office.OnExpansion.Subscribe([&] {
    seenSize = office.CurrentSize();
    seenCost = office.PreviousExpandCost();
  });
  EXPECT_EQ(office.PreviousExpandCost(), 0);
  EXPECT_TRUE(office.TryExpand());
  EXPECT_EQ(Money(), 10 - 500) << "money may go negative through an expansion";
  EXPECT_EQ(seenSize, 4);
  EXPECT_EQ(seenCost, 500);
  EXPECT_EQ(office.GetExpandCost(), 800);
}

TEST_F(OfficeManagerTest, DesksAreHandedOutOldestFirstAndNeverTwice) {
  StartGame();
  AdvanceSeconds(2.0);
  OfficeManager& office = GameMetaManager::Office();
  const auto& desks = office.DeskList();
  ASSERT_EQ(desks.size(), 4u);
  desks[0]->Filled = true;
  desks[2]->Filled = true;
  // GetEmptyDesk marks the desk as filled itself, so the next call moves on to desk 3.
  EXPECT_EQ(office.GetEmptyDesk(), desks[1]);
  EXPECT_TRUE(desks[1]->Filled);
  EXPECT_EQ(office.GetEmptyDesk(), desks[3]);
  EXPECT_EQ(office.GetEmptyDesk(), nullptr) << "all desks reserved";
  EXPECT_EQ(office.GetEmptyDeskCount(), 4) << "reservations are not employees";
}

TEST_F(OfficeManagerTest, DayStepExpandsAtTheTargetThenChargesTheNewDailyCost) {
  // 1000 meets the target of entry 4, so 300 is paid and the office becomes size 4; the daily cost
  // is then entry 4, 25, and not the 10 of size 3. The next day 675 is below the target and only
  // 25 goes.
  StartGame({"GameStats.DayDurationInSeconds=1", "GameStats.InitialMoney=1000",
             "OfficeStats.officeExpansionPrices=[0,0,0,0,300]", "OfficeStats.officeExpansionMoneyTarget=[0,0,0,0,1000]",
             "OfficeStats.officeDailyCost=[0,0,0,10,25]"});
  int expansions = 0;
  auto s = GameMetaManager::Office().OnExpansion.Subscribe([&] { ++expansions; });
  AdvanceDays(1);
  EXPECT_EQ(expansions, 1) << "money equal to the target expands";
  EXPECT_EQ(GameMetaManager::Office().CurrentSize(), 4);
  EXPECT_EQ(Money(), 1000 - 300 - 25);
  AdvanceDays(1);
  EXPECT_EQ(Money(), 1000 - 300 - 25 - 25);
}

TEST_F(OfficeManagerTest, NoExpansionOnADayThatBeginsInDebt) {
  StartGame({"GameStats.DayDurationInSeconds=1", "GameStats.InitialMoney=-1",
             "OfficeStats.officeExpansionMoneyTarget=[0]", "OfficeStats.officeDailyCost=[4]"});
  // -1 is below even a target of 0, so only the daily 4 is taken.
  AdvanceDays(1);
  EXPECT_EQ(GameMetaManager::Office().CurrentSize(), 3);
  EXPECT_EQ(Money(), -5);
}

TEST_F(OfficeManagerTest, DailyCostThatCausesDebtIsCountedFromTheNextDay) {
  StartGame({"GameStats.DayDurationInSeconds=1", "GameStats.InitialMoney=5", "OfficeStats.officeDailyCost=[10]",
             "OfficeStats.officeExpansionMoneyTarget=[100000]"});
  AdvanceDays(1);
  EXPECT_EQ(Money(), -5);
  // The debt is counted before the charge: this day began with 5.
  EXPECT_EQ(GameMetaManager::DaysWithNegativeMoney(), 0);
  AdvanceDays(1);
  EXPECT_EQ(GameMetaManager::DaysWithNegativeMoney(), 1);
}

}  // namespace
}  // namespace cubiklo
