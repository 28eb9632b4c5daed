// Where employees walk and what happens on arrival; the animation and effect switches that
// the repeated arrival steps rely on.

#include <gtest/gtest.h>

#include "engine/animation/Animator.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/rendering/MeshRenderer.h"
#include "game/employees/Destroyable.h"
#include "game/employees/EmployeeAnimationController.h"
#include "game/employees/EmployeeFixture.h"
#include "game/employees/EmployeeGenerator.h"
#include "game/employees/EmployeeMovementController.h"
#include "game/employees/EmployeeParticles.h"
#include "game/employees/EmployeeParticlesController.h"
#include "game/employees/NavMeshController.h"
#include "game/office/IdlePoint.h"
#include "game/office/OfficeDesk.h"
#include "game/office/WindowAnimation.h"
#include "game/office/WindowPoint.h"
#include "game/scenes/EmployeeTemplates.h"
#include "support/WorldSteps.h"

namespace cubiklo::testing {
namespace {

class MovementTest : public EmployeeFixture {
 protected:
  // The looked-up component is dereferenced with no null check, so this helper suits only
  // employees that carry an Animator. The test with the unanimated model at the end has to judge
  // arrival by position instead.
  static engine::Animator& AnimatorOf(EmployeeController* e) {
    return *e->gameObject().GetComponent<engine::Animator>();
  }
  static engine::NavMeshAgent& AgentOf(EmployeeController* e) {
    return *e->gameObject().GetComponent<engine::NavMeshAgent>();
  }
  // This is not a plain query: it steps the world until the working animation is on, and returns
  // false if that has not happened within the limit of 15. Tests that call it must allow for the
  // time it uses up.
  bool AtDesk(EmployeeController* e) {
    return AdvanceUntil([&] { return AnimatorOf(e).stateName() == "Working"; }, 15.0);
  }
};

TEST(NavMeshControllerRule, ArrivalNeedsLessThanATenthLeftOrAStoppedAgent) {
  struct Case {
    bool pending;
    float remaining;
    bool hasTarget;
    bool stopped;
    bool arrived;
  };
  // A stopped agent overrides the other three inputs: the last row is still planning, has 5.0 left
  // and no target, yet counts as arrived. Without a stop, all of the rest must hold: no pending
  // path, a target, and strictly less than 0.1 remaining, so 0.0999 passes and 0.1 does not.
  const Case cases[] = {
      {false, 0.1f, true, false, false},                                      // exactly 0.1 is not there yet
      {false, 0.0999f, true, false, true}, {true, 0.0f, true, false, false},  // a path still being planned
      {false, 0.0f, false, false, false},                                     // nowhere to go
      {true, 5.0f, false, true, true},                                        // stopped counts as arrived
  };
  for (const Case& c : cases) {
    EXPECT_EQ(NavMeshController::HasArrived(c.pending, c.remaining, c.hasTarget, c.stopped), c.arrived)
        << c.pending << " " << c.remaining << " " << c.hasTarget << " " << c.stopped;
  }
}

TEST_F(MovementTest, AskingForTheDeskAgainDoesNotRestartTheWalk) {
  StartQuiet();
  EmployeeController* e = Hire();
  ASSERT_NE(e, nullptr);
  AdvanceSeconds(0.3);
  ASSERT_EQ(AnimatorOf(e).stateName(), "Walking");
  // Two readings are needed to tell a walk that goes on from one that was started again: a restart
  // would raise the enter count, and it would also throw the state time back towards zero.
  const int enters = AnimatorOf(e).enterCount();
  const float walked = AnimatorOf(e).stateTime();
  for (int i = 0; i < 5; ++i) Movement(e).MoveToDesk();
  world->Tick(testsupport::kFrame);
  EXPECT_EQ(AnimatorOf(e).enterCount(), enters);
  EXPECT_GT(AnimatorOf(e).stateTime(), walked) << "the walk goes on";
  ASSERT_TRUE(AtDesk(e));
  // The 1e-3 tolerance is far tighter than the 0.1 at which the arrival rule already says yes. An
  // agent that merely stops at the arrival distance could fail here, so the check passes only if
  // arrival also moves the employee onto the seat.
  const engine::Vec3 seat = e->PersonalOfficeDesk()->Transform().position();
  EXPECT_LT(engine::Vec3::Distance(e->transform().position(), seat), 1e-3f) << "snapped onto the seat";
}

TEST_F(MovementTest, AProcrastinatorPicksOneIdleSpotPerStayAtTheDesk) {
  StartQuiet();
  EmployeeController* e = Hire();
  ASSERT_NE(e, nullptr);
  ASSERT_TRUE(AtDesk(e));
  // Entering the state by hand avoids waiting for the procrastination timer. The single tick
  // afterwards lets the state's action run once, and that run chooses the idle spot.
  Machine(e).UpdateState2(StateNamed(e, "procrastinate"));
  world->Tick(testsupport::kFrame);
  engine::Transform* spot = Movement(e).Target();
  ASSERT_NE(spot, nullptr);
  EXPECT_NE(spot->gameObject().GetComponent<IdlePoint>(), nullptr);
  // The count is taken after the tick that chose the spot, so the entry into the walk is already
  // included and the idle animation is the only one that may still be added.
  const int enters = AnimatorOf(e).enterCount();
  // rfind with position 0 tests for a prefix, so any of the idle animations ends the wait, "Idle2"
  // for example.
  ASSERT_TRUE(AdvanceUntil([&] { return AnimatorOf(e).stateName().rfind("Idle", 0) == 0; }, 15.0)) << "never idled";
  EXPECT_EQ(Movement(e).Target(), spot) << "later frames pick nothing new";
  EXPECT_EQ(AnimatorOf(e).enterCount(), enters + 1) << "one arrival animation, however often the step repeats";
  EXPECT_LT(engine::Vec3::Distance(e->transform().position(), spot->position()), 1e-3f);
  // The force-work button sends it back to its desk.
  e->OnForceWork();
  EXPECT_EQ(StateOf(e), "start");
  ASSERT_TRUE(AtDesk(e));
}

TEST_F(MovementTest, TheArrivalCallbackRepeatsEveryFrameUntilTheNextNavigation) {
  StartQuiet();
  auto& office = GameMetaManager::Office();
  // This object has an agent and a navigation controller but no employee components, so no state
  // machine can give it a new target between the frames being counted.
  engine::SceneObject& walker = world->Instantiate([&](engine::SceneObject& root) {
    root.transform.SetLocalPosition(office.DoorPoint()->position());
    root.AddComponent<engine::NavMeshAgent>();
    root.AddComponent<NavMeshController>();
  });
  auto* nav = walker.GetComponent<NavMeshController>();
  int first = 0;
  int second = 0;
  nav->NavigateTo(office.DeskList()[0]->Transform(), 2.0f, [&] { ++first; });
  ASSERT_TRUE(AdvanceUntil([&] { return first > 0; }, 15.0));
  // The wait above ends on the first callback, so the count starts at 1 and every further frame
  // adds exactly one. After ten frames it is 11, the value that must stay put once the next
  // navigation begins. Arrival handlers therefore have to tolerate being called again and again.
  for (int frame = 1; frame <= 10; ++frame) {
    world->Tick(testsupport::kFrame);
    EXPECT_EQ(first, 1 + frame);
  }
  nav->NavigateTo(office.IdleList()[0]->transform(), 2.0f, [&] { ++second; });
  world->Tick(testsupport::kFrame);
  EXPECT_EQ(first, 11) << "the old callback is gone";
  EXPECT_EQ(second, 0) << "not there yet";
  ASSERT_TRUE(AdvanceUntil([&] { return second > 0; }, 15.0));
}

TEST_F(MovementTest, RageMovesHappenOncePerStayAtTheDesk) {
  StartQuiet({"GameStats.OfficeInitialSize=5"});
  EmployeeController* e = Hire();
  ASSERT_NE(e, nullptr);
  ASSERT_TRUE(AtDesk(e));
  // Frozen, so that only this test moves it.
  e->holidayEnd = 1;
  int windows = 0;
  int smashes = 0;
  engine::Subscription s1 = Roster().OnEmployeeWindow.Subscribe([&](WindowPoint*) { ++windows; });
  engine::Subscription s2 = Roster().OnRageDestroy.Subscribe([&] { ++smashes; });
  // Only the first call finds the employee still targeting its desk. It changes the target, so the
  // second smash and the window call have no effect, which leaves one smash and no window event.
  Movement(e).GoToDestroy();
  Movement(e).GoToDestroy();
  Movement(e).GoToWindow();
  EXPECT_EQ(smashes, 1);
  EXPECT_EQ(windows, 0) << "the smasher has left its desk target";
  ASSERT_TRUE(AdvanceUntil([&] { return AnimatorOf(e).stateName() == "Destroy"; }, 15.0));

  // A second employee is needed because the first no longer targets its desk, and both rage moves
  // start from there. This one tries them in the opposite order.
  EmployeeController* other = Hire();
  ASSERT_NE(other, nullptr);
  ASSERT_TRUE(AtDesk(other));
  other->holidayEnd = 1;
  Movement(other).GoToWindow();
  WindowPoint* window = Movement(other).windowPoint();
  ASSERT_NE(window, nullptr);
  Movement(other).GoToWindow();
  // The window is already the target, so this smash is ignored. The one smash counted below still
  // belongs to the first employee, as both counters run through the whole test.
  Movement(other).GoToDestroy();
  EXPECT_EQ(windows, 1);
  EXPECT_EQ(smashes, 1);
  EXPECT_EQ(Movement(other).windowPoint(), window);
  // Heading for the window gives the desk up at once; the test does not wait for the employee to
  // reach the window before checking this.
  EXPECT_FALSE(other->PersonalOfficeDesk()->Filled);
  EXPECT_EQ(window->GetWindowAnimation()->animatorController()->stateName(), "Open");
}

TEST_F(MovementTest, RepeatedArrivalLeavesTheAnimationAndTheSparksRunning) {
  StartQuiet();
  EmployeeController* e = Hire();
  ASSERT_NE(e, nullptr);
  e->holidayEnd = 1;  // frozen: only this test switches animations
  auto* anim = e->gameObject().GetComponent<EmployeeAnimationController>();
  anim->WorkAnim();
  const int enters = AnimatorOf(e).enterCount();
  AdvanceSeconds(0.2);
  anim->WorkAnim();
  EXPECT_EQ(AnimatorOf(e).enterCount(), enters);
  // About 0.2 seconds have passed since the first call. Had the second call restarted the
  // animation, the state time would be back near zero and below 0.1.
  EXPECT_GT(AnimatorOf(e).stateTime(), 0.1f);
  anim->IdleAnim2();
  EXPECT_EQ(AnimatorOf(e).stateName(), "Idle2");
  EXPECT_EQ(AnimatorOf(e).enterCount(), enters + 1);

  auto* particles = e->gameObject().GetComponent<EmployeeParticlesController>();
  EXPECT_EQ(particles->sparks(), nullptr) << "the sparks are built when they first play";
  particles->PlayDestroyComputerParticles();
  EmployeeParticles* sparks = particles->sparks();
  ASSERT_NE(sparks, nullptr);
  AdvanceSeconds(0.2);
  // No tick runs between this reading and the comparison below, so the elapsed time can be
  // compared exactly: a difference could come only from the second play call.
  const float into = sparks->elapsed();
  particles->PlayDestroyComputerParticles();
  EXPECT_TRUE(sparks->isPlaying());
  EXPECT_EQ(sparks->elapsed(), into) << "a running burst is not restarted";
  // With the 0.2 seconds from before, the burst has now had about 1.2 seconds and must have ended
  // by itself, since nothing here stops it.
  AdvanceSeconds(1.0);
  EXPECT_FALSE(sparks->isPlaying());
}

TEST_F(MovementTest, HolidaysWalkOutHideTheModelAndStopNavigating) {
  // The waits for the desk and for the way out are limited to 15 and 20, together 35, which stays
  // below one day of 40 seconds.
  StartQuiet({"GameStats.DayDurationInSeconds=40"});
  EmployeeController* e = Hire();
  ASSERT_NE(e, nullptr);
  ASSERT_TRUE(AtDesk(e));
  int doors = 0;
  engine::Subscription s = Roster().OnDoorFired.Subscribe([&] { ++doors; });
  // The request is filled in and answered directly, so the test does not depend on the request
  // timer or on which kind is drawn. The value 1 makes it one day of leave, which is why a single
  // day later the employee is back.
  e->NextRequest = RequestType::Holidays;
  e->RequestValue = 1;
  e->OnRequestAnswered(true);
  auto* nav = e->gameObject().GetComponent<NavMeshController>();
  // The navigation controller being disabled marks the end of the walk out. The door count and the
  // hidden model are checked only after that.
  ASSERT_TRUE(AdvanceUntil([&] { return !nav->enabled(); }, 20.0));
  EXPECT_EQ(doors, 1);
  EXPECT_FALSE(e->gameObject().Find("model")->GetComponent<engine::MeshRenderer>()->visible);
  AdvanceDays(1);
  EXPECT_TRUE(nav->enabled());
  EXPECT_TRUE(e->gameObject().Find("model")->GetComponent<engine::MeshRenderer>()->visible);
  EXPECT_EQ(doors, 2) << "the door opens for the return";
  ASSERT_TRUE(AtDesk(e));
}

// An employee model without an animation controller: everything else as shipped.
engine::Template Unanimated(const std::shared_ptr<const EmployeeStateGraph>& graph, const EmployeeAIStats& stats) {
  // The lambda holds its own copies of the shared pointer and the stats, so the graph stays alive
  // as long as the template does. That matters because the current state set below is a plain
  // pointer to a state of that graph.
  return [graph, stats](engine::SceneObject& root) {
    root.name = "employee";
    auto& controller = root.AddComponent<EmployeeController>();
    controller.employeeUIControllerPrefab = templates::EmployeeRequestUI();
    controller.employeeCanvas2Prefab = templates::EmployeeBubble();
    auto& machine = root.AddComponent<EmployeeStateController>();
    machine.stateGraph = graph;
    machine.currentState = graph->StartState();
    machine.employeeAIStats = stats;
    root.AddComponent<EmployeeMovementController>();
    root.AddComponent<NavMeshController>();
    // The employee's animation component stays in place, but no Animator is added to this object,
    // so the component has nothing to drive. That is the situation under test.
    root.AddComponent<EmployeeAnimationController>();
    root.AddComponent<EmployeeParticlesController>();
    root.AddComponent<Destroyable>();
    root.AddComponent<engine::NavMeshAgent>();
    root.CreateChild("model").AddComponent<engine::MeshRenderer>().model = "employee_b";
  };
}

TEST_F(MovementTest, AModelWithoutAnimationWorksAndStillLeavesThroughTheWindow) {
  StartQuiet({"EmployeeStats.MoneyGenerated=3"});
  const cubiklo::Tuning tuning = testsupport::TuningWith();
  // The templates are swapped before hiring, since the next employee is built from this list. With
  // a single entry there is no other model to choose.
  auto* generator = world->FindObject("EmployeeGenerator")->GetComponent<EmployeeGenerator>();
  generator->employees = {Unanimated(EmployeeStateGraph::Build(tuning.stateGraph), EmployeeAIStats{})};
  // The quiet timers: nothing but what the test sets off.
  EmployeeController* e = Hire();
  ASSERT_NE(e, nullptr);
  // This template carries default AI stats rather than the tuned ones, so both timers are pushed
  // out of reach on the employee itself.
  Machine(e).NextRequestTime = Machine(e).NextProcrastinationTime = 1e9f;
  const engine::Vec3 seat = e->PersonalOfficeDesk()->Transform().position();
  ASSERT_TRUE(AdvanceUntil([&] { return engine::Vec3::Distance(e->transform().position(), seat) < 1e-3f; }, 15.0));
  EXPECT_GT(Money(), 0);
  Machine(e).UpdateState2(StateNamed(e, "leaving"));
  // The seed makes the first draw at probability 0.6 come out false, so the release does not turn
  // into a rage. It has to be set directly before the release, because any draw in between would
  // use that result up.
  world->random.Seed(SeedWithFirstDraw(false, 0.6f));
  e->ReleaseEmployee();
  ASSERT_FALSE(e->IsRaging());
  // The employee is destroyed during the wait, so the raw pointer must not be used to find out.
  // The reference turns false when its object is gone, and that ends the loop.
  engine::Ref<EmployeeController> employee(e);
  EXPECT_TRUE(AdvanceUntil([&] { return !employee; }, 20.0)) << "stuck at the window without a jump animation";
  EXPECT_EQ(Roster().CurrentEmployees(), 0);
}

}  // namespace
}  // namespace cubiklo::testing
