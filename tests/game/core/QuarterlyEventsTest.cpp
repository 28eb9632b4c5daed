// The quarterly events are data: the report's marker, its money and every effect while an
// event is in force come from the tuning's table, not from the event's number.

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "game/core/GameMetaManager.h"
#include "game/core/QuarterlyEvents.h"
#include "game/core/TimeManager.h"
#include "game/employees/EmployeeFixture.h"
#include "game/hiring/CVManager.h"
#include "game/hiring/EmployeeCV.h"

namespace cubiklo::testing {
namespace {

TEST(QuarterlyEventsTest, NumbersOutsideTheTableChangeNothing) {
  QuarterlyEvents events;
  // Each event earns its own number, so a lookup that is off by one would return the wrong amount.
  for (int number = 1; number <= QuarterlyEvents::kCount; ++number) events.Edit(number).earningsPerTick = number;
  EXPECT_EQ(events.For(1).earningsPerTick, 1);
  EXPECT_EQ(events.For(QuarterlyEvents::kCount).earningsPerTick, QuarterlyEvents::kCount);
  for (const int number : {0, -1, QuarterlyEvents::kCount + 1}) {
    SCOPED_TRACE(number);
    const QuarterlyEvent& e = events.For(number);
    // The addresses are compared: an unknown number gives the shared neutral event itself, not a
    // copy of it.
    EXPECT_EQ(&e, &QuarterlyEvents::None());
    EXPECT_EQ(e.earningsPerTick, 0);
    EXPECT_FALSE(e.payRaiseProbability.has_value());
    EXPECT_FALSE(e.refusalPenalty.has_value());
    EXPECT_EQ(e.hiringCostFactor, 1.0f);
    EXPECT_EQ(e.moneyOnClose, 0);
    // Reading an unknown number falls back to the neutral event, but editing one throws, so the
    // shared neutral event cannot be changed this way.
    EXPECT_THROW((void)events.Edit(number), std::out_of_range);
  }
}

class QuarterlyEffectsTest : public EmployeeFixture {
 protected:
  // Every event the same, so whichever the report draws has exactly these effects.
  void StartWithEveryEvent(const std::string& effects) {
    // The first candidate is put off to day 92, past the report of day 90, so that its price is
    // worked out with the event already in force.
    std::vector<std::string> overrides = {"GameStats.DayDurationInSeconds=1",
                                          "EmployeeCVGenerationStats.DaysBeforeFirstCV=92"};
    for (int number = 1; number <= QuarterlyEvents::kCount; ++number)
      overrides.push_back("QuarterlyEvents.event" + std::to_string(number) + "={" + effects + "}");
    StartQuiet(overrides);
  }
  engine::SceneObject& Panel() { return *world->FindPath("Canvas/RandomEvent"); }
};

TEST_F(QuarterlyEffectsTest, TheReportAndTheEventInForceFollowTheTable) {
  for (const bool good : {true, false}) {
    SCOPED_TRACE(good ? "good news" : "bad news");
    StartWithEveryEvent(std::string("marker=") + (good ? "\"up\"" : "\"down\"") +
                        ",earningsPerTick=7,payRaiseProbability=0,refusalPenalty=0.05,hiringCostFactor=2,"
                        "moneyOnClose=33");
    ASSERT_TRUE(AdvanceUntil([&] { return Panel().activeSelf(); }, TimeManager::kDaysPerQuarter + 1.0));
    EXPECT_EQ(Panel().Find("bg/up")->activeSelf(), good);
    EXPECT_EQ(Panel().Find("bg/down")->activeSelf(), !good);
    // Lets the panel's pause arrive before the balance is read, so that the difference after the
    // click is the event's money alone.
    AdvanceSeconds(TimeManager::kPauseDelaySeconds);
    const int beforeClose = Money();
    Click("Canvas/RandomEvent/bg/ok");
    EXPECT_EQ(Money() - beforeClose, 33);
    ASSERT_NE(Root().randomEvent, 0);

    EmployeeController* e = Hire();
    ASSERT_NE(e, nullptr);
    const int beforeTick = Money();
    // One employee is on the payroll, so the tick brings that employee's usual money plus the
    // event's 7.
    UntilMoneyTick();
    EXPECT_EQ(Money() - beforeTick, Roster().EmployeeStats().MoneyGenerated + 7);
    // A known starting point: 0.5 less the event's penalty of 0.05 leaves 0.45.
    Machine(e).Happiness = 0.5f;
    Machine(e).DenyRequest();
    EXPECT_NEAR(Machine(e).Happiness, 0.45f, 1e-6f);
    // The next request is drawn by chance, and one draw could miss a raise by luck. With a raise
    // probability of 0, all twenty must be holidays.
    for (int i = 0; i < 20; ++i) {
      e->SetNextRequest();
      EXPECT_EQ(e->NextRequest, RequestType::Holidays);
    }
    ASSERT_TRUE(AdvanceUntil([] { return GameMetaManager::CVs().PendingCV() != nullptr; }, 4.0));
    const EmployeeCV& cv = *GameMetaManager::CVs().PendingCV();
    // The candidate's happiness is not fixed by the test, so the expected price is computed from
    // it; the last argument is the event's hiringCostFactor of 2.
    EXPECT_EQ(cv.MoneyCost(), EmployeeCV::CostFor(cv.Happiness(), Roster().EmployeeStats().moneyFactor, 2.0f));
  }
}

}  // namespace
}  // namespace cubiklo::testing
