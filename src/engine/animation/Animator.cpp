#include "engine/animation/Animator.h"

#include <cmath>

#include "engine/SceneObject.h"
#include "engine/Time.h"

namespace engine {

Animator& Animator::AddState(AnimationState state) {
  if (current_.empty()) current_ = state.name;
  states_.push_back(std::move(state));
  return *this;
}

bool Animator::HasState(std::string_view name) const { return Find(name) != nullptr; }

const AnimationState* Animator::Find(std::string_view name) const {
  for (const auto& s : states_) {
    if (s.name == name) return &s;
  }
  return nullptr;
}

void Animator::CrossFade(std::string_view name, float transition) {
  if (Find(name) == nullptr) return;
  previous_ = current_;
  previousTime_ = time_;
  current_ = std::string(name);
  time_ = 0.0f;
  fadeTime_ = 0.0f;
  fadeLength_ = std::max(0.0f, transition);
  ++enterCount_;
}

void Animator::Update() { Advance(time().deltaTime); }

void Animator::Advance(float dt) {
  const AnimationState* state = Find(current_);
  if (state == nullptr) return;
  const float step = dt * speed;
  const float before = time_;
  float after = before + step;
  fadeTime_ += dt;
  previousTime_ += step;
  const float length = std::max(1e-4f, state->length);
  if (!state->loop) after = std::min(after, length);

  // Moments fire when the state's time (wrapped for loops) passes them.
  const std::string stateAtStart = current_;
  const int enters = enterCount_;
  for (const AnimationMoment& m : state->moments) {
    bool crossed = false;
    if (state->loop) {
      const float start = std::fmod(before, length);
      const float end = start + (after - before);
      crossed = (m.time > start && m.time <= end) || (m.time + length > start && m.time + length <= end) ||
                (before == 0.0f && m.time == 0.0f && step > 0.0f);
    } else {
      crossed = (m.time > before && m.time <= after) || (before == 0.0f && m.time == 0.0f && step > 0.0f);
    }
    if (crossed) gameObject().SendMessage(m.message);
    // A handler may have switched state (or torn the object down): stop here.
    if (current_ != stateAtStart || enterCount_ != enters || !Alive()) return;
  }
  time_ = after;
}

}  // namespace engine
