// The roster: hiring, a full office, firing, the game-over walk, the generator, the hooks.

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "engine/rendering/MeshRenderer.h"
#include "game/employees/EmployeeFixture.h"
#include "game/employees/EmployeeGenerator.h"
#include "game/employees/EmployeeManager.h"
#include "game/office/IdlePoint.h"
#include "game/office/OfficeDesk.h"
#include "game/office/WindowPoint.h"
#include "game/scenes/EmployeeTemplates.h"
#include "game/ui/EmployeeCanvas2.h"
#include "game/ui/EmployeeUIController.h"
#include "support/WorldSteps.h"

namespace cubiklo::testing {
namespace {

class RosterTest : public EmployeeFixture {};

TEST_F(RosterTest, HiringChargesEvenIntoDebtAndGivesTheOldestFreeDesk) {
  // The quiet game starts with no money, so any price is already a debt: a cost of 7 must give -7
  // and not a refusal.
  StartQuiet();
  // Remembered before the hire, to compare with the desk that is handed out.
  OfficeDesk* oldest = GameMetaManager::Office().DeskList().front();
  int created = 0;
  EmployeeController* hired = nullptr;
  OfficeDesk* hiredAt = nullptr;
  engine::Subscription s1 = Roster().OnEmployeeCreated.Subscribe([&] { ++created; });
  // Starts at a value no hire here pays, so a hook that is never raised cannot pass the check for
  // 7.
  int cost = -1;
  engine::Subscription s2 = Roster().OnHired.Subscribe([&](EmployeeController* e, OfficeDesk* d, int paid) {
    hired = e;
    hiredAt = d;
    cost = paid;
  });
  ASSERT_EQ(Money(), 0);
  EXPECT_TRUE(Roster().TryCreateNewEmployee(7, 0.6f));
  EXPECT_EQ(Money(), -7);
  EXPECT_EQ(cost, 7);
  ASSERT_EQ(Roster().CurrentEmployees(), 1);
  EmployeeController* e = Roster().EmployeeList().front();
  EXPECT_EQ(created, 1);
  EXPECT_EQ(hired, e);
  EXPECT_EQ(hiredAt, oldest);
  EXPECT_EQ(e->PersonalOfficeDesk(), oldest);
  EXPECT_TRUE(oldest->Filled);
  EXPECT_FLOAT_EQ(Machine(e).Happiness, 0.6f) << "the candidate's happiness, not a random one";
  EXPECT_EQ(GameMetaManager::EmployeeCount(), 1);
  EXPECT_EQ(e->Number(), 1);
}

TEST_F(RosterTest, AFullOfficeRefusesAndChargesNothing) {
  StartQuiet();
  const std::size_t desks = GameMetaManager::Office().DeskList().size();
  // Fills each desk at a price of 1, so the refused hire that follows would show in the balance if
  // it were charged.
  for (std::size_t i = 0; i < desks; ++i) ASSERT_TRUE(Roster().TryCreateNewEmployee(1, 0.8f));
  const int money = Money();
  EXPECT_FALSE(Roster().TryCreateNewEmployee(1, 0.8f));
  EXPECT_EQ(Money(), money);
  EXPECT_EQ(Roster().CurrentEmployees(), static_cast<int>(desks));
  std::set<OfficeDesk*> seats;
  std::vector<int> numbers;
  for (EmployeeController* e : Roster().EmployeeList()) {
    seats.insert(e->PersonalOfficeDesk());
    numbers.push_back(e->Number());
  }
  // A set drops duplicates, so it reaches the number of desks only if no two employees share one.
  EXPECT_EQ(seats.size(), desks) << "one desk each";
  // The list keeps the order of hiring, and numbers run from 1 without gaps; the refused attempt
  // must not have used one up.
  for (std::size_t i = 0; i < numbers.size(); ++i) EXPECT_EQ(numbers[i], static_cast<int>(i) + 1);
}

TEST_F(RosterTest, AReservedDeskThatNobodyFreedStopsAHireWithoutCharge) {
  StartQuiet();
  // Marks the desks as taken without hiring anybody. The roster is empty, so a check that only
  // compared employees with desks would let the hire through and charge 5.
  for (OfficeDesk* desk : GameMetaManager::Office().DeskList()) desk->Filled = true;
  EXPECT_FALSE(Roster().TryCreateNewEmployee(5, 0.8f));
  EXPECT_EQ(Money(), 0);
  EXPECT_EQ(Roster().CurrentEmployees(), 0);
}

TEST_F(RosterTest, AFiredEmployeeLeavesTheListAtOnceAndTheBuildingLater) {
  StartQuiet();
  EmployeeController* e = Hire();
  ASSERT_NE(e, nullptr);
  AdvanceSeconds(3.0);
  OfficeDesk* desk = e->PersonalOfficeDesk();
  int fired = 0;
  engine::Subscription s = Roster().OnFired.Subscribe([&] { ++fired; });
  e->OnFired();
  // The second call must be ignored: one event, and no second removal from the roster.
  e->OnFired();
  EXPECT_EQ(fired, 1);
  EXPECT_EQ(Roster().CurrentEmployees(), 0);
  EXPECT_FALSE(desk->Filled);
  // From here the employee is followed by handle, since it is destroyed at the end of its walk.
  // The order under test is roster and desk at once, the UI by the next frame, and the body last.
  engine::Ref<EmployeeController> employee(e);
  world->Tick(testsupport::kFrame);
  ASSERT_TRUE(employee) << "still walking out";
  EXPECT_EQ(world->FindObject("employeeUI1", true), nullptr) << "its UI went at once";
  EXPECT_TRUE(AdvanceUntil([&] { return !employee; }, 20.0));
  // The freed desk is handed out again.
  EmployeeController* next = Hire();
  ASSERT_NE(next, nullptr);
  // The freed desk is the oldest free one again, so the next hire must get it ahead of the desks
  // that were never used.
  EXPECT_EQ(next->PersonalOfficeDesk(), desk);
}

TEST_F(RosterTest, AtGameOverEverybodyFreezesAndOnlyThoseAtTheirDesksHeadForAWindow) {
  // Days of 1000 s keep a boundary from shortening the five-day holiday while the test runs.
  StartQuiet({"GameStats.OfficeInitialSize=5", "GameStats.DayDurationInSeconds=1000"});
  EmployeeController* working = Hire();
  EmployeeController* idling = Hire();
  EmployeeController* away = Hire();
  ASSERT_TRUE(working && idling && away);
  // Time for all three to reach their desks before two of them are sent into other situations.
  AdvanceSeconds(4.0);
  Machine(idling).UpdateState2(StateNamed(idling, "procrastinate"));
  away->NextRequest = RequestType::Holidays;
  away->RequestValue = 5;
  away->OnRequestAnswered(true);
  AdvanceSeconds(0.5);
  // Both targets are noted before the loss, because the point is that the loss does not redirect
  // these two.
  engine::Transform* idleSpot = Movement(idling).Target();
  engine::Transform* exit = Movement(away).Target();
  // Makes sure the holiday really has the employee heading for the exit; otherwise the comparison
  // after the loss would prove little.
  ASSERT_EQ(exit, &world->FindObject("out")->transform);
  std::vector<WindowPoint*> opened;
  engine::Subscription s = Roster().OnEmployeeWindow.Subscribe([&](WindowPoint* w) { opened.push_back(w); });

  GameMetaManager::OnLoseGame.Raise();

  // A holidayEnd other than 0 is what keeps an employee frozen. The one on holiday already had 5,
  // so the check mainly concerns the other two.
  for (EmployeeController* e : {working, idling, away}) EXPECT_NE(e->holidayEnd, 0);
  EXPECT_EQ(opened.size(), 1u);
  EXPECT_EQ(Movement(working).windowPoint(), opened.front());
  EXPECT_EQ(Movement(idling).Target(), idleSpot);
  EXPECT_EQ(Movement(away).Target(), exit);
  // The one at its desk jumps and is gone; the other two stay, frozen.
  engine::Ref<EmployeeController> jumper(working);
  EXPECT_TRUE(AdvanceUntil([&] { return !jumper; }, 20.0));
  EXPECT_EQ(Roster().CurrentEmployees(), 2);
}

// Swaps the generator's templates for known ones and hires four times from each set. One template
// must give one model throughout; three may give up to three, and which ones come up is left to
// chance.
TEST_F(RosterTest, EveryHireClonesARandomTemplateAtTheDoor) {
  StartQuiet({"GameStats.OfficeInitialSize=5"});
  auto* generator = world->FindObject("EmployeeGenerator")->GetComponent<EmployeeGenerator>();
  const cubiklo::Tuning tuning = testsupport::TuningWith();
  // One graph serves all the templates built below.
  const auto graph = EmployeeStateGraph::Build(tuning.stateGraph);
  const engine::Vec3 door = GameMetaManager::Office().DoorPoint()->position();
  struct Case {
    std::vector<const char*> models;
  };
  for (const Case& c : {Case{{"employee_c"}}, Case{{"employee_a", "employee_b", "employee_c"}}}) {
    generator->employees.clear();
    for (const char* model : c.models)
      generator->employees.push_back(templates::Employee(model, graph, tuning.employeeAIStats));
    std::set<std::string> seen;
    for (int i = 0; i < 4; ++i) {
      EmployeeController* e = Hire();
      ASSERT_NE(e, nullptr);
      // Checked before any frame runs, because the first tick may already move the employee away
      // from the door.
      EXPECT_LT(engine::Vec3::Distance(e->transform().position(), door), 1e-4f);
      seen.insert(e->gameObject().Find("model")->GetComponent<engine::MeshRenderer>()->model);
    }
    EXPECT_LE(seen.size(), c.models.size());
    if (c.models.size() == 1) {
      EXPECT_EQ(*seen.begin(), c.models.front());
    }
  }
  generator->employees.clear();
  EXPECT_FALSE(Roster().TryCreateNewEmployee(3, 0.8f)) << "no template, no hire";
  // The earlier hires cost nothing and no time has passed, so a balance other than 0 could only
  // come from the refused hire at 3.
  EXPECT_EQ(Money(), 0);
}

TEST_F(RosterTest, ReleasingIsHarmlessForStrangersAndTwice) {
  StartQuiet();
  EmployeeController* a = Hire();
  EmployeeController* b = Hire();
  ASSERT_TRUE(a && b);
  Roster().ReleaseEmployee(a);
  // The second release and the null must both leave the list alone; the check on b shows that no
  // neighbour was removed in their place.
  Roster().ReleaseEmployee(a);
  Roster().ReleaseEmployee(nullptr);
  ASSERT_EQ(Roster().CurrentEmployees(), 1);
  EXPECT_EQ(Roster().EmployeeList().front(), b);
}

TEST_F(RosterTest, AnEmployeeDestroyedByOtherMeansLeavesTheListWithItsUIs) {
  StartQuiet({"GameStats.OfficeInitialSize=5"});
  EmployeeController* e = Hire();
  ASSERT_NE(e, nullptr);
  // Goes around the roster completely, so the roster has to notice the loss by itself.
  world->Destroy(e->gameObject());
  world->Tick(testsupport::kFrame);
  EXPECT_EQ(Roster().CurrentEmployees(), 0);
  // The roster is checked after one frame, but the head UI and the bubble get a second one to
  // disappear.
  world->Tick(testsupport::kFrame);
  EXPECT_EQ(world->FindObject("employeeUI1", true), nullptr);
  EXPECT_EQ(world->FindObject("bubble1", true), nullptr);
}

// Leads one employee through each kind of event and compares the complete log, so a missing,
// doubled or misplaced report fails. A pay raise probability of 0 and a HolidayTime of 1 make each
// request a one-day holiday, logged as type 1 with value 1.
TEST_F(RosterTest, ObservationHooksReportEachEmployeeEventOnce) {
  StartQuiet({"GameStats.DayDurationInSeconds=20", "EmployeeStats.payRaiseProbability=0.0",
              "EmployeeStats.HolidayTime=1", "EmployeeAIStats.requestDeniedHappiness=0.1"});
  std::vector<std::string> log;
  const auto who = [](EmployeeController* e) { return std::to_string(e->Number()); };
  std::vector<engine::Subscription> hooks;
  hooks.push_back(Roster().OnRequestDrawn.Subscribe([&](EmployeeController* e, int type, int value) {
    log.push_back("drawn " + who(e) + " " + std::to_string(type) + " " + std::to_string(value));
  }));
  // The last argument tells how the answer came about: 0 for the player's buttons here, while the
  // office test below counts 2 as a timeout.
  hooks.push_back(Roster().OnRequestAnswered.Subscribe([&](EmployeeController* e, bool accepted, int by) {
    log.push_back("answered " + who(e) + " " + (accepted ? "yes" : "no") + " " + std::to_string(by));
  }));
  hooks.push_back(Roster().OnHolidayStarted.Subscribe(
      [&](EmployeeController* e, int days) { log.push_back("holiday " + who(e) + " " + std::to_string(days)); }));
  hooks.push_back(Roster().OnHolidayEnded.Subscribe([&](EmployeeController* e) { log.push_back("back " + who(e)); }));
  hooks.push_back(Roster().OnProcrastinate.Subscribe([&](EmployeeController* e) { log.push_back("idle " + who(e)); }));
  hooks.push_back(Roster().OnForcedToWork.Subscribe([&](EmployeeController* e) { log.push_back("forced " + who(e)); }));
  hooks.push_back(Roster().OnRage.Subscribe(
      [&](EmployeeController* e, bool smash) { log.push_back(std::string(smash ? "smash " : "jump ") + who(e)); }));
  hooks.push_back(Roster().OnEmployeeFired.Subscribe([&](EmployeeController* e) { log.push_back("fired " + who(e)); }));

  EmployeeController* e = Hire(0.9f);
  ASSERT_NE(e, nullptr);
  // Granted by the player, then back from the holiday a day later.
  Machine(e).UpdateState2(StateNamed(e, "request"));
  // The request needs a frame in its state before the button can answer it.
  world->Tick(testsupport::kFrame);
  e->GetEmployeeUIController()->AcceptRequest();
  AdvanceDays(1);
  // A procrastination ended by the force-work button.
  Machine(e).UpdateState2(StateNamed(e, "procrastinate"));
  e->OnForceWork();
  // Refused by the player: the repeated penalties of the decisions are no new answers.
  Machine(e).UpdateState2(StateNamed(e, "request"));
  world->Tick(testsupport::kFrame);
  e->GetEmployeeUIController()->DeclineRequest();
  AdvanceSeconds(1.5);
  // The refused employee must be back in this state, so that the rage below is the one set off by
  // hand and not a result of the refusal.
  ASSERT_EQ(StateOf(e), "start");
  // A smash, then the fire button.
  Machine(e).UpdateState2(StateNamed(e, "leaving"));
  // A first draw above 0.6 means a smash, which leaves the employee in the office for OnFired to
  // remove.
  world->random.Seed(SeedWithFirstDraw(true, 0.6f));
  e->ReleaseEmployee();
  e->OnFired();

  // The next request is drawn while the employee is still away, which is why a second draw stands
  // before the return. The request refused later is that one, so no third draw appears.
  const std::vector<std::string> expected = {
      "drawn 1 1 1", "answered 1 yes 0", "holiday 1 1",     "drawn 1 1 1", "back 1",
      "idle 1",      "forced 1",         "answered 1 no 0", "smash 1",     "fired 1",
  };
  EXPECT_EQ(log, expected);
}

// A busy office nobody answers: requests time out, refusals pile up, employees idle, rage
// and jump. Whatever happens, the roster, the desks and the request list stay consistent.
TEST_F(RosterTest, AnOfficeLeftAloneStaysConsistent) {
  // The counters run across all three seeds, so a single game without a rage does not fail the
  // test.
  int rages = 0;
  int idles = 0;
  int timeouts = 0;
  for (const std::uint64_t seed : {1u, 2u, 3u}) {
    SCOPED_TRACE(seed);
    StartQuiet({"GameStats.OfficeInitialSize=5", "EmployeeAIStats.minRequestTime=2", "EmployeeAIStats.maxRequestTime=6",
                "EmployeeAIStats.minProcrastinateTime=2", "EmployeeAIStats.maxProcrastinateTime=6"},
               seed);
    engine::SceneObject* list = world->FindObject("showUnified", true);
    // An object is active in the scene only if its whole chain of parents is, so the list is
    // opened all the way up to the root.
    for (engine::SceneObject* o = list; o != nullptr; o = o->parent()) o->SetActive(true);
    // These handles tell living employees from destroyed ones in the checks below.
    std::vector<engine::Ref<EmployeeController>> hired;
    for (int i = 0; i < 8; ++i) hired.emplace_back(Hire(0.6f));
    std::vector<engine::Subscription> hooks;
    hooks.push_back(Roster().OnRage.Subscribe([&](EmployeeController*, bool) { ++rages; }));
    hooks.push_back(Roster().OnProcrastinate.Subscribe([&](EmployeeController*) { ++idles; }));
    hooks.push_back(
        Roster().OnRequestAnswered.Subscribe([&](EmployeeController*, bool, int by) { timeouts += by == 2; }));
    for (int second = 0; second < 90; ++second) {
      AdvanceSeconds(1.0);
      // Rebuilt each second, since the rules concern one moment: a desk may change hands over time
      // but not be shared.
      std::set<OfficeDesk*> desks;
      std::size_t asking = 0;
      for (EmployeeController* e : Roster().EmployeeList()) {
        // Looks for the pointer among the living handles before anything is read through it. A
        // destroyed employee still on the list ends the test here instead of being dereferenced.
        ASSERT_TRUE(std::any_of(hired.begin(), hired.end(), [e](const auto& r) { return r.Get() == e; }))
            << "a listed employee is gone";
        // A departing employee is left out, because its desk may already count as free.
        if (!e->IsReleasing()) {
          EXPECT_TRUE(desks.insert(e->PersonalOfficeDesk()).second) << "two employees, one desk";
        }
        if (e->employeeCanvas2() != nullptr && e->employeeCanvas2()->InList()) {
          ++asking;
          EXPECT_EQ(StateOf(e), "request") << "a bubble outlived its request";
        }
      }
      // Each child of the list must belong to a listed employee who is asking; a bubble left
      // behind by someone who has gone makes the child count the larger of the two.
      EXPECT_EQ(list->childCount(), asking) << "a bubble of nobody in the list";
    }
    GameMetaManager::OnLoseGame.Raise();
    // Gives the employees who were at their desks time to jump; whoever is still listed must be
    // frozen.
    AdvanceSeconds(20.0);
    for (EmployeeController* e : Roster().EmployeeList()) EXPECT_NE(e->holidayEnd, 0);
  }
  // The games went everywhere they should.
  EXPECT_GT(rages, 0);
  EXPECT_GT(idles, 0);
  // Without these three checks the loop could pass on games in which nothing ever happened.
  EXPECT_GT(timeouts, 0);
}

}  // namespace
}  // namespace cubiklo::testing
