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

#include <functional>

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
  [[nodiscard]] float CurrentTime() const { return currentTime; }

 protected:
  void OnEnable() override;

 private:
  static void DoNothing() {}
  engine::Routine Evaluate();

  float currentTime = 0.0f;
  std::function<void()> onFinishedCallback;
};

}  // namespace cubiklo::Utils::UI
