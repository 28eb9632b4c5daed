/*
 * Pins down the timing and life cycle that all tweens share, apart from any target. A spy tween
 * logs curve values and ends of pass into one journal stamped with the frame number, and the tests
 * tick the world in exact steps and read that journal. Each frame writes the value for the
 * progress counted so far and then adds its own frame time, which is why many checks stop one
 * frame before an end and then take one more step. Delays, loops, pauses, resets, callbacks and
 * switching the object off are all checked this way.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <vector>

#include "engine/World.h"
#include "game/utils/ui/Tweener.h"

namespace cubiklo::Utils::UI {
namespace {

// Binary-exact frames: 1 s is exactly 64 frames, so the frame counts below are exact.
constexpr float kStep = 1.0f / 64.0f;
// Start and end of the test curve differ from 0, the value ResetTweener applies.
constexpr float kStart = 10.0f;
// With the linear curve the value is 10 + 10 * progress, so progress can be read off any journal
// entry, and the 0 of a reset cannot be mistaken for a curve value.
constexpr float kEnd = 20.0f;

// Writes every value it is given and every end of pass into one journal, with the frame.
class SpyTweener : public Tweener {
 public:
  // The order of the marks matters as much as their frames, since several can fall in one frame.
  // In an end mark the value is a filler and must not be read as a curve value.
  struct Mark {
    std::uint64_t frame = 0;
    bool finished = false;  // an end-of-pass callback, not a value
    float value = 0.0f;
  };

  // A tweener holds a single end callback, so a test that adds its own replaces this one and gets
  // no end marks unless it calls Finish itself.
  SpyTweener() {
    tweenerCurve = engine::AnimationCurve::Linear(0.0f, kStart, 1.0f, kEnd);
    AddOnFinishedCallback([this] { Finish(); });
  }

  void UpdateTransform(float curveValue) override { journal.push_back({Frame(), false, curveValue}); }
  void Finish() {
    journal.push_back({Frame(), true, 0.0f});
    // Notes the state at the time of the callback, which shows whether the object is switched off
    // before or after it.
    activeAtFinish.push_back(gameObject().activeInHierarchy());
  }

  [[nodiscard]] std::uint64_t Frame() const { return world().time.frameCount; }
  // Searches from the back and skips end marks. With no value written yet it returns -1, which
  // neither the curve (10 to 20) nor a reset (0) produces.
  [[nodiscard]] float LastValue() const {
    for (auto it = journal.rbegin(); it != journal.rend(); ++it) {
      if (!it->finished) return it->value;
    }
    return -1.0f;
  }
  [[nodiscard]] std::vector<std::uint64_t> FinishFrames() const {
    std::vector<std::uint64_t> frames;
    for (const Mark& m : journal) {
      if (m.finished) frames.push_back(m.frame);
    }
    return frames;
  }
  [[nodiscard]] std::size_t ValueCount() const { return journal.size() - FinishFrames().size(); }

  std::vector<Mark> journal;
  // Runs parallel to the result of FinishFrames: entry i belongs to the i-th end of pass.
  std::vector<bool> activeAtFinish;
};

// A tweener as game code makes it, with nothing but its own defaults.
class PlainTweener : public Tweener {
 public:
  // Keeps only the latest value; -1 means that nothing was written.
  void UpdateTransform(float curveValue) override { last = curveValue; }
  float last = -1.0f;
};

class TweenerTest : public ::testing::Test {
 protected:
  // As in the game, objects come on inside a running world, with a real frame time.
  TweenerTest() { world.Tick(kStep); }

  // The settings are made while the object is being built, so playOnStart and the others are in
  // place when it becomes active. When Make returns, a tween that plays on start has already
  // written its first value.
  SpyTweener& Make(const std::function<void(SpyTweener&)>& configure) {
    engine::SceneObject& object =
        world.Instantiate([&](engine::SceneObject& root) { configure(root.AddComponent<SpyTweener>()); });
    return *object.GetComponent<SpyTweener>();
  }
  void Frames(int frames) {
    for (int i = 0; i < frames; ++i) world.Tick(kStep);
  }
  engine::World world;
};

// The delay of 0.5 s is 32 frames and the pass of 2 s is 128, so the end is due on frame 160 after
// activation. The test stops at frames 31, 32, 159 and 160.
TEST_F(TweenerTest, OnceHoldsTheStartDuringTheDelayFollowsTheCurveThenFinishesAndSwitchesOff) {
  SpyTweener& tween = Make([](SpyTweener& t) {
    t.playOnStart = true;
    t.disableOnFinished = true;
    t.startDelay = 0.5f;
    t.duration = 2.0f;
  });
  const engine::SceneObject& object = tween.gameObject();
  ASSERT_EQ(tween.ValueCount(), 1u) << "the start value shows at once on activation";
  EXPECT_FLOAT_EQ(tween.LastValue(), kStart);

  Frames(31);
  EXPECT_EQ(tween.ValueCount(), 1u) << "nothing changes during the 0.5 s delay";
  // Frame 32 ends the delay and writes the start value a second time, since no progress has been
  // counted yet.
  Frames(1);
  EXPECT_EQ(tween.ValueCount(), 2u);
  EXPECT_FLOAT_EQ(tween.LastValue(), kStart);

  Frames(127);  // 2.5 s minus one frame
  EXPECT_TRUE(object.activeSelf());
  EXPECT_TRUE(tween.FinishFrames().empty());
  // One frame before the end the value is 10 + 10 * 127 / 128, about 19.92.
  EXPECT_FLOAT_EQ(tween.LastValue(), kStart + (kEnd - kStart) * 127.0f / 128.0f);

  Frames(1);
  EXPECT_FLOAT_EQ(tween.LastValue(), kEnd) << "a pass ends on exactly curve(1)";
  ASSERT_EQ(tween.FinishFrames().size(), 1u);
  EXPECT_TRUE(tween.activeAtFinish[0]) << "the callback runs before the object goes off";
  EXPECT_FALSE(object.activeSelf());
  // No routine may stay behind once the object has gone off.
  EXPECT_EQ(world.RoutineCount(), 0u);

  // With a rising curve the values must never step back, neither between delay and pass nor at the
  // end.
  float previous = kStart;
  for (const SpyTweener::Mark& m : tween.journal) {
    if (m.finished) continue;
    EXPECT_GE(m.value, previous) << "frame " << m.frame;
    previous = m.value;
  }
}

TEST_F(TweenerTest, FinishedNoticeResetAndReactivatedPlaysAgainFromTheStart) {
  SpyTweener& tween = Make([](SpyTweener& t) {
    t.playOnStart = true;
    t.disableOnFinished = true;
    t.duration = 1.0f;
  });
  // A pass of 1 s takes 64 frames, so 70 are enough for it to end and switch the object off.
  Frames(70);
  ASSERT_FALSE(tween.gameObject().activeSelf());
  // A reset still writes to an object that is off, so it shows its initial value before it is
  // switched on again.
  tween.ResetTweener();
  EXPECT_FLOAT_EQ(tween.LastValue(), 0.0f) << "reset applies exactly 0, not curve(0)";
  tween.gameObject().SetActive(true);
  EXPECT_FLOAT_EQ(tween.LastValue(), kStart);
  // The second pass also ends after exactly 64 frames, so nothing of the first one's progress is
  // carried over.
  Frames(64);
  EXPECT_EQ(tween.FinishFrames().size(), 2u);
  EXPECT_FALSE(tween.gameObject().activeSelf());
}

TEST_F(TweenerTest, LoopPassesFollowEachOtherWithoutPauseAndNeverSwitchOff) {
  SpyTweener& tween = Make([](SpyTweener& t) {
    t.playOnStart = true;
    t.disableOnFinished = true;  // ignored by a loop
    t.tweenerType = TweenerType::Loop;
    t.duration = 1.0f;
  });
  // Four passes of 64 frames, plus 2 frames that must not bring a fifth end.
  Frames(4 * 64 + 2);
  const std::vector<std::uint64_t> finishes = tween.FinishFrames();
  ASSERT_EQ(finishes.size(), 4u);
  for (std::size_t i = 1; i < finishes.size(); ++i) EXPECT_EQ(finishes[i] - finishes[i - 1], 64u) << "pass " << i;
  EXPECT_TRUE(tween.gameObject().activeSelf());

  // Around every end of pass, in the same frame: curve(1), the callback, curve(0) of the next.
  for (std::size_t i = 0; i < tween.journal.size(); ++i) {
    if (!tween.journal[i].finished) continue;
    // Needed before the neighbours are read: an end mark that came first or last in the journal
    // would put i - 1 or i + 1 out of range.
    ASSERT_GT(i, 0u);
    ASSERT_LT(i + 1, tween.journal.size());
    const SpyTweener::Mark& before = tween.journal[i - 1];
    const SpyTweener::Mark& after = tween.journal[i + 1];
    EXPECT_FLOAT_EQ(before.value, kEnd);
    EXPECT_FLOAT_EQ(after.value, kStart);
    EXPECT_EQ(before.frame, tween.journal[i].frame);
    EXPECT_EQ(after.frame, tween.journal[i].frame);
  }
}

// Each pass takes 16 frames of delay and 32 of movement, 48 in all. If only the first pass waited,
// the later ends would be 32 frames apart.
TEST_F(TweenerTest, LoopWaitsItsStartDelayBeforeEveryPass) {
  SpyTweener& tween = Make([](SpyTweener& t) {
    t.playOnStart = true;
    t.tweenerType = TweenerType::Loop;
    t.startDelay = 0.25f;
    t.duration = 0.5f;
  });
  // Read right after activation, so the first difference counts the first pass's delay as well.
  const std::uint64_t start = tween.Frame();
  Frames(3 * 48 + 1);
  const std::vector<std::uint64_t> finishes = tween.FinishFrames();
  ASSERT_EQ(finishes.size(), 3u);
  EXPECT_EQ(finishes[0] - start, 48u);
  EXPECT_EQ(finishes[1] - finishes[0], 48u);
  EXPECT_EQ(finishes[2] - finishes[1], 48u);
}

// The whole pass happens during activation: start value, end value and end mark are in the journal
// before the first tick. A negative duration behaves like zero.
TEST_F(TweenerTest, ZeroOrNegativeDurationOncePlaysStartAndEndInOneFrame) {
  for (const float duration : {0.0f, -1.0f}) {
    SCOPED_TRACE(duration);
    SpyTweener& tween = Make([&](SpyTweener& t) {
      t.playOnStart = true;
      t.duration = duration;
    });
    ASSERT_EQ(tween.journal.size(), 3u);
    EXPECT_FLOAT_EQ(tween.journal[0].value, kStart);
    EXPECT_FLOAT_EQ(tween.journal[1].value, kEnd);
    EXPECT_TRUE(tween.journal[2].finished);
    Frames(10);
    EXPECT_EQ(tween.journal.size(), 3u) << "the evaluation has ended";
    EXPECT_TRUE(tween.gameObject().activeSelf()) << "not asked to switch off";
    world.Destroy(tween.gameObject());
    Frames(1);
  }
  EXPECT_EQ(world.RoutineCount(), 0u);
}

TEST_F(TweenerTest, ZeroLengthLoopPlaysOnePassPerFrameInsteadOfHanging) {
  SpyTweener& tween = Make([](SpyTweener& t) {
    t.playOnStart = true;
    t.tweenerType = TweenerType::Loop;
    t.duration = 0.0f;
  });
  // The first pass ends during activation itself, so ten more frames give eleven ends, on frames 0
  // to 10 counted from here.
  const std::uint64_t start = tween.Frame();
  EXPECT_EQ(tween.FinishFrames().size(), 1u);
  Frames(10);
  const std::vector<std::uint64_t> finishes = tween.FinishFrames();
  ASSERT_EQ(finishes.size(), 11u);
  for (std::size_t i = 0; i < finishes.size(); ++i) EXPECT_EQ(finishes[i] - start, i);
  // The entry before the last is the end value, so the journal closes with an end mark. The next
  // pass's start value waits for the next frame, whereas a loop with a real duration writes it in
  // the same frame as the end.
  EXPECT_FLOAT_EQ(tween.journal[tween.journal.size() - 2].value, kEnd);
}

TEST_F(TweenerTest, TheLastAddedCallbackIsTheOnlyOneAndRemovingLeavesNone) {
  // With zero duration PlayTweener plays the whole pass inside the call, so the counters can be
  // checked without ticking.
  SpyTweener& tween = Make([](SpyTweener& t) { t.duration = 0.0f; });
  int a = 0;
  int b = 0;
  // This already replaces the spy's own callback, and the next call replaces this one in turn, so
  // a stays 0.
  tween.AddOnFinishedCallback([&] { ++a; });
  tween.AddOnFinishedCallback([&] { ++b; });
  tween.PlayTweener();
  EXPECT_EQ(a, 0);
  EXPECT_EQ(b, 1);

  tween.RemoveOnFinishedCallback();
  tween.PlayTweener();
  EXPECT_EQ(b, 1);
  EXPECT_FLOAT_EQ(tween.LastValue(), kEnd) << "the pass still ends, without a call";
}

// Sets no callback and no curve. The pass must still end without a crash, and the default curve
// brings the value from -1 to 1.
TEST_F(TweenerTest, AFreshTweenerEndsItsPassesWithTheDoNothingCallback) {
  engine::SceneObject& object =
      world.Instantiate([](engine::SceneObject& root) { root.AddComponent<PlainTweener>().duration = 0.0f; });
  auto& plain = *object.GetComponent<PlainTweener>();
  plain.PlayTweener();
  EXPECT_FLOAT_EQ(plain.last, 1.0f);
}

TEST_F(TweenerTest, CallbackThatResetsAndSwitchesOffHasTheLastWord) {
  // The request UI's pattern for its floating amount.
  SpyTweener& tween = Make([](SpyTweener& t) {
    t.playOnStart = true;
    t.tweenerType = TweenerType::Loop;
    t.duration = 0.5f;
  });
  // Replaces the spy's callback, so it calls Finish itself to keep the end mark in the journal.
  // Then the reset writes 0, and switching off ends the loop's routine before it can write the
  // next pass's start value.
  tween.AddOnFinishedCallback([&tween] {
    tween.Finish();
    tween.ResetTweener();
    tween.gameObject().SetActive(false);
  });
  // The pass takes 32 frames; the remaining 8 would show any value written after the switch-off.
  Frames(40);
  ASSERT_EQ(tween.FinishFrames().size(), 1u);
  EXPECT_FLOAT_EQ(tween.LastValue(), 0.0f) << "the ended loop does not show its start value again";
  EXPECT_EQ(world.RoutineCount(), 0u);
}

TEST_F(TweenerTest, ResetOnARunningTweenerShowsTheInitialValueUntilTheNextFrame) {
  SpyTweener& tween = Make([](SpyTweener& t) {
    t.playOnStart = true;
    t.duration = 1.0f;
  });
  Frames(16);
  const float before = tween.CurrentTime();
  tween.ResetTweener();
  EXPECT_FLOAT_EQ(tween.LastValue(), 0.0f);
  EXPECT_FLOAT_EQ(tween.CurrentTime(), before) << "the running pass is not restarted";
  Frames(1);
  // The next frame overwrites the 0 with the value for the progress reached before the reset, as
  // that frame's own time is added only after the write.
  EXPECT_FLOAT_EQ(tween.LastValue(), kStart + (kEnd - kStart) * before);
  // 16 + 1 + 47 makes 64 frames, the length of a pass that was never reset.
  Frames(64 - 17);
  EXPECT_EQ(tween.FinishFrames().size(), 1u) << "the pass ends when it would have anyway";
}

// Pauses once in the delay and once in the pass. The unpaused frames must add up to 32 for the
// delay and 64 for the pass, however many paused ones lie between.
TEST_F(TweenerTest, ZeroTimeScaleFreezesDelayAndProgress) {
  SpyTweener& tween = Make([](SpyTweener& t) {
    t.playOnStart = true;
    t.startDelay = 0.5f;
    t.duration = 1.0f;
  });
  // Half of the 32 frames of delay, so the pause falls in the middle of it.
  Frames(16);
  world.timeControl.Hold("test");
  Frames(500);
  EXPECT_EQ(tween.ValueCount(), 1u) << "the delay stands still";
  world.timeControl.Release("test");
  // The 16 frames left of the delay, then 20 frames into the pass.
  Frames(16 + 20);
  world.timeControl.Hold("test");
  // The first paused frame shows the progress counted up to the last running frame.
  Frames(1);
  const float value = tween.LastValue();
  const float progress = tween.CurrentTime();
  Frames(500);
  EXPECT_FLOAT_EQ(tween.LastValue(), value);
  EXPECT_FLOAT_EQ(tween.CurrentTime(), progress);
  EXPECT_TRUE(tween.FinishFrames().empty());
  world.timeControl.Release("test");
  // With the 20 frames before the pause this makes 63 of the pass's 64, so the end has to come on
  // the very next frame.
  Frames(64 - 20 - 1);
  EXPECT_TRUE(tween.FinishFrames().empty());
  Frames(1);
  EXPECT_EQ(tween.FinishFrames().size(), 1u) << "paused frames count for nothing";
}

TEST_F(TweenerTest, SwitchingTheObjectOffEndsTheEvaluationAndOnRestartsIt) {
  SpyTweener& tween = Make([](SpyTweener& t) {
    t.playOnStart = true;
    t.duration = 1.0f;
  });
  Frames(20);
  tween.gameObject().SetActive(false);
  // Counted after the switch-off, so the comparison shows that 200 more frames bring neither a
  // value nor an end mark.
  const std::size_t marks = tween.journal.size();
  Frames(200);
  EXPECT_EQ(tween.journal.size(), marks);
  EXPECT_EQ(world.RoutineCount(), 0u);

  tween.gameObject().SetActive(true);
  EXPECT_FLOAT_EQ(tween.LastValue(), kStart) << "a fresh pass starts on activation";
  Frames(64);
  // One end in total: the interrupted pass never reported one, and the new pass took its full 64
  // frames.
  EXPECT_EQ(tween.FinishFrames().size(), 1u);
}

TEST_F(TweenerTest, WithoutPlayOnStartNothingRunsUntilPlayTweener) {
  SpyTweener& tween = Make([](SpyTweener& t) { t.duration = 1.0f; });
  Frames(100);
  EXPECT_TRUE(tween.journal.empty());
  tween.PlayTweener();
  EXPECT_FLOAT_EQ(tween.LastValue(), kStart);

  tween.gameObject().SetActive(false);
  const std::size_t marks = tween.journal.size();
  // On an object that is off, the call writes not even a start value and leaves nothing to run
  // later.
  tween.PlayTweener();
  Frames(100);
  EXPECT_EQ(tween.journal.size(), marks) << "an inactive object plays nothing";
}

// Both evaluations add 1/64 s per frame to the same progress, so the pass of 1 s is over after
// about 32 frames instead of 64. Each evaluation then reports its own end, hence two.
TEST_F(TweenerTest, TwoEvaluationsShareOneClockAndBothFinish) {
  SpyTweener& tween = Make([](SpyTweener& t) { t.duration = 1.0f; });
  tween.PlayTweener();
  tween.PlayTweener();
  Frames(40);
  EXPECT_EQ(tween.FinishFrames().size(), 2u) << "both add their frame time, so the pass runs at double speed";
  // Long enough for a pass at normal speed, so an evaluation still running would show up as a
  // third end.
  Frames(100);
  EXPECT_EQ(tween.FinishFrames().size(), 2u);
}

}  // namespace
}  // namespace cubiklo::Utils::UI
