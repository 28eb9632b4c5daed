#include "game/employees/NavMeshController.h"

#include <algorithm>

#include "engine/Math.h"
#include "engine/Time.h"
#include "engine/WiringFaults.h"
#include "engine/navigation/NavMeshAgent.h"

namespace cubiklo {
namespace {

constexpr float kTurnRate = 10.0f;

}  // namespace

void NavMeshController::Start() { TakeAgent(); }

void NavMeshController::TakeAgent() {
  if (agent_) return;
  agent_ = engine::RequireComponent<engine::NavMeshAgent>(*this, "NavMeshAgent");
  // This component turns the employee itself, towards the target rather than the velocity.
  if (agent_) agent_->updateRotation = false;
}

void NavMeshController::NavigateTo(engine::Transform& target, float speed, OnNavigateFinished del) {
  TakeAgent();
  target_ = &target.gameObject();
  if (engine::NavMeshAgent* agent = agent_.Get()) {
    agent->SetDestination(target.position());
    agent->SetSpeed(speed);
    agent->SetStopped(false);
  }
  snapped_ = false;
  NavigateFinishedCallback = std::move(del);
}

void NavMeshController::Update() {
  engine::SceneObject* goal = target_.Get();
  if (!Arrived()) {
    if (goal != nullptr) TurnTowardsTarget(goal->transform);
    return;
  }
  agent_->SetStopped(true);
  if (goal != nullptr) {
    // Standing on the target already (every frame after the first): nothing to write.
    const engine::Quat facing = goal->transform.rotation();
    const engine::Vec3 spot = goal->transform.position();
    engine::Transform& self = transform();
    if (self.rotation() != facing) self.SetRotation(facing);
    if (self.position() != spot) self.SetPosition(spot);
    // The agent is stopped short of the target (arrival counts from 0.1 away) and would pull
    // the employee back there every frame: put it on the target, once per navigation.
    if (!snapped_) {
      snapped_ = true;
      agent_->Warp(goal->transform.position());
    }
  }
  if (!NavigateFinishedCallback) return;
  // Held aside while it runs: it may start the next navigation, which replaces it. Moving
  // (rather than copying) keeps the repeated arrival step free of allocations.
  OnNavigateFinished callback = std::move(NavigateFinishedCallback);
  NavigateFinishedCallback = nullptr;
  callback();
  if (!NavigateFinishedCallback) NavigateFinishedCallback = std::move(callback);
}

bool NavMeshController::Arrived() const {
  const engine::NavMeshAgent* agent = agent_.Get();
  if (agent == nullptr) return false;
  return HasArrived(agent->pathPending(), agent->remainingDistance(), static_cast<bool>(target_), agent->isStopped());
}

void NavMeshController::TurnTowardsTarget(const engine::Transform& goal) {
  engine::Transform& self = transform();
  const engine::Vec3 from = self.position();
  const engine::Vec3 to = goal.position();
  // Only the heading about the vertical axis; standing on the target there is none.
  const engine::Vec3 flat{to.x - from.x, 0.0f, to.z - from.z};
  if (flat.x * flat.x + flat.z * flat.z < 1e-8f) return;
  const engine::Quat look = engine::Quat::LookRotation(flat);
  const float t = std::min(1.0f, kTurnRate * time().deltaTime);
  self.SetRotation(engine::Quat::Slerp(self.rotation(), look, t));
}

}  // namespace cubiklo
