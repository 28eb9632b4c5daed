// An animator in a state without moments sleeps through its Update and works its clocks out
// when read. What it shows must be what an animator advanced frame by frame shows, whenever
// and however it is read and whatever changes meanwhile.

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "engine/World.h"
#include "engine/animation/Animator.h"

namespace engine {
namespace {

// SwitchOff and SwitchOn are played differently on the reference animator; the other acts go
// through Play for both.
enum class Act { FadeToWork, FadeToOnce, FadeToMoments, Faster, Pose, SwitchOff, SwitchOn };

// Plays an act on the sleeping animator from its own Update, before or after the
// animator's place in the update list.
class Director : public Component {
 public:
  Animator* target = nullptr;
  std::vector<std::pair<std::uint64_t, Act>> acts;
  void (*play)(Animator&, Act) = nullptr;

 protected:
  void Update() override {
    // Several acts may share a frame; they are played in list order. A frame that has passed never
    // comes again, so each entry plays once.
    for (const auto& [frame, act] : acts) {
      if (frame == world().time.frameCount) play(*target, act);
    }
  }
};

struct Case {
  const char* name;
  std::vector<float> steps;
  std::vector<std::pair<int, Act>> before;  // by frame index, ahead of the animator's update
  std::vector<std::pair<int, Act>> after;   // behind it
  // The animators are compared at frame indices divisible by this. A larger number leaves the
  // sleeping one unread for longer, so it has more time to work out at once.
  int readEvery = 1;
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

// Both animators need the same states. Marked is the one with a moment, so it is the one that must
// keep the animator updating; Once does not loop and has to stop at its end.
void AddStates(Animator& a) {
  a.AddState({"Idle", 2.4f, true, {}});
  a.AddState({"Working", 0.6f, true, {}});
  a.AddState({"Once", 0.5f, false, {}});
  a.AddState({"Marked", 1.0f, true, {{0.3f, "Mark"}}});
}

void Play(Animator& a, Act act) {
  switch (act) {
    case Act::FadeToWork:
      a.CrossFade("Working", 0.25f);
      break;
    case Act::FadeToOnce:
      a.CrossFade("Once", 0.1f);
      break;
    case Act::FadeToMoments:
      a.CrossFade("Marked", 0.0f);
      break;
    case Act::Faster:
      a.SetSpeed(1.7f);
      break;
    case Act::Pose:
      // Replaces the whole pose at once, with both a current and a previous state, so clocks still
      // owed from before the act must not leak into it.
      a.SetPose({"Idle", 0.75f, "Working", 0.2f, 0.1f, 0.3f, 9});
      break;
    case Act::SwitchOff:
      a.SetEnabled(false);
      break;
    case Act::SwitchOn:
      a.SetEnabled(true);
      break;
  }
}

std::vector<float> Frames(int count, float step) { return std::vector<float>(static_cast<std::size_t>(count), step); }

std::vector<float> Join(std::vector<std::vector<float>> parts) {
  std::vector<float> all;
  for (const auto& p : parts) all.insert(all.end(), p.begin(), p.end());
  return all;
}

// Floats are compared exactly, not within a tolerance. Catching up after a sleep must therefore
// round just as the frame by frame additions do; one multiplication by the number of frames could
// differ in the last bits.
void ExpectSame(const Animator::Pose& a, const Animator::Pose& b) {
  EXPECT_EQ(a.state, b.state);
  EXPECT_EQ(a.time, b.time);
  EXPECT_EQ(a.previous, b.previous);
  EXPECT_EQ(a.previousTime, b.previousTime);
  EXPECT_EQ(a.fadeTime, b.fadeTime);
  EXPECT_EQ(a.fadeLength, b.fadeLength);
  EXPECT_EQ(a.entered, b.entered);
}

class SleepingAnimator : public ::testing::TestWithParam<Case> {};

TEST_P(SleepingAnimator, ShowsWhatAFrameByFrameAnimatorShows) {
  const Case& c = GetParam();
  World world;
  Animator* sleeping = nullptr;
  Director* ahead = nullptr;
  Director* behind = nullptr;
  int marks = 0;
  // The order of these three calls matters: it puts one Director ahead of the animator in the
  // update list and the other behind it.
  world.Instantiate([&](SceneObject& root) {
    ahead = &root.AddComponent<Director>();
    sleeping = &root.AddComponent<Animator>();
    behind = &root.AddComponent<Director>();
    AddStates(*sleeping);
  });
  sleeping->OnMessage("Mark", [&](std::string_view) { ++marks; });
  // The reference is advanced by hand, frame by frame, with the acts in the same places.
  Animator* reference = nullptr;
  int referenceMarks = 0;
  world.Instantiate([&](SceneObject& root) {
    reference = &root.AddComponent<Animator>();
    AddStates(*reference);
  });
  reference->OnMessage("Mark", [&](std::string_view) { ++referenceMarks; });
  // Switched off so that world.Tick does not move it. Otherwise each frame would count twice, once
  // from the world and once from the Advance calls below.
  reference->SetEnabled(false);
  bool referenceOn = true;
  // Switching is only remembered in referenceOn, which gates Advance. Passing SwitchOn to the
  // component would let the world update the reference as well.
  const auto playOnReference = [&](Act act) {
    if (act == Act::SwitchOff || act == Act::SwitchOn) {
      referenceOn = act == Act::SwitchOn;
    } else {
      Play(*reference, act);
    }
  };
  for (Director* d : {ahead, behind}) {
    d->target = sleeping;
    d->play = &Play;
  }
  world.Tick(1.0f / 60.0f);  // frame 1: everything starts
  reference->Advance(1.0f / 60.0f);
  // Index 0 of steps is played as frame 2, because the starting tick took frame 1. An act at index
  // 20 therefore runs in frame 22.
  for (const auto& [at, act] : c.before) ahead->acts.emplace_back(static_cast<std::uint64_t>(at) + 2, act);
  for (const auto& [at, act] : c.after) behind->acts.emplace_back(static_cast<std::uint64_t>(at) + 2, act);
  for (std::size_t i = 0; i < c.steps.size(); ++i) {
    world.Tick(c.steps[i]);
    for (const auto& [at, act] : c.before) {
      if (static_cast<std::size_t>(at) == i) playOnReference(act);
    }
    // Takes the delta the world really used, so the reference sees the same time as the sleeping
    // animator. It sits between the two act loops to mirror the Directors' places.
    if (referenceOn) reference->Advance(world.time.deltaTime);
    for (const auto& [at, act] : c.after) {
      if (static_cast<std::size_t>(at) == i) playOnReference(act);
    }
    // With readEvery at 37 and 200 steps, the comparisons fall on indices 0, 37, 74, 111, 148 and
    // 185. Acts and Advance still ran for the skipped frames.
    if (i % static_cast<std::size_t>(c.readEvery) != 0) continue;
    SCOPED_TRACE("frame index " + std::to_string(i));
    ASSERT_EQ(sleeping->stateTime(), reference->stateTime());
    ASSERT_EQ(sleeping->previousStateTime(), reference->previousStateTime());
    ASSERT_EQ(sleeping->blend(), reference->blend());
    ExpectSame(sleeping->pose(), reference->pose());
    ASSERT_EQ(marks, referenceMarks);
  }
  // Covers the frames after the last regular read, such as indices 186 to 199 when reading every
  // 37.
  ExpectSame(sleeping->pose(), reference->pose());
  EXPECT_EQ(marks, referenceMarks);
}

// The read intervals are chosen against the acts. Once lasts 0.5 seconds, 30 frames at this step;
// entered at index 5 it ends near 35, and the reads at 0, 40 and 80 see it only before it starts
// and after its end. PausedAndResumed has steps of zero from index 30 to 49, during which the
// clocks must stand still.
INSTANTIATE_TEST_SUITE_P(
    Cases, SleepingAnimator,
    ::testing::Values(
        Case{"SteadyFramesReadEveryFrame", Frames(200, 1.0f / 60.0f), {}, {}, 1},
        Case{"SteadyFramesReadRarely", Frames(200, 1.0f / 60.0f), {}, {}, 37},
        Case{"PausedAndResumed",
             Join({Frames(30, 1.0f / 60.0f), Frames(20, 0.0f), Frames(40, 1.0f / 60.0f)}),
             {},
             {},
             7},
        Case{"FadesAheadAndBehindItsUpdate",
             Frames(160, 1.0f / 60.0f),
             {{20, Act::FadeToWork}},
             {{70, Act::FadeToOnce}},
             9},
        Case{"OneShotClampsAtItsEndWhileAsleep", Frames(120, 1.0f / 60.0f), {{5, Act::FadeToOnce}}, {}, 40},
        Case{"MomentsKeepItAwake", Frames(150, 1.0f / 60.0f), {{10, Act::FadeToMoments}}, {{100, Act::FadeToWork}}, 3},
        Case{"SpeedChangedWhileAsleep", Frames(120, 1.0f / 60.0f), {}, {{33, Act::Faster}}, 11},
        Case{"PosePutBackWhileAsleep", Frames(90, 1.0f / 60.0f), {{40, Act::Pose}}, {}, 13},
        Case{"SwitchedOffStandsStill", Frames(150, 1.0f / 60.0f), {}, {{20, Act::SwitchOff}, {80, Act::SwitchOn}}, 6}),
    [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace engine
