/*
 * Checks that pausing and game speed stay two separate things. Pause requests are kept by name and
 * hold the time scale at 0 until the last is released, while speed only sets how many steps a
 * frame takes and leaves the scale at 1. Two tests drive a TimeControl over a bare Time; the last
 * goes through a World to see what a scene load clears and what it keeps.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/TimeControl.h"
#include "engine/World.h"

namespace engine {
namespace {

// One step of a sequence of pause requests, and what time looks like after it.
struct PauseStep {
  // The test prints this as a number in its trace: 0 for hold, 1 for release, 2 for release all.
  enum Kind { kHold, kRelease, kReleaseAll } kind;
  const char* request;
  float timeScale;
  // The complete list expected after the step, in the order the requests were first held. When it
  // is empty, time must be running.
  std::vector<std::string> held;
};

TEST(TimeControlTest, TimeStandsStillWhileAnyRequestIsHeld) {
  const std::vector<std::vector<PauseStep>> sequences = {
      // Two panels overlapping: the first to close does not resume the game.
      {{PauseStep::kHold, "panel", 0.0f, {"panel"}},
       {PauseStep::kHold, "button", 0.0f, {"panel", "button"}},
       {PauseStep::kRelease, "panel", 0.0f, {"button"}},
       {PauseStep::kRelease, "button", 1.0f, {}}},
      // Holding twice is holding once; releasing what is not held changes nothing.
      {{PauseStep::kHold, "panel", 0.0f, {"panel"}},
       {PauseStep::kHold, "panel", 0.0f, {"panel"}},
       {PauseStep::kRelease, "menu", 0.0f, {"panel"}},
       {PauseStep::kRelease, "panel", 1.0f, {}},
       {PauseStep::kRelease, "panel", 1.0f, {}}},
      {{PauseStep::kHold, "a", 0.0f, {"a"}},
       {PauseStep::kHold, "b", 0.0f, {"a", "b"}},
       {PauseStep::kReleaseAll, "", 1.0f, {}}},
  };
  for (const auto& sequence : sequences) {
    // Fresh for each sequence, so a request left over from one cannot pause the next.
    Time time;
    TimeControl control(time);
    for (const PauseStep& step : sequence) {
      SCOPED_TRACE(std::to_string(step.kind) + " " + step.request);
      if (step.kind == PauseStep::kHold) control.Hold(step.request);
      if (step.kind == PauseStep::kRelease) control.Release(step.request);
      if (step.kind == PauseStep::kReleaseAll) control.ReleaseAll();
      EXPECT_EQ(time.timeScale, step.timeScale);
      EXPECT_EQ(control.Requests(), step.held);
      EXPECT_EQ(control.Paused(), !step.held.empty());
      for (const std::string& r : step.held) EXPECT_TRUE(control.Holds(r)) << r;
    }
  }
}

TEST(TimeControlTest, SpeedIsRefusedOutOfRangeAndTakenInStepsOfNormalLength) {
  struct Case {
    int speed;
    bool taken;
    int steps;  // per frame afterwards, starting from speed 1
  };
  // Covers both ends of the range and the first values beyond them. A refused speed leaves the
  // earlier one in place: after 0 is turned down, a frame still takes 1 step.
  const Case cases[] = {{1, true, 1},  {2, true, 2},   {TimeControl::kMaxSpeed, true, TimeControl::kMaxSpeed},
                        {0, false, 1}, {-1, false, 1}, {TimeControl::kMaxSpeed + 1, false, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.speed);
    Time time;
    TimeControl control(time);
    EXPECT_EQ(control.SetSpeed(c.speed), c.taken);
    EXPECT_EQ(control.StepsPerFrame(), c.steps);
    EXPECT_EQ(time.timeScale, 1.0f) << "a fast game takes more steps, each at scale 1";
    // The pause covers the speed without erasing it: at speed 2 the steps go from 2 to 1 while
    // held, and back to 2 on release.
    control.Hold("pause");
    EXPECT_EQ(control.StepsPerFrame(), 1) << "a paused game draws at the normal rate";
    EXPECT_EQ(time.timeScale, 0.0f);
    control.Release("pause");
    EXPECT_EQ(control.StepsPerFrame(), c.steps) << "the speed outlives a pause";
  }
}

TEST(TimeControlTest, ASceneLoadStartsWithNoRequestAndKeepsTheSpeed) {
  World world;
  world.RegisterScene(0, "Menu", [](Scene& s) { s.CreateObject("menu"); });
  world.LoadSceneNow(0);
  ASSERT_TRUE(world.timeControl.SetSpeed(2));
  world.timeControl.Hold("panel");
  // Loads the scene that is already active. The load happens during the tick, so the request made
  // just before must be gone after it.
  world.LoadScene(0);
  world.Tick(0.1f);
  EXPECT_FALSE(world.timeControl.Paused());
  EXPECT_EQ(world.time.timeScale, 1.0f);
  EXPECT_EQ(world.timeControl.Speed(), 2);
  // One Tick is one step whatever the speed: at speed 2 the delta is still 0.05, not 0.1. It also
  // shows that time runs again after the load.
  world.Tick(0.05f);
  EXPECT_FLOAT_EQ(world.time.deltaTime, 0.05f);
}

}  // namespace
}  // namespace engine
