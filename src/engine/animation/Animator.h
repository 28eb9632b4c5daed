#pragma once
// Named animation states with cross-fade, playback speed and state time. A state may carry
// named moments: when its time passes one, the message is sent to the object's components
// (an employee's jump animation calls "InitScream" and then "DestroyMe", for instance).
// The renderer poses models from `stateName`, `stateTime` and the fade.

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
  float speed = 1.0f;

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
  [[nodiscard]] float stateTime() const { return time_; }
  // The previous state and how far the blend towards the current one has gone (1: done).
  [[nodiscard]] const std::string& previousStateName() const { return previous_; }
  [[nodiscard]] float previousStateTime() const { return previousTime_; }
  [[nodiscard]] float blend() const { return fadeLength_ > 0.0f ? std::min(1.0f, fadeTime_ / fadeLength_) : 1.0f; }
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

 private:
  [[nodiscard]] const AnimationState* Find(std::string_view name) const;
  [[nodiscard]] std::size_t IndexOf(std::string_view name) const;  // states_.size() when missing
  [[nodiscard]] const States& states() const;

  std::shared_ptr<const States> states_;  // none: no state
  std::size_t currentIndex_ = 0;          // of current_ in states_; states_.size() or more: none yet
  std::string current_;
  std::string previous_;
  float time_ = 0.0f;
  float previousTime_ = 0.0f;
  float fadeTime_ = 0.0f;
  float fadeLength_ = 0.0f;
  int enterCount_ = 0;
};

}  // namespace engine
