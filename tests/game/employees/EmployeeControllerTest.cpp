// The employee's own rules: the money tick, the request draw, holidays, the rage and its
// costs, firing.

#include <gtest/gtest.h>

#include <set>

#include "engine/World.h"
#include "engine/rendering/MeshRenderer.h"
#include "game/core/TimeManager.h"
#include "game/employees/EmployeeController.h"
#include "game/employees/EmployeeFixture.h"
#include "game/office/OfficeDesk.h"
#include "game/office/SetAnimationDesk.h"
#include "game/ui/EmployeeUIController.h"

namespace cubiklo::testing {
namespace {

// An exactly representable step: sixteen frames make exactly one second.
constexpr float kSixteenth = 0.0625f;

// Nothing is added to the fixture; the class only gives these tests their own suite name.
class EmployeeControllerTest : public EmployeeFixture {};

// Sixteen frames of 0.0625 s add up to exactly 1.0, which must not pay yet; the seventeenth brings
// 1.0625 and pays. Event 3 turns 5 into 6, event 9 turns 5 into 4 and 1 into 0, and event 4 leaves
// the amount alone.
TEST_F(EmployeeControllerTest, EarnsOnTheFirstFrameBeyondOneSecondAndQuarterlyEventsShiftTheAmount) {
  struct Case {
    int randomEvent;
    int moneyGenerated;
    int earned;
  };
  for (const Case c : {Case{0, 5, 5}, Case{3, 5, 6}, Case{9, 5, 4}, Case{9, 1, 0}, Case{4, 5, 5}}) {
    SCOPED_TRACE("randomEvent " + std::to_string(c.randomEvent));
    StartQuiet({"EmployeeStats.MoneyGenerated=" + std::to_string(c.moneyGenerated)});
    // Set after StartQuiet, because it changes the settings of the game that is now running.
    Root().randomEvent = c.randomEvent;
    ASSERT_NE(Hire(), nullptr);
    // Ticks are counted through the event and not read off the balance, because the case that
    // earns 0 must still tick. Subscribing after Hire keeps the hiring out of the count.
    int ticks = 0;
    engine::Subscription count = GameMetaManager::Money().OnMoneyChanged.Subscribe([&] { ++ticks; });
    for (int frame = 0; frame < 16; ++frame) world->Tick(kSixteenth);
    EXPECT_EQ(ticks, 0) << "exactly one second is not yet a tick";
    EXPECT_EQ(Money(), 0);
    world->Tick(kSixteenth);
    EXPECT_EQ(ticks, 1);
    EXPECT_EQ(Money(), c.earned);
    // The accumulator restarts at 0: the next tick is another seventeen frames away.
    for (int frame = 0; frame < 16; ++frame) world->Tick(kSixteenth);
    EXPECT_EQ(ticks, 1);
    world->Tick(kSixteenth);
    EXPECT_EQ(ticks, 2);
    EXPECT_EQ(Money(), 2 * c.earned);
  }
}

TEST_F(EmployeeControllerTest, PayRaisesAreDrawnFromMinIncludedToMaxExcluded) {
  struct Case {
    int min;
    int max;
  };
  // The range 10 to 20 gives 10 through 19, and 0 to 1 gives only 0. With 15 and 15 the range is
  // empty, and the minimum itself is expected.
  for (const Case c : {Case{10, 20}, Case{15, 15}, Case{0, 1}}) {
    SCOPED_TRACE(std::to_string(c.min) + ".." + std::to_string(c.max));
    StartQuiet({"EmployeeStats.payRaiseProbability=1.0", "EmployeeStats.MinPayRaise=" + std::to_string(c.min),
                "EmployeeStats.MaxPayRaise=" + std::to_string(c.max)});
    EmployeeController* e = Hire();
    ASSERT_NE(e, nullptr);
    std::set<int> seen;
    // With ten possible values, 400 draws leave practically no chance of missing either end, and
    // the fixed seed makes the outcome repeatable.
    for (int i = 0; i < 400; ++i) {
      e->SetNextRequest();
      ASSERT_EQ(e->NextRequest, RequestType::PayRaise);
      seen.insert(e->RequestValue);
    }
    const int highest = std::max(c.min, c.max - 1);
    EXPECT_EQ(*seen.begin(), c.min);
    EXPECT_EQ(*seen.rbegin(), highest) << "the upper bound is never asked for";
  }
}

TEST_F(EmployeeControllerTest, QuarterlyEventsOverrideThePayRaiseProbability) {
  struct Case {
    int randomEvent;
    const char* tuned;
    double expected;
  };
  // The tuned value lies far from the one an event imposes, so an ignored override shows up at
  // once: event 1 must give 0.8 although 0.0 is tuned. Events 0 and 5 must leave the tuned value
  // in force.
  for (const Case c : {Case{0, "0.0", 0.0}, Case{0, "1.0", 1.0}, Case{1, "0.0", 0.8}, Case{2, "1.0", 0.3},
                       Case{8, "0.0", 0.9}, Case{5, "0.0", 0.0}}) {
    SCOPED_TRACE("randomEvent " + std::to_string(c.randomEvent));
    StartQuiet({std::string("EmployeeStats.payRaiseProbability=") + c.tuned, "EmployeeStats.HolidayTime=4"});
    EmployeeController* e = Hire();
    ASSERT_NE(e, nullptr);
    // The event is read at the time of each draw, so setting it after the hire is enough.
    Root().randomEvent = c.randomEvent;
    constexpr int kDraws = 2000;
    int raises = 0;
    for (int i = 0; i < kDraws; ++i) {
      e->SetNextRequest();
      if (e->NextRequest == RequestType::PayRaise) {
        ++raises;
      } else {
        ASSERT_EQ(e->RequestValue, 4) << "a holiday request asks for HolidayTime days";
      }
    }
    // Over 2000 draws the standard deviation is about 0.01 at a probability of 0.3, so a margin of
    // 0.04 is nearly four deviations wide and still tells the cases apart.
    EXPECT_NEAR(static_cast<double>(raises) / kDraws, c.expected, 0.04);
  }
}

TEST_F(EmployeeControllerTest, AHolidayEndsOnItsLastDayAndShowsTheDeskSignMeanwhile) {
  for (const int days : {1, 3}) {
    SCOPED_TRACE(days);
    StartQuiet({"GameStats.DayDurationInSeconds=2"});
    EmployeeController* e = Hire();
    ASSERT_NE(e, nullptr);
    engine::SceneObject* sign = e->PersonalOfficeDesk()->HolidayDesk()->holidayCartel.Get();
    ASSERT_NE(sign, nullptr);
    std::vector<bool> taken;
    engine::Subscription watch = e->OnHolidayTaked.Subscribe([&](bool away) { taken.push_back(away); });
    // The request is written by hand and accepted directly, which bypasses the draw and the
    // request state and fixes the length of the holiday.
    e->NextRequest = RequestType::Holidays;
    e->RequestValue = days;
    e->OnRequestAnswered(true);
    EXPECT_EQ(e->holidayEnd, days);
    EXPECT_TRUE(sign->activeSelf());
    // For three days this sees holidayEnd at 2 and then at 1; for a single day the loop is skipped
    // and the next boundary already ends the holiday.
    for (int day = 1; day < days; ++day) {
      AdvanceDays(1);
      EXPECT_EQ(e->holidayEnd, days - day);
      EXPECT_TRUE(sign->activeSelf());
    }
    AdvanceDays(1);
    EXPECT_EQ(e->holidayEnd, 0);
    EXPECT_FALSE(sign->activeSelf());
    EXPECT_EQ(taken, (std::vector<bool>{true, false}));
    // Back at work: the employee heads for its desk again.
    AdvanceSeconds(0.5);
    EXPECT_TRUE(Movement(e).TargetIsDesk());
    // Two further boundaries would expose a counter that runs below zero or announces the return
    // again.
    AdvanceDays(2);
    EXPECT_EQ(taken.size(), 2u) << "nothing counts down after the return";
  }
}

TEST_F(EmployeeControllerTest, OnHolidaysTheMachineIsFrozenAndTheEmployeeHiddenAtTheExit) {
  // A day of 60 s keeps the 30 s below inside the first day, so the holiday cannot end during the
  // check.
  StartQuiet({"GameStats.DayDurationInSeconds=60"});
  EmployeeController* e = Hire();
  ASSERT_NE(e, nullptr);
  e->NextRequest = RequestType::Holidays;
  e->RequestValue = 2;
  e->OnRequestAnswered(true);
  // Taken once the holiday has begun; any later change means the state machine is still being
  // updated.
  const float frozenAt = Machine(e).LastActionTime;
  const int money = Money();
  AdvanceSeconds(30.0);
  EXPECT_EQ(Machine(e).LastActionTime, frozenAt);
  EXPECT_EQ(Money(), money) << "no earnings while away";
  EXPECT_FALSE(e->gameObject().Find("model")->GetComponent<engine::MeshRenderer>()->visible);
}

// The rage draw: above 0.6 smashes the computer, otherwise the employee jumps.
class RageTest : public EmployeeFixture {
 protected:
  // Brings a hired employee to the moment right after its release, with the outcome of the rage
  // draw chosen by the caller. It returns null when nobody was hired, so callers must check before
  // going on.
  EmployeeController* HireAndEnrage(bool smash) {
    StartQuiet({"EmployeeStats.MoneyLostFly=40", "EmployeeStats.MoneyLostRage=6", "EmployeeStats.MoneyGenerated=1"});
    EmployeeController* e = Hire();
    if (e == nullptr) return nullptr;
    // Settled at the desk, with the money accumulator just emptied.
    AdvanceSeconds(4.0);
    UntilMoneyTick();
    Machine(e).UpdateState2(StateNamed(e, "leaving"));
    // Seeding comes after the state change and directly before the release, so that the rage
    // decision gets the first value. A draw slipped in between would take that value and could
    // turn a jump into a smash.
    world->random.Seed(SeedWithFirstDraw(smash, 0.6f));
    // Must be read before the release, because a jump is charged inside that call.
    moneyBeforeRage = Money();
    e->ReleaseEmployee();
    return e;
  }
  int moneyBeforeRage = 0;
};

TEST_F(RageTest, ReleasingTwiceChangesNothingAndCostsNothing) {
  for (const bool smash : {false, true}) {
    SCOPED_TRACE(smash ? "smash" : "jump");
    EmployeeController* e = HireAndEnrage(smash);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->IsRaging(), smash);
    // The balance and the target are taken after the first release, so its own price is not held
    // against the second.
    const int money = Money();
    engine::Transform* target = Movement(e).Target();
    e->ReleaseEmployee();
    EXPECT_EQ(Money(), money);
    EXPECT_EQ(e->IsRaging(), smash);
    EXPECT_EQ(Movement(e).Target(), target);
  }
}

TEST_F(RageTest, AJumpCostsItsPriceOnceAndRemovesTheEmployeeThroughItsAnimation) {
  EmployeeController* e = HireAndEnrage(false);
  ASSERT_NE(e, nullptr);
  const int before = moneyBeforeRage;
  EXPECT_EQ(Money(), before - 40);
  EXPECT_FALSE(e->PersonalOfficeDesk()->Filled) << "the desk is free for a new hire";
  int screams = 0;
  int jumped = 0;
  engine::Subscription s1 = Roster().OnRageWindow.Subscribe([&] { ++screams; });
  engine::Subscription s2 = Roster().OnJumped.Subscribe([&](EmployeeController*) { ++jumped; });
  // The handle turns empty when the employee is destroyed, whereas the raw pointer would dangle,
  // so only the handle may be tested from here on.
  engine::Ref<EmployeeController> employee(e);
  ASSERT_TRUE(AdvanceUntil([&] { return !employee; }, 30.0)) << "the jumper never left";
  EXPECT_EQ(screams, 1);
  EXPECT_EQ(jumped, 1);
  EXPECT_EQ(Money(), before - 40) << "nothing more after the jump";
  EXPECT_EQ(Roster().CurrentEmployees(), 0);
  EXPECT_EQ(world->FindObject("employeeUI1", true), nullptr);
}

// The scream bubble comes up a second into the jump; the jumper must stay long enough for it
// to be read before the animation removes them.
TEST_F(RageTest, TheScreamBubbleIsSeenBeforeTheJumperLeaves) {
  EmployeeController* e = HireAndEnrage(false);
  ASSERT_NE(e, nullptr);
  engine::Ref<EmployeeController> employee(e);
  // The bubble belongs to the employee's UI and may go before the employee does, so it gets a
  // handle of its own.
  engine::Ref<engine::SceneObject> ahh(Movement(e).ahh);
  ASSERT_TRUE(ahh) << "the employee's UI has no scream bubble";
  double seen = 0.0;
  // At most 1800 frames of 0.0625 s, or 112.5 s of game time, before the jumper counts as stuck.
  for (int frame = 0; frame < 60 * 30 && employee; ++frame) {
    world->Tick(kSixteenth);
    // Both handles are tested again after the tick, since that tick may have destroyed either
    // object.
    if (employee && ahh && ahh->activeInHierarchy()) seen += kSixteenth;
  }
  EXPECT_FALSE(employee) << "the jumper never left";
  // In steps of 0.0625 s this takes five frames (0.3125 s); four make only 0.25 s.
  EXPECT_GE(seen, 0.3) << "the scream was on screen for " << seen << " s";
}

TEST_F(RageTest, ASmashCostsEverySecondUntilFiredAndNothingAfter) {
  EmployeeController* e = HireAndEnrage(true);
  ASSERT_NE(e, nullptr);
  const int start = Money();
  for (int second = 1; second <= 3; ++second) {
    // Seventeen frames make one charge, as with earnings, and the count fits because the helper
    // left the accumulator at 0. The balance must fall by exactly 6 and not by 5, which shows that
    // a raging employee no longer earns its 1.
    for (int frame = 0; frame < 17; ++frame) world->Tick(kSixteenth);
    EXPECT_EQ(Money(), start - 6 * second);
  }
  Click("employeeUI1/canvas/fire");
  EXPECT_EQ(Roster().CurrentEmployees(), 0) << "a fired employee leaves the roster at once";
  EXPECT_FALSE(e->PersonalOfficeDesk()->Filled);
  // Read after the click, so five more seconds of charges at 6 each would be plain to see.
  const int fired = Money();
  AdvanceSeconds(5.0);
  EXPECT_EQ(Money(), fired);
}

TEST_F(RageTest, WithoutAWindowARageSmashes) {
  // An office of size 2 has no window, so the jump has nowhere to go.
  StartQuiet({"GameStats.OfficeInitialSize=2"});
  EmployeeController* e = Hire();
  ASSERT_NE(e, nullptr);
  AdvanceSeconds(3.0);
  Machine(e).UpdateState2(StateNamed(e, "leaving"));
  world->random.Seed(SeedWithFirstDraw(false, 0.6f));
  e->ReleaseEmployee();
  EXPECT_TRUE(e->IsRaging()) << "the draw said jump, but there is no window";
}

}  // namespace
}  // namespace cubiklo::testing

