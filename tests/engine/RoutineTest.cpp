/*
 * Drives coroutines started on components through World::Tick and counts frames to pin down when
 * waits finish, what stops a routine and in which order routines take their turns. Stepper
 * supplies the routines and records their progress; the fixture makes one in a World and ticks it
 * with a fixed step. A routine runs to its first wait inside StartRoutine, so the counters have
 * already moved before the first Tick.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "engine/World.h"

namespace engine {
namespace {

constexpr float kStep = 1.0f / 60.0f;

class Stepper : public Component {
 public:
  // Progress marks in the order they were reached: CountSeconds adds 0 before its wait and 1 after
  // it.
  std::vector<int> marks;
  int ticks = 0;

  Routine CountSeconds(double seconds) {
    marks.push_back(0);
    co_await Wait::Seconds(seconds);
    marks.push_back(1);
  }
  Routine EveryFrame() {
    for (;;) {
      ++ticks;
      co_await Wait::NextFrame();
    }
  }
  // Records the frame of every resume of a wait on `n` frames.
  Routine SleepFrames(std::uint64_t n) {
    for (;;) {
      co_await Wait::FramesOrNewStep(n);
      woke.push_back(world().time.frameCount);
    }
  }
  // Frame numbers at which SleepFrames resumed; the start itself is not recorded.
  std::vector<std::uint64_t> woke;
  Routine StopsItself() {
    marks.push_back(10);
    StopAllRoutines();
    marks.push_back(11);  // the current step still finishes
    co_await Wait::NextFrame();
    marks.push_back(12);  // never reached
  }
};

class RoutineTest : public ::testing::Test {
 protected:
  Stepper& Make() {
    SceneObject& obj = world.Instantiate([](SceneObject& root) { root.AddComponent<Stepper>(); });
    return *obj.GetComponent<Stepper>();
  }
  // Ticks until at least `marks` entries are recorded and returns the number of frames that took.
  // If that never happens it returns `limit`, which a test can use to show that a wait did not
  // finish.
  int FramesUntil(const Stepper& s, std::size_t marks, int limit = 10000) {
    int frames = 0;
    while (s.marks.size() < marks && frames < limit) {
      world.Tick(kStep);
      ++frames;
    }
    return frames;
  }
  World world;
};

TEST_F(RoutineTest, RunsAtOnceUpToItsFirstWait) {
  Stepper& s = Make();
  s.StartRoutine(s.CountSeconds(1.0));
  EXPECT_EQ(s.marks, std::vector<int>{0});
}

TEST_F(RoutineTest, TenSecondWaitTakesTenSecondsOfUnpausedFrames) {
  Stepper& s = Make();
  s.StartRoutine(s.CountSeconds(10.0));
  // 10 s at 60 frames a second is 600 frames; the exact count also shows that rounding in the
  // summed float steps costs no extra frame.
  EXPECT_EQ(FramesUntil(s, 2), 600);
}

TEST_F(RoutineTest, WaitStandsStillAtTimeScaleZero) {
  Stepper& s = Make();
  s.StartRoutine(s.CountSeconds(10.0));
  // 300 frames use up 5 of the 10 seconds. The 5000 held frames must add nothing, which leaves
  // exactly 300 after the release.
  for (int i = 0; i < 300; ++i) world.Tick(kStep);
  world.timeControl.Hold("test");
  for (int i = 0; i < 5000; ++i) world.Tick(kStep);
  EXPECT_EQ(s.marks.size(), 1u);
  world.timeControl.Release("test");
  EXPECT_EQ(FramesUntil(s, 2), 300);
}

TEST_F(RoutineTest, ZeroWaitAndNextFrameNeverFinishInTheFrameTheyBegan) {
  Stepper& s = Make();
  s.StartRoutine(s.CountSeconds(0.0));
  EXPECT_EQ(s.marks.size(), 1u);
  world.Tick(kStep);
  EXPECT_EQ(s.marks.size(), 2u);

  s.StartRoutine(s.EveryFrame());
  // The first pass ran inside StartRoutine, so two more ticks bring the count to 3.
  EXPECT_EQ(s.ticks, 1);
  world.Tick(kStep);
  world.Tick(kStep);
  EXPECT_EQ(s.ticks, 3);
}

TEST_F(RoutineTest, DeactivatingOrDestroyingTheObjectStopsItsRoutines) {
  struct Case {
    const char* name;
    void (*end)(World&, SceneObject&);
  };
  const Case cases[] = {
      {"deactivate", [](World&, SceneObject& o) { o.SetActive(false); }},
      {"deactivate parent", [](World&, SceneObject& o) { o.parent()->SetActive(false); }},
      {"destroy", [](World& w, SceneObject& o) { w.Destroy(o); }},
      {"destroy parent", [](World& w, SceneObject& o) { w.Destroy(*o.parent()); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SceneObject& parent = world.Instantiate([](SceneObject& root) { root.CreateChild("kid").AddComponent<Stepper>(); });
    SceneObject& kid = parent.child(0);
    // Some cases destroy the component or its parent, so the test holds Refs, which then read
    // empty, instead of plain references that would dangle.
    engine::Ref<Stepper> s(kid.GetComponent<Stepper>());
    engine::Ref<SceneObject> parentRef(parent);
    s->StartRoutine(s->EveryFrame());
    c.end(world, kid);
    for (int i = 0; i < 5; ++i) world.Tick(kStep);
    EXPECT_EQ(world.RoutineCount(), 0u);
    if (s) {
      // Only the pass made inside StartRoutine counted; none of the five ticks resumed the
      // routine.
      EXPECT_EQ(s->ticks, 1);
    }
    // The parent survives every case but "destroy parent"; it is removed here so that the next
    // case starts without it.
    if (parentRef) {
      world.Destroy(parent);
      world.Tick(kStep);
    }
  }
}

TEST_F(RoutineTest, DisablingTheComponentAloneKeepsRoutinesRunning) {
  Stepper& s = Make();
  s.StartRoutine(s.EveryFrame());
  // Contrast with SetActive(false) on the object, which does stop its routines.
  s.SetEnabled(false);
  world.Tick(kStep);
  EXPECT_EQ(s.ticks, 2);
}

TEST_F(RoutineTest, StopByHandleAndStopAll) {
  Stepper& s = Make();
  const RoutineHandle a = s.StartRoutine(s.EveryFrame());
  s.StartRoutine(s.CountSeconds(1.0));
  s.StopRoutine(a);
  world.Tick(kStep);
  EXPECT_EQ(s.ticks, 1);
  EXPECT_EQ(world.RoutineCount(), 1u);
  s.StopAllRoutines();
  EXPECT_EQ(world.RoutineCount(), 0u);
  // 120 frames are 2 s, twice the stopped wait, so reaching the limit shows that the second mark
  // never came.
  EXPECT_EQ(FramesUntil(s, 2, 120), 120) << "a stopped wait never completes";
}

TEST_F(RoutineTest, RoutineStoppedWhileRunningFinishesItsStepOnly) {
  Stepper& s = Make();
  s.StartRoutine(s.StopsItself());
  for (int i = 0; i < 3; ++i) world.Tick(kStep);
  EXPECT_EQ(s.marks, (std::vector<int>{10, 11}));
}

TEST_F(RoutineTest, StartingOnAnInactiveObjectDoesNothing) {
  Stepper& s = Make();
  s.gameObject().SetActive(false);
  // EveryFrame() only creates the coroutine; its body starts when StartRoutine resumes it.
  // Refusing the start therefore leaves `ticks` at 0 and gives back an invalid handle.
  EXPECT_FALSE(s.StartRoutine(s.EveryFrame()).Valid());
  EXPECT_EQ(s.ticks, 0);
}

TEST_F(RoutineTest, InvokeRunsOnceAfterGameTimeAndCanBeCancelled) {
  Stepper& s = Make();
  int calls = 0;
  const InvokeHandle kept = s.Invoke([&] { ++calls; }, 0.6);
  // Adds 100 instead of 1, so a cancelled call that ran anyway would stand out in the total.
  const InvokeHandle cancelled = s.Invoke([&] { calls += 100; }, 0.6);
  s.CancelInvoke(cancelled);
  EXPECT_TRUE(s.IsInvokePending(kept));
  EXPECT_FALSE(s.IsInvokePending(cancelled));
  int frames = 0;
  while (calls == 0 && frames < 1000) {
    world.Tick(kStep);
    ++frames;
  }
  // 0.6 s at 60 frames a second is 36 frames.
  EXPECT_EQ(frames, 36);
  for (int i = 0; i < 100; ++i) world.Tick(kStep);
  EXPECT_EQ(calls, 1);
  EXPECT_FALSE(s.IsInvokePending(kept));
}

TEST_F(RoutineTest, DeltaTimeIsClampedAndScaled) {
  // A 5 s frame is cut to the configured maximum, so one long stall cannot make game time leap.
  world.Tick(5.0f);
  EXPECT_FLOAT_EQ(world.time.unscaledDeltaTime, world.config().maxDeltaTime);
  world.timeControl.Hold("test");
  world.Tick(0.05f);
  EXPECT_FLOAT_EQ(world.time.deltaTime, 0.0f);
  EXPECT_FLOAT_EQ(world.time.unscaledDeltaTime, 0.05f);
}

// A wait on frames, begun on frame 1 after frames of kStep, and the frames it resumes on.
struct FrameWaitCase {
  const char* name;
  std::uint64_t frames;
  std::vector<float> steps;  // frame times of frames 2, 3, ...
  std::vector<std::uint64_t> woke;
};

class FrameWaitTest : public ::testing::TestWithParam<FrameWaitCase> {};

// The first Tick makes the current frame 1 and kStep the last frame time before the wait begins,
// so steps[0] is frame 2 and is compared with kStep.
TEST_P(FrameWaitTest, ResumesAfterItsFramesOrWhenTheFrameTimeChanges) {
  const FrameWaitCase& c = GetParam();
  World world;
  world.Tick(kStep);
  Stepper& s = *world.Instantiate([](SceneObject& root) { root.AddComponent<Stepper>(); }).GetComponent<Stepper>();
  s.StartRoutine(s.SleepFrames(c.frames));
  for (const float step : c.steps) world.Tick(step);
  EXPECT_EQ(s.woke, c.woke);
}

// SteadyFrames: begun on frame 1 with a wait of 3, it resumes on 4, 7 and 10. The pause case wakes
// on 3, when the step drops to 0, then after three equal frames on 6, then on 7, when the step
// returns to kStep. The longer frame wakes its wait on 4; the next would end on 8, but the run
// stops at 6.
INSTANTIATE_TEST_SUITE_P(
    Waits, FrameWaitTest,
    ::testing::Values(FrameWaitCase{"OneFrameIsTheNextFrame", 1, {kStep, kStep, kStep}, {2, 3, 4}},
                      FrameWaitCase{"SteadyFrames", 3, std::vector<float>(9, kStep), {4, 7, 10}},
                      FrameWaitCase{"APauseWakesItAndItsEndToo", 3, {kStep, 0.0f, 0.0f, 0.0f, 0.0f, kStep}, {3, 6, 7}},
                      FrameWaitCase{"ALongerFrameWakesIt", 4, {kStep, kStep, 0.05f, 0.05f, 0.05f}, {4}},
                      FrameWaitCase{"ZeroFramesIsOne", 0, {kStep, kStep}, {2, 3}}),
    [](const ::testing::TestParamInfo<FrameWaitCase>& info) { return info.param.name; });

// Looks at another routine's last turn from a routine of its own, every frame.
class TurnProbe : public Component {
 public:
  // Takes a pointer because the watched handle may be assigned only after the probe has started;
  // the handle must outlive the ticks.
  Routine Look(const RoutineHandle* watched) {
    for (;;) {
      if (watched->Valid()) turns.push_back(world().LastTurn(*watched));
      co_await Wait::NextFrame();
    }
  }
  std::vector<std::uint64_t> turns;
};

TEST_F(RoutineTest, HurriedFrameWaitResumesAtItsNextTurnAndLastTurnFollowsThePhase) {
  Stepper& s = Make();
  auto& before = s.gameObject().AddComponent<TurnProbe>();
  auto& after = s.gameObject().AddComponent<TurnProbe>();
  world.Tick(kStep);  // frame 1
  RoutineHandle sleeping;
  // Starting order is turn order. `before` makes its first look while the handle is still invalid
  // and records nothing, then sees 1 on frame 2 and 2 on frame 3. `after` looks once the sleeper
  // has had its turn and sees 1, 2 and 3.
  before.StartRoutine(before.Look(&sleeping));
  sleeping = s.StartRoutine(s.SleepFrames(100));
  after.StartRoutine(after.Look(&sleeping));
  EXPECT_EQ(world.LastTurn(sleeping), 1u) << "frame 1's routines have run";
  world.Tick(kStep);
  EXPECT_EQ(world.LastTurn(sleeping), 2u);
  // Left alone the wait would last until frame 101. Hurry does not resume the routine on the spot,
  // so `woke` stays empty until the next Tick.
  world.Hurry(sleeping);
  EXPECT_TRUE(s.woke.empty());
  world.Tick(kStep);
  EXPECT_EQ(s.woke, std::vector<std::uint64_t>{3}) << "hurried, it resumes at its next turn";
  EXPECT_EQ(before.turns, (std::vector<std::uint64_t>{1, 2})) << "a routine ahead of it sees the frame before";
  EXPECT_EQ(after.turns, (std::vector<std::uint64_t>{1, 2, 3})) << "a routine behind it sees this frame";
}

}  // namespace
}  // namespace engine
