#pragma once
// A small burst of quads ("particle_quad" models on the children of its object): the sparks
// of a smashed computer, the puff left at a window. Play() while playing keeps the running
// burst; the component only updates while a burst runs, so an idle effect costs nothing.

#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"

namespace engine {
class MeshRenderer;
}

namespace cubiklo {

class EmployeeParticles : public engine::Component {
 public:
  // Designer-set.
  float duration = 1.0f;
  float spread = 0.4f;           // how far the quads fly out, in world units
  float rise = 0.3f;             // how far they rise
  float startSize = 0.08f;       // quad size at the start, shrinking to nothing
  bool destroyWhenDone = false;  // for an effect left behind on its own

  // Call on an active object: an effect that has not woken up yet cannot play.
  void Play();
  // One frame of a running burst (what Update does); a burst built during the frame's
  // updates takes its first one at once, as one built in advance would.
  void Step();
  [[nodiscard]] bool isPlaying() const { return playing_; }
  [[nodiscard]] float elapsed() const { return elapsed_; }

 protected:
  void Awake() override;
  void Update() override;

 private:
  void Show(bool visible);
  void Pose(float t);

  std::vector<engine::MeshRenderer*> quads_;  // on this object's children: they live as long as it does
  std::vector<engine::Vec3> directions_;
  float elapsed_ = 0.0f;
  bool playing_ = false;
};

}  // namespace cubiklo
