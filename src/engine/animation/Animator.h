#pragma once
// Named animation states with cross-fade, playback speed and state time. A state may carry
// named moments: when its time passes one, the message is sent to the object's components
// (an employee's jump animation calls "InitScream" and then "DestroyMe", for instance).
// The renderer poses models from `stateName`, `stateTime` and the fade.
//
// A state without moments needs nobody each frame: the animator then sleeps through its
// Update and its clocks are worked out when read, adding the same frame times in the same
// order as frame by frame. A new frame time, a switch of state, a pose, a new speed or being
// switched off ends the sleep.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Component.h"

namespace engine {

struct AnimationMoment {
  float time = 0.0f;
  std::string message;
};

struct AnimationState {
  std::string name;
  float length = 1.0f;  // seconds at speed 1
  bool loop = true;
  std::vector<AnimationMoment> moments;
};

class Animator : public Component {
 public:
  [[nodiscard]] float speed() const { return speed_; }
  void SetSpeed(float speed);

  using States = std::vector<AnimationState>;

  Animator& AddState(AnimationState state);
  // Takes a table of states made once for every copy of a template (states never change
  // once an animator plays); the first state is where it starts, as with AddState.
  void ShareStates(std::shared_ptr<const States> states);
  [[nodiscard]] bool HasState(std::string_view name) const;

  // Switches to `name`, blending from the current pose over `transition` seconds
  // (0: an immediate switch). Switching to the current state restarts it.
  void CrossFade(std::string_view name, float transition);
  void Play(std::string_view name) { CrossFade(name, 0.0f); }

  [[nodiscard]] const std::string& stateName() const { return current_; }
  [[nodiscard]] float stateTime() const {
    Settle();
    return time_;
  }
  // The previous state and how far the blend towards the current one has gone (1: done).
  [[nodiscard]] const std::string& previousStateName() const { return previous_; }
  [[nodiscard]] float previousStateTime() const {
    Settle();
    return previousTime_;
  }
  [[nodiscard]] float blend() const {
    Settle();
    return fadeLength_ > 0.0f ? std::min(1.0f, fadeTime_ / fadeLength_) : 1.0f;
  }
  // How many times the current state has been entered, for tests and the renderer.
  [[nodiscard]] int enterCount() const { return enterCount_; }

  // Where the animation stands, for saving a game; SetPose puts a saved one back (a state the
  // animator does not have leaves it as it was).
  struct Pose {
    std::string state;
    float time = 0.0f;
    std::string previous;
    float previousTime = 0.0f;
    float fadeTime = 0.0f;
    float fadeLength = 0.0f;
    int entered = 0;
  };
  [[nodiscard]] Pose pose() const;
  void SetPose(const Pose& pose);

  // Advances by `dt` seconds of game time; called by Update.
  void Advance(float dt);

 protected:
  void Update() override;
  void OnDisable() override;

 private:
  // Brings the clocks to the frames slept through so far (up to `through`, or as far as the
  // update phase has come).
  void Settle() const;
  void SettleThrough(std::uint64_t through) const;
  // Ends a sleep, settled first.
  void Wake();
  void Step(float dt);

  [[nodiscard]] const AnimationState* Find(std::string_view name) const;
  [[nodiscard]] std::size_t IndexOf(std::string_view name) const;  // states_.size() when missing
  [[nodiscard]] const States& states() const;

  std::shared_ptr<const States> states_;  // none: no state
  std::size_t currentIndex_ = 0;          // of current_ in states_; states_.size() or more: none yet
  std::string current_;
  std::string previous_;
  float speed_ = 1.0f;
  // The clocks; while asleep they stand at frame `through_` and each frame slept adds the
  // frame time `sleepDt_` it fell asleep with.
  mutable float time_ = 0.0f;
  mutable float previousTime_ = 0.0f;
  mutable float fadeTime_ = 0.0f;
  float fadeLength_ = 0.0f;
  int enterCount_ = 0;
  bool asleep_ = false;
  mutable std::uint64_t through_ = 0;
  float sleepDt_ = 0.0f;
};

}  // namespace engine
