#pragma once
// Animates one property of its own scene object along a designer-drawn curve. The timing
// lives here; a subclass only says how a curve value lands on its target (UpdateTransform).
//
// One evaluation is a routine on the tweener's own object; each pass runs like this:
//   1. UpdateTransform(curve(0)) at once, so the start shows while the delay runs;
//   2. if startDelay > 0, wait that long (scaled game time: a paused game stands still);
//   3. currentTime := 0;
//   4. while currentTime < duration: UpdateTransform(curve(currentTime / duration)), add this
//      frame's scaled deltaTime to currentTime, wait for the next frame;
//   5. UpdateTransform(curve(1)), the exact end value whatever the frame times were;
//   6. the end-of-pass callback, if one is set;
//   7. Loop: back to 1 in the same frame. Once: deactivate the object if disableOnFinished.
// A pass that never waited (no delay, duration <= 0) is followed by one frame's wait when
// looping, so a zero-length loop plays one pass per frame instead of spinning forever.
// The evaluation ends when the object is switched off, also by the callback itself.
//
// Evaluations are not exclusive: a second PlayTweener runs beside the first, both drive
// the target and both advance the one shared currentTime.
//
// A target that can be written when it is read (CanSleep, and the subclass calls Settle
// before every read) is not written every frame: a lone evaluation past its first frame
// sleeps until the frame its pass ends, and a read replays the frames it slept through,
// adding up the same frame times in the same order, so every value read and the frame of
// every end are those of a pass run frame by frame. A change of frame time (a pause, a
// host's varying frame) wakes it to plan again; a second evaluation, a reset and switching
// off settle it first. The curve, duration and end points must not change during a pass.

#include <cstdint>
#include <functional>
#include <vector>

#include "engine/AnimationCurve.h"
#include "engine/Component.h"
#include "engine/Routine.h"
#include "game/utils/ui/TweenerType.h"

namespace cubiklo::Utils::UI {

class Tweener : public engine::Component {
 public:
  Tweener();

  // Designer-set.
  bool playOnStart = false;        // start an evaluation every time the object is activated
  bool disableOnFinished = false;  // switch the object off after a one-shot pass
  engine::AnimationCurve tweenerCurve = engine::AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 1.0f);
  TweenerType tweenerType = TweenerType::Once;
  float startDelay = 0.0f;  // seconds before every pass; none when 0 or negative
  float duration = 1.0f;    // seconds of one pass

  void PlayTweener();
  // Shows the exact initial value (not curve(0)); a running evaluation goes on regardless.
  void ResetTweener();
  // There is one end-of-pass callback: this replaces it.
  void AddOnFinishedCallback(std::function<void()> callback);
  void RemoveOnFinishedCallback();

  // Puts a curve value on the target.
  virtual void UpdateTransform(float curveValue) = 0;

  // Seconds into the current pass.
  [[nodiscard]] float CurrentTime() {
    Settle();
    return currentTime;
  }

 protected:
  void OnEnable() override;
  void OnDisable() override;

  // Whether the target is read through Settle, so that a lone evaluation may sleep.
  [[nodiscard]] virtual bool CanSleep() const { return false; }
  // Told when an evaluation falls asleep and when it wakes: the time to hook the reads.
  virtual void Sleeping(bool /*asleep*/) {}
  // Writes the value the target would hold now had the pass run frame by frame.
  void Settle();

 private:
  struct Running {
    std::uint64_t ticket = 0;
    engine::RoutineHandle handle;
  };
  // Leaves the list of running evaluations with its routine, however that ends.
  struct Ticket {
    engine::Ref<Tweener> owner;
    std::uint64_t id = 0;
    Ticket(Tweener& tweener, std::uint64_t ticket) : owner(tweener), id(ticket) {}
    Ticket(const Ticket&) = delete;
    Ticket& operator=(const Ticket&) = delete;
    ~Ticket();
  };

  static void DoNothing() {}
  engine::Routine Evaluate(std::uint64_t ticket);
  // Frames to sleep after this frame's step, 0 to run the next frame.
  [[nodiscard]] std::uint64_t FramesToSleep(std::uint64_t ticket) const;
  void FallAsleep();
  void WakeUp();
  // Settles and wakes the sleeper at its next turn: the frames go on one by one.
  void Rouse();

  float currentTime = 0.0f;
  std::function<void()> onFinishedCallback;
  std::uint64_t nextTicket_ = 0;
  std::vector<Running> running_;
  // While an evaluation sleeps: its routine, the last frame accounted for, the frame time
  // every slept frame adds, and the time of the value shown (before that frame's addition).
  bool asleep_ = false;
  engine::RoutineHandle sleeper_;
  std::uint64_t accountedThrough_ = 0;
  float sleepStep_ = 0.0f;
  float shownTime_ = 0.0f;
};

}  // namespace cubiklo::Utils::UI
