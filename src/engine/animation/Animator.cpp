#include "engine/animation/Animator.h"

#include <cmath>

#include "engine/SceneObject.h"
#include "engine/Time.h"
#include "engine/World.h"

namespace engine {

namespace {
const Animator::States kNoStates;
}  // namespace

Animator& Animator::AddState(AnimationState state) {
  Wake();
  States grown = states();
  if (current_.empty()) {
    current_ = state.name;
    currentIndex_ = grown.size();
  }
  grown.push_back(std::move(state));
  states_ = std::make_shared<const States>(std::move(grown));
  return *this;
}

void Animator::ShareStates(std::shared_ptr<const States> states) {
  Wake();
  states_ = std::move(states);
  if (current_.empty() && !this->states().empty()) {
    current_ = this->states().front().name;
    currentIndex_ = 0;
  }
}

const Animator::States& Animator::states() const { return states_ != nullptr ? *states_ : kNoStates; }

bool Animator::HasState(std::string_view name) const { return Find(name) != nullptr; }

const AnimationState* Animator::Find(std::string_view name) const {
  const std::size_t index = IndexOf(name);
  return index < states().size() ? &states()[index] : nullptr;
}

std::size_t Animator::IndexOf(std::string_view name) const {
  for (std::size_t i = 0; i < states().size(); ++i) {
    if (states()[i].name == name) return i;
  }
  return states().size();
}

void Animator::SetSpeed(float speed) {
  if (speed == speed_) return;
  Wake();
  speed_ = speed;
}

void Animator::CrossFade(std::string_view name, float transition) {
  const std::size_t index = IndexOf(name);
  if (index >= states().size()) return;
  Wake();
  currentIndex_ = index;
  previous_ = current_;
  previousTime_ = time_;
  current_ = std::string(name);
  time_ = 0.0f;
  fadeTime_ = 0.0f;
  fadeLength_ = std::max(0.0f, transition);
  ++enterCount_;
}

void Animator::Update() {
  if (asleep_) {
    // Woken: the frames before this one were slept with the old frame time.
    SettleThrough(time().frameCount - 1);
    asleep_ = false;
  }
  Advance(time().deltaTime);
  // A state with moments is looked at every frame; a new frame time first shows whether it
  // stays (a host's varying frames would wake it every frame).
  if (currentIndex_ >= states().size() || !states()[currentIndex_].moments.empty() || world().FrameTimeChanged())
    return;
  asleep_ = true;
  through_ = time().frameCount;
  sleepDt_ = time().deltaTime;
  SleepUpdatesUntilNewStep();
}

void Animator::OnDisable() {
  // Switched off it stands still.
  if (!asleep_) return;
  Settle();
  asleep_ = false;
}

void Animator::Settle() const {
  if (asleep_) SettleThrough(world().UpdatedThrough(*this));
}

void Animator::SettleThrough(std::uint64_t through) const {
  for (; through_ < through; ++through_) const_cast<Animator*>(this)->Step(sleepDt_);
}

void Animator::Wake() {
  if (!asleep_) return;
  Settle();
  asleep_ = false;
  WakeUpdates();
}

Animator::Pose Animator::pose() const {
  Settle();
  return {current_, time_, previous_, previousTime_, fadeTime_, fadeLength_, enterCount_};
}

void Animator::SetPose(const Pose& pose) {
  const std::size_t index = IndexOf(pose.state);
  if (!pose.state.empty() && index >= states().size()) return;
  Wake();
  currentIndex_ = pose.state.empty() ? states().size() : index;
  current_ = pose.state;
  time_ = pose.time;
  previous_ = pose.previous;
  previousTime_ = pose.previousTime;
  fadeTime_ = pose.fadeTime;
  fadeLength_ = pose.fadeLength;
  enterCount_ = pose.entered;
}

void Animator::Step(float dt) {
  // A sleeping state has no moments: the clocks alone, as Advance moves them.
  const bool loop = states()[currentIndex_].loop;
  const float length = std::max(1e-4f, states()[currentIndex_].length);
  const float step = dt * speed_;
  float after = time_ + step;
  fadeTime_ += dt;
  previousTime_ += step;
  if (!loop) after = std::min(after, length);
  time_ = after;
}

void Animator::Advance(float dt) {
  Settle();
  if (currentIndex_ >= states().size()) return;
  // Read by index each time: a message handler may add states and move the list.
  const bool loop = states()[currentIndex_].loop;
  const float length = std::max(1e-4f, states()[currentIndex_].length);
  const float step = dt * speed_;
  const float before = time_;
  float after = before + step;
  fadeTime_ += dt;
  previousTime_ += step;
  if (!loop) after = std::min(after, length);

  // Moments fire when the state's time (wrapped for loops) passes them.
  const std::size_t playing = currentIndex_;
  const int enters = enterCount_;
  for (std::size_t i = 0; i < states()[playing].moments.size(); ++i) {
    const AnimationMoment& m = states()[playing].moments[i];
    bool crossed = false;
    if (loop) {
      const float start = std::fmod(before, length);
      const float end = start + (after - before);
      crossed = (m.time > start && m.time <= end) || (m.time + length > start && m.time + length <= end) ||
                (before == 0.0f && m.time == 0.0f && step > 0.0f);
    } else {
      crossed = (m.time > before && m.time <= after) || (before == 0.0f && m.time == 0.0f && step > 0.0f);
    }
    if (crossed) gameObject().SendMessage(std::string(m.message));
    // A handler may have switched state (every switch is an entry) or torn the object down.
    if (enterCount_ != enters || !Alive()) return;
  }
  time_ = after;
}

}  // namespace engine
