#include "game/utils/ui/Tweener.h"

#include <utility>

#include "engine/SceneObject.h"
#include "engine/Time.h"

namespace cubiklo::Utils::UI {

Tweener::Tweener() : onFinishedCallback(&Tweener::DoNothing) {}

void Tweener::OnEnable() {
  if (playOnStart) PlayTweener();
}

// On an inactive object the routine never runs, as with any routine there.
void Tweener::PlayTweener() { StartRoutine(Evaluate()); }

void Tweener::ResetTweener() { UpdateTransform(0.0f); }

void Tweener::AddOnFinishedCallback(std::function<void()> callback) { onFinishedCallback = std::move(callback); }

void Tweener::RemoveOnFinishedCallback() { onFinishedCallback = nullptr; }

engine::Routine Tweener::Evaluate() {
  for (;;) {
    bool waited = false;
    UpdateTransform(tweenerCurve.Evaluate(0.0f));
    if (startDelay > 0.0f) {
      co_await engine::Wait::Seconds(startDelay);
      waited = true;
    }
    currentTime = 0.0f;
    while (currentTime < duration) {
      UpdateTransform(tweenerCurve.Evaluate(currentTime / duration));
      currentTime += time().deltaTime;
      co_await engine::Wait::NextFrame();
      waited = true;
    }
    UpdateTransform(tweenerCurve.Evaluate(1.0f));
    if (onFinishedCallback) {
      // A copy: the callback may replace itself while it runs.
      const std::function<void()> callback = onFinishedCallback;
      callback();
    }
    // The callback may have switched the object off, which ends this evaluation; it must not
    // put the start value back over what the callback left.
    if (!gameObject().activeInHierarchy()) co_return;
    if (tweenerType != TweenerType::Loop) break;
    if (!waited) co_await engine::Wait::NextFrame();
  }
  if (disableOnFinished) gameObject().SetActive(false);
}

}  // namespace cubiklo::Utils::UI
