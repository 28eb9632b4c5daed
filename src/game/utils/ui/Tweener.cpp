#include "game/utils/ui/Tweener.h"

#include <algorithm>
#include <utility>

#include "engine/SceneObject.h"
#include "engine/Time.h"
#include "engine/World.h"

namespace cubiklo::Utils::UI {
namespace {

// A longer sleep is planned again when it ends; nothing is lost but a wake.
constexpr std::uint64_t kLongestSleep = std::uint64_t{1} << 20;

}  // namespace

Tweener::Tweener() : onFinishedCallback(&Tweener::DoNothing) {}

void Tweener::OnEnable() {
  if (playOnStart) PlayTweener();
}

void Tweener::OnDisable() {
  if (!asleep_) return;
  // Switched off alone, the evaluation goes on without its hook, frame by frame.
  if (!enabled()) return Rouse();
  // Every evaluation ends with the object: the target keeps what it showed last.
  Settle();
  asleep_ = false;
  Sleeping(false);
}

// On an inactive object the routine never runs, as with any routine there.
void Tweener::PlayTweener() {
  // The sleeper shares currentTime with the newcomer from now on: both go frame by frame.
  Rouse();
  const std::uint64_t ticket = ++nextTicket_;
  const engine::RoutineHandle handle = StartRoutine(Evaluate(ticket));
  // An evaluation that ended in its first step has left the list already.
  for (Running& r : running_) {
    if (r.ticket == ticket) r.handle = handle;
  }
}

void Tweener::ResetTweener() {
  // The reset value shows until the evaluation's next frame writes over it.
  Rouse();
  UpdateTransform(0.0f);
}

Tweener::Ticket::~Ticket() {
  if (Tweener* t = owner.Get()) std::erase_if(t->running_, [this](const Running& r) { return r.ticket == id; });
}

std::uint64_t Tweener::FramesToSleep(std::uint64_t ticket) const {
  if (running_.size() != 1 || running_[0].ticket != ticket || !running_[0].handle.Valid() || !CanSleep()) return 0;
  const float step = time().deltaTime;
  // The frames until the one whose check finds the pass over, adding up as the pass does.
  float t = currentTime;
  std::uint64_t frames = 1;
  while (t < duration && frames < kLongestSleep) {
    const float next = t + step;
    // A stopped clock (or one too slow to move the sum) sleeps until the frame time changes.
    if (!(next > t)) return kLongestSleep;
    t = next;
    ++frames;
  }
  return frames > 1 ? frames : 0;
}

void Tweener::FallAsleep() {
  asleep_ = true;
  sleeper_ = running_[0].handle;
  accountedThrough_ = time().frameCount;
  sleepStep_ = time().deltaTime;
  Sleeping(true);
}

void Tweener::Settle() {
  if (!asleep_) return;
  const std::uint64_t through = world().LastTurn(sleeper_);
  if (through <= accountedThrough_) return;
  for (std::uint64_t frame = accountedThrough_; frame < through; ++frame) {
    shownTime_ = currentTime;
    currentTime += sleepStep_;
  }
  accountedThrough_ = through;
  UpdateTransform(tweenerCurve.Evaluate(shownTime_ / duration));
}

void Tweener::WakeUp() {
  if (!asleep_) return;
  // Every frame before this one; this frame's step follows in the evaluation itself.
  for (std::uint64_t frame = accountedThrough_ + 1; frame < time().frameCount; ++frame) currentTime += sleepStep_;
  asleep_ = false;
  Sleeping(false);
}

void Tweener::Rouse() {
  if (!asleep_) return;
  Settle();
  asleep_ = false;
  Sleeping(false);
  world().Hurry(sleeper_);
}

void Tweener::AddOnFinishedCallback(std::function<void()> callback) { onFinishedCallback = std::move(callback); }

void Tweener::RemoveOnFinishedCallback() { onFinishedCallback = nullptr; }

engine::Routine Tweener::Evaluate(std::uint64_t ticket) {
  const Ticket held(*this, ticket);
  running_.push_back({ticket, {}});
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
      shownTime_ = currentTime;
      currentTime += time().deltaTime;
      waited = true;
      if (const std::uint64_t frames = FramesToSleep(ticket); frames > 0) {
        FallAsleep();
        co_await engine::Wait::FramesOrNewStep(frames);
        WakeUp();
      } else {
        co_await engine::Wait::NextFrame();
      }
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
