#pragma once
// Drives the employee's navigation agent: heads for a target, turns the employee towards
// it, and on arrival snaps the employee onto the target and calls the arrival callback.
//
// A stopped agent counts as arrived, so the arrival step (snap and callback) repeats every
// frame until the next NavigateTo releases the agent; every callback tolerates that.

#include <functional>

#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/SceneObject.h"

namespace engine {
class NavMeshAgent;
}

namespace cubiklo {

// The arrival callback.
using OnNavigateFinished = std::function<void()>;

class NavMeshController : public engine::Component {
 public:
  // Called on arrival; replaced by every NavigateTo.
  OnNavigateFinished NavigateFinishedCallback;

  // Without an agent this only records the target and the callback.
  void NavigateTo(engine::Transform& target, float speed, OnNavigateFinished del);

  // Arrival: no path pending, less than 0.1 left and a target set; or a stopped agent.
  [[nodiscard]] static bool HasArrived(bool pathPending, float remainingDistance, bool hasTarget, bool stopped) {
    return stopped || (hasTarget && !pathPending && remainingDistance < 0.1f);
  }

  [[nodiscard]] engine::Transform* target() const { return target_ ? &target_->transform : nullptr; }
  [[nodiscard]] engine::NavMeshAgent* agent() const { return agent_.Get(); }

 protected:
  void Start() override;
  void Update() override;

 private:
  void TakeAgent();
  void TurnTowardsTarget(const engine::Transform& goal);
  [[nodiscard]] bool Arrived() const;

  friend class SaveCapture;
  friend class RunRestorer;
  engine::Ref<engine::SceneObject> target_;
  engine::Ref<engine::NavMeshAgent> agent_;
  bool snapped_ = false;
};

}  // namespace cubiklo