namespace cubiklo::testing {
namespace {

class EmployeeUiFollowing : public EmployeeFixture {};

// Each frame the head UI is put where its employee stood when the frame began: on the walk
// to the desk, seated, and when the employee was put somewhere else between frames.
TEST_F(EmployeeUiFollowing, TheHeadUiTakesTheEmployeesPlaceEveryFrame) {
  StartQuiet();
  EmployeeController* e = Hire();
  engine::Transform& ui = e->GetEmployeeUIController()->transform();
  // Notes the position before the frame and compares the UI after it, so the UI may lag by one
  // frame but no more. The ASSERT leaves only this lambda, and the loop carries on after a
  // failure.
  const auto step = [&](const char* what, int frame) {
    const engine::Vec3 stood = e->transform().localPosition();
    AdvanceFrames(1);
    ASSERT_EQ(ui.localPosition(), stood) << what << ", frame " << frame;
  };
  for (int frame = 0; frame < 400; ++frame) step("walking, then seated", frame);
  // The shift happens outside a tick, so the next frame must start from the shifted place, and the
  // one after it from wherever the employee's own movement has left it.
  e->transform().SetLocalPosition(e->transform().localPosition() + engine::Vec3{0.5f, 0.0f, 0.0f});
  step("put elsewhere", 0);
  step("put back by its walk", 1);
}

}  // namespace
}  // namespace cubiklo::testing
