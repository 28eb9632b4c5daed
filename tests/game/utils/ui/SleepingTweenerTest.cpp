/*
 * Runs two tweens with the same settings side by side, one that may sleep between reads and one
 * kept awake, and demands that nobody reading them can tell the difference. A parameterized case
 * supplies the frame times and the acts to apply to both. After each tick the test compares active
 * state and number of ended passes, and on some frames the rectangle and the progress too. Two
 * reader routines also record both rectangles within the frame, and their records are compared at
 * the end.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "engine/World.h"
#include "engine/ui/RectTransform.h"
#include "game/utils/ui/AnchoredPositionTweener.h"

namespace cubiklo::Utils::UI {
namespace {

using engine::SceneObject;
using engine::Vec2;

// The same tween kept awake: it writes its target every frame, as every tween once did.
class AwakeTweener : public AnchoredPositionTweener {
 protected:
  // The only difference from the tween under test, so any mismatch between the two comes from
  // sleeping.
  [[nodiscard]] bool CanSleep() const override { return false; }
};

// Reads both targets from its own routine, which has its turn before or after theirs.
class Reader : public engine::Component {
 public:
  // Never finishes by itself: it reads, then waits for the next frame. Both rectangles must
  // outlive the routine. The two are read back to back, so a pair always belongs to the same
  // moment.
  engine::Routine Read(engine::RectTransform* a, engine::RectTransform* b) {
    for (;;) {
      seen.emplace_back(a->CanvasRect(), b->CanvasRect());
      co_await engine::Wait::NextFrame();
    }
  }
  std::vector<std::pair<engine::Rect, engine::Rect>> seen;
};

enum class Act { Offset, Reset, PlayAgain, DisableTween, EnableTween, SwitchOff, SwitchOn };

struct Case {
  const char* name;
  std::vector<float> steps;               // one frame time per frame
  std::vector<std::pair<int, Act>> acts;  // before the frame of that index
  int readEvery = 1;                      // frames between reads of the targets
  TweenerType type = TweenerType::Once;
  float delay = 0.0f;
  bool switchOffAtEnd = true;  // the end-of-pass callback resets and switches off, as the amounts do
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

std::vector<float> Frames(int count, float step) { return std::vector<float>(static_cast<std::size_t>(count), step); }

std::vector<float> Join(std::vector<std::vector<float>> parts) {
  std::vector<float> all;
  for (const auto& p : parts) all.insert(all.end(), p.begin(), p.end());
  return all;
}

// Cycles through five frame times from 0.011 s to 0.0258 s, so progress advances unevenly, though
// in the same way on every run.
std::vector<float> Varying(int count) {
  std::vector<float> steps;
  for (int i = 0; i < count; ++i) steps.push_back(0.011f + 0.0037f * static_cast<float>(i % 5));
  return steps;
}

// Becomes the last part of the test's name, so case names must be unique and made of letters and
// digits.
std::string Name(const ::testing::TestParamInfo<Case>& info) { return info.param.name; }

class SleepingTweenerTest : public ::testing::TestWithParam<Case> {
 protected:
  // `which`: 0 the awake one, 1 the sleeping one, for the count of ends.
  template <class T>
  T& Make(const Case& c, int which) {
    SceneObject& object = world.Instantiate([&](SceneObject& root) {
      root.AddComponent<engine::RectTransform>();
      auto& t = root.AddComponent<T>();
      t.initialPosition = {0.0f, 112.0f, 0.0f};
      t.finalPosition = {0.0f, 152.0f, 0.0f};
      t.tweenerCurve = engine::AnimationCurve::EaseInOut(0.0f, 0.0f, 1.0f, 1.0f);
      t.duration = 0.9f;
      t.startDelay = c.delay;
      t.tweenerType = c.type;
      t.playOnStart = true;
      // Left off so that playOnStart does not begin a pass yet. The test switches both tweens on
      // itself, between the starts of the two readers.
      root.SetActive(false);
    });
    T& tween = *object.GetComponent<T>();
    if (c.switchOffAtEnd) {
      // Takes the tween by reference, which holds because the callback belongs to that same tween.
      // The reset comes before the switch-off, so the object goes off showing its initial
      // position.
      tween.AddOnFinishedCallback([&tween, this, which] {
        ++finishes[which];
        tween.ResetTweener();
        tween.gameObject().SetActive(false);
      });
    }
    return tween;
  }

  void Apply(Act act, Tweener& tween) {
    switch (act) {
      case Act::Offset:
        // The cast is valid because both tweens under test are AnchoredPositionTweeners,
        // AwakeTweener by inheritance.
        static_cast<AnchoredPositionTweener&>(tween).SetOffset({7.0f, -3.0f});
        break;
      case Act::Reset:
        tween.ResetTweener();
        break;
      case Act::PlayAgain:
        tween.PlayTweener();
        break;
      case Act::DisableTween:
        tween.SetEnabled(false);
        break;
      case Act::EnableTween:
        tween.SetEnabled(true);
        break;
      case Act::SwitchOff:
        tween.gameObject().SetActive(false);
        break;
      case Act::SwitchOn:
        tween.gameObject().SetActive(true);
        break;
    }
  }

  engine::World world;
  int finishes[2] = {0, 0};
};

TEST_P(SleepingTweenerTest, ShowsWhatAnEvaluationFrameByFrameShowsWheneverItIsRead) {
  const Case& c = GetParam();
  // One tick first, so that the tweens are switched on in a world that already has a real frame
  // time.
  world.Tick(1.0f / 60.0f);
  SceneObject& readers = world.Instantiate([](SceneObject& root) {
    root.AddComponent<Reader>();
    root.AddComponent<Reader>();
  });
  AwakeTweener& awake = Make<AwakeTweener>(c, 0);
  AnchoredPositionTweener& sleeping = Make<AnchoredPositionTweener>(c, 1);
  auto* awakeRect = awake.gameObject().GetComponent<engine::RectTransform>();
  auto* sleepingRect = sleeping.gameObject().GetComponent<engine::RectTransform>();
  std::vector<Reader*> readersOf;
  readers.GetComponents(readersOf);
  // One reader has its turn before the tweens', the other after.
  readersOf[0]->StartRoutine(readersOf[0]->Read(awakeRect, sleepingRect));
  awake.gameObject().SetActive(true);
  sleeping.gameObject().SetActive(true);
  readersOf[1]->StartRoutine(readersOf[1]->Read(awakeRect, sleepingRect));

  for (std::size_t frame = 0; frame < c.steps.size(); ++frame) {
    // An act numbered 13 is applied after thirteen ticks and before the fourteenth. Both tweens
    // get it before that tick, so they meet it at the same progress.
    for (const auto& [at, act] : c.acts) {
      if (static_cast<std::size_t>(at) != frame) continue;
      Apply(act, awake);
      Apply(act, sleeping);
    }
    world.Tick(c.steps[frame]);
    SCOPED_TRACE("frame " + std::to_string(frame));
    ASSERT_EQ(awake.gameObject().activeSelf(), sleeping.gameObject().activeSelf());
    ASSERT_EQ(finishes[0], finishes[1]) << "a pass ends on the same frame";
    // Thins out only the two comparisons below; the reader routines go on reading every frame.
    // Frame 0 is compared in every case, since 0 leaves no remainder.
    if (frame % static_cast<std::size_t>(c.readEvery) != 0) continue;
    // Exact equality, not nearness: waking up must give the same floats that adding up frame by
    // frame gives.
    ASSERT_EQ(awakeRect->CanvasRect(), sleepingRect->CanvasRect());
    ASSERT_EQ(awake.CurrentTime(), sleeping.CurrentTime());
  }
  for (const Reader* reader : readersOf) {
    for (std::size_t i = 0; i < reader->seen.size(); ++i) {
      ASSERT_EQ(reader->seen[i].first, reader->seen[i].second) << "read in the routine phase, frame " << i;
    }
  }
  // Guards against a case too short to end a pass. The loop case adds no callback, so its count
  // stays 0 and the added 1 lets it through.
  EXPECT_GT(finishes[1] + (c.type == TweenerType::Loop ? 1 : 0), 0) << "the case ends a pass";
}

// A pass lasts 0.9 s, which is about 54 frames at 1/60 s. The acts at 13, 21 and 25 therefore fall
// inside the first pass, while the switch-ons at 61 and 122 each come after a pass has ended and
// switched its object off. The zero frame times stand for a pause, and the pass has to resume from
// where it stopped.
INSTANTIATE_TEST_SUITE_P(
    Passes, SleepingTweenerTest,
    ::testing::Values(
        Case{"SteadyFramesReadEveryFrame", Frames(120, 1.0f / 60.0f), {}, 1},
        Case{"SteadyFramesReadRarely", Frames(120, 1.0f / 60.0f), {}, 17},
        Case{"PausedHalfway", Join({Frames(20, 1.0f / 60.0f), Frames(30, 0.0f), Frames(60, 1.0f / 60.0f)}), {}, 3},
        Case{"HostFramesOfVaryingLength", Varying(150), {}, 2},
        Case{"OffsetMovedWhileAsleep", Frames(100, 1.0f / 60.0f), {{13, Act::Offset}}, 9},
        Case{"ResetWhileAsleep", Frames(100, 1.0f / 60.0f), {{21, Act::Reset}}, 1},
        Case{"SecondEvaluationJoins", Frames(150, 1.0f / 60.0f), {{25, Act::PlayAgain}}, 4},
        Case{"TweenDisabledAloneGoesOn",
             Frames(100, 1.0f / 60.0f),
             {{10, Act::DisableTween}, {30, Act::EnableTween}},
             5},
        Case{"SwitchedOffAndOnAgain", Frames(160, 1.0f / 60.0f), {{30, Act::SwitchOff}, {40, Act::SwitchOn}}, 6},
        Case{"ShownAgainEverySecond", Frames(200, 1.0f / 60.0f), {{61, Act::SwitchOn}, {122, Act::SwitchOn}}, 11},
        Case{"LoopWithDelayAndNoSwitchOff",
             Join({Frames(90, 1.0f / 64.0f), Frames(5, 0.0f), Varying(90)}),
             {},
             7,
             TweenerType::Loop,
             0.25f,
             false}),
    Name);

}  // namespace
}  // namespace cubiklo::Utils::UI
