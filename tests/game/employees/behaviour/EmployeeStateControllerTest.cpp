// The behaviour machine: happiness after answers, the timers, the transitions of the
// shipped state graph.

#include <gtest/gtest.h>

#include "game/employees/EmployeeFixture.h"
#include "game/employees/behaviour/EmployeeStateController.h"
#include "game/ui/EmployeeUIController.h"
#include "support/WorldSteps.h"

namespace cubiklo::testing {
namespace {

class MachineTest : public EmployeeFixture {
 protected:
  // One employee, its request timer at exactly `requestSeconds`.
  EmployeeController* StartWithRequestsAfter(float requestSeconds, std::vector<std::string> more = {}) {
    // Using the same text for the minimum and the maximum leaves the random range a single value,
    // so the timer is known exactly: 5.0f becomes "5.000000" in both.
    const std::string t = std::to_string(requestSeconds);
    more.push_back("EmployeeAIStats.minRequestTime=" + t);
    more.push_back("EmployeeAIStats.maxRequestTime=" + t);
    // The expected happiness values in the tables below are worked out from these two amounts, 0.4
    // down for a refusal and 0.3 up for a grant.
    more.push_back("EmployeeAIStats.requestDeniedHappiness=0.4");
    more.push_back("EmployeeAIStats.requestAcceptedHappiness=0.3");
    StartQuiet(more);
    return Hire();
  }
};

TEST_F(MachineTest, ARequestIsRaisedOnTheFirstCheckAtOrAfterItsTimer) {
  EmployeeController* e = StartWithRequestsAfter(5.0f);
  ASSERT_NE(e, nullptr);
  // Adds up the simulated time frame by frame. The small rounding error of such a sum is why the
  // lower bound below gives way by 1e-4. The limit of 20 ends the loop if no request ever comes.
  float unfrozen = 0.0f;
  while (StateOf(e) == "start" && unfrozen < 20.0f) {
    world->Tick(testsupport::kFrame);
    unfrozen += testsupport::kFrame;
  }
  EXPECT_EQ(StateOf(e), "request");
  // Checks come once a second: the first one at or after 5 s is less than a second later.
  EXPECT_GE(unfrozen, 5.0f - 1e-4f);
  EXPECT_LT(unfrozen, 6.0f + testsupport::kFrame);
}

TEST_F(MachineTest, HappinessFollowsEveryAnswerAndTheRefusedLeaveWhenItIsGone) {
  struct Case {
    const char* how;  // "grant", "refuse" or "timeout"
    float happiness;
    float afterAnswer;  // at once
    float settled;      // after the next transition check
    const char* state;
  };
  // A grant adds 0.3 and is capped at 1: 0.9 gives 1.0, not 1.2. A refusal costs 0.4 at once, and
  // each transition check that finds the request not granted costs 0.4 again. A timeout skips the
  // first cost, so 0.3 falls to -0.1 when working again fails and to -0.5 on leaving. There is no
  // floor at zero.
  const Case cases[] = {
      {"grant", 0.9f, 1.0f, 1.0f, "start"},     {"grant", 0.2f, 0.5f, 0.5f, "start"},
      {"refuse", 0.9f, 0.5f, 0.1f, "start"},     // refused twice, still happy enough
      {"refuse", 0.5f, 0.1f, -0.7f, "leaving"},  // 0.1, then -0.3 (work again fails), then -0.7
      {"timeout", 0.5f, 0.5f, 0.1f, "start"},   {"timeout", 0.3f, 0.3f, -0.5f, "leaving"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.how) + " at " + std::to_string(c.happiness));
    // A probability of 1.0 makes the request a pay raise, so the test knows which panel to expect
    // when it answers.
    EmployeeController* e = StartWithRequestsAfter(3.0f, {"EmployeeStats.payRaiseProbability=1.0"});
    ASSERT_NE(e, nullptr);
    Machine(e).Happiness = c.happiness;
    ASSERT_TRUE(AdvanceUntil([&] { return StateOf(e) == "request"; }, 10.0));
    world->Tick(testsupport::kFrame);  // the request shows
    EmployeeUIController* ui = e->GetEmployeeUIController();
    ASSERT_EQ(ui->activeObject(), ui->payRaise.Get());
    // The "timeout" rows match neither branch: nothing is pressed, and the request is left to run
    // out in the wait below.
    if (std::string(c.how) == "grant") {
      ui->AcceptRequest();
    } else if (std::string(c.how) == "refuse") {
      ui->DeclineRequest();
    }
    EXPECT_NEAR(Machine(e).Happiness, c.afterAnswer, 1e-5f);
    ASSERT_TRUE(AdvanceUntil([&] { return StateOf(e) != "request"; }, 5.0));
    world->Tick(testsupport::kFrame);
    EXPECT_NEAR(Machine(e).Happiness, c.settled, 1e-5f);
    EXPECT_EQ(StateOf(e), c.state);
  }
}

TEST_F(MachineTest, QuarterlyEventFiveMakesEveryRefusalCostMore) {
  struct Case {
    int randomEvent;
    float after;
  };
  // Starting from 0.5, a refusal normally costs 0.4 and leaves 0.1, while event 5 makes it cost
  // 0.6 and leaves -0.1. Event 4 shows that the extra cost does not come with just any event.
  for (const Case c : {Case{0, 0.1f}, Case{5, -0.1f}, Case{4, 0.1f}}) {
    SCOPED_TRACE(c.randomEvent);
    EmployeeController* e = StartWithRequestsAfter(1000.0f);
    ASSERT_NE(e, nullptr);
    Root().randomEvent = c.randomEvent;
    Machine(e).Happiness = 0.5f;
    Machine(e).DenyRequest();
    EXPECT_NEAR(Machine(e).Happiness, c.after, 1e-5f);
    EXPECT_TRUE(Machine(e).ForceWork);
  }
}

TEST_F(MachineTest, EnteringTheCurrentStateKeepsTheTimersAndAnotherStateRestartsThem) {
  EmployeeController* e = StartWithRequestsAfter(1000.0f);
  ASSERT_NE(e, nullptr);
  AdvanceSeconds(2.0);
  const float elapsed = Machine(e).LastActionTime;
  // Keeping and resetting the timer could not be told apart if it were still near zero, so the
  // test first makes sure that time has built up.
  ASSERT_GT(elapsed, 1.5f);
  Machine(e).ForceWork = true;
  Machine(e).UpdateState2(Machine(e).currentState);
  EXPECT_EQ(Machine(e).LastActionTime, elapsed);
  EXPECT_TRUE(Machine(e).ForceWork);
  Machine(e).UpdateState2(StateNamed(e, "procrastinate"));
  EXPECT_EQ(Machine(e).LastActionTime, 0.0f);
  EXPECT_FALSE(Machine(e).ForceWork);
}

TEST_F(MachineTest, ProcrastinationHoldsWithProbabilityHappiness) {
  struct Case {
    float happiness;
    bool procrastinates;
  };
  // The values sit at or beyond the ends of the range, where the outcome is certain: at 0 and
  // below it never holds, at 1 and above it always does. No random seed is needed.
  for (const Case c : {Case{0.0f, false}, Case{-0.3f, false}, Case{1.0f, true}, Case{1.4f, true}}) {
    SCOPED_TRACE(c.happiness);
    StartQuiet({"EmployeeAIStats.minProcrastinateTime=1", "EmployeeAIStats.maxProcrastinateTime=1"});
    EmployeeController* e = Hire();
    ASSERT_NE(e, nullptr);
    Machine(e).Happiness = c.happiness;
    int entered = 0;
    engine::Subscription s = Roster().OnProcrastinate.Subscribe([&](EmployeeController*) { ++entered; });
    // With the timer at 1, this is long enough for the check to come round and for further frames
    // to follow, in which the event must not fire a second time.
    AdvanceSeconds(2.5);
    EXPECT_EQ(StateOf(e) == "procrastinate", c.procrastinates);
    EXPECT_EQ(entered, c.procrastinates ? 1 : 0);
  }
}

TEST_F(MachineTest, FrozenEmployeesNeitherActNorAge) {
  EmployeeController* e = StartWithRequestsAfter(2.0f);
  ASSERT_NE(e, nullptr);
  // Freezing comes right after hiring, before any tick of this test, so the action timer can be
  // expected to be exactly zero later.
  e->holidayEnd = 1;
  const int money = Money();
  AdvanceSeconds(5.0);
  EXPECT_EQ(StateOf(e), "start");
  EXPECT_EQ(Machine(e).LastActionTime, 0.0f);
  EXPECT_EQ(Money(), money);
  e->holidayEnd = 0;
  // The frozen time did not count, so the full 2 seconds still have to pass, plus up to one more
  // until the next check. The limit of 4 covers both.
  ASSERT_TRUE(AdvanceUntil([&] { return StateOf(e) == "request"; }, 4.0));
}

}  // namespace
}  // namespace cubiklo::testing
