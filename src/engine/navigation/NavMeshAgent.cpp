/*
 * Keeps speed, stop flag and destination in the component and mirrors them into the shared crowd
 * while the agent holds an id there. With a negative id_ the settings are only stored and queries
 * return fallbacks. Attach replays the stored values on joining, so they may be set beforehand.
 * Sync carries motion back from crowd to transform.
 */
#include "engine/navigation/NavMeshAgent.h"

#include <cmath>

#include "engine/SceneObject.h"
#include "engine/World.h"
#include "engine/navigation/NavigationSystem.h"

namespace engine {

void NavMeshAgent::OnEnable() {
  system_ = &world().Service<NavigationSystem>();
  system_->AddAgent(*this);
  Attach();
}

void NavMeshAgent::OnDisable() {
  if (system_ != nullptr) system_->RemoveAgent(*this);
  system_ = nullptr;
}

void NavMeshAgent::Attach() {
  // An agent that already has an id leaves here, so repeated calls cannot add a second crowd
  // entry.
  if (system_ == nullptr || id_ >= 0 || system_->mesh().Empty()) return;
  id_ = system_->crowd().AddAgent(transform().position(), speed_, radius);
  if (id_ < 0) return;
  system_->crowd().SetStopped(id_, stopped_);
  if (hasDestination_) system_->crowd().SetDestination(id_, destination_);
}

void NavMeshAgent::SetSpeed(float speed) {
  speed_ = speed;
  if (id_ >= 0) system_->crowd().SetSpeed(id_, speed);
}

void NavMeshAgent::SetStopped(bool stopped) {
  stopped_ = stopped;
  if (id_ >= 0) system_->crowd().SetStopped(id_, stopped);
}

bool NavMeshAgent::SetDestination(Vec3 target) {
  destination_ = target;
  hasDestination_ = true;
  if (id_ < 0) return false;
  system_->crowd().SetDestination(id_, target);
  return true;
}

bool NavMeshAgent::pathPending() const {
  // Without a surface yet, a requested path is still to come.
  if (id_ < 0) return hasDestination_;
  return system_->crowd().PathPending(id_);
}

bool NavMeshAgent::hasPath() const { return id_ >= 0 && system_->crowd().HasPath(id_); }

float NavMeshAgent::remainingDistance() const {
  if (id_ < 0) return std::numeric_limits<float>::infinity();
  return system_->crowd().RemainingDistance(id_);
}

Vec3 NavMeshAgent::velocity() const { return id_ >= 0 ? system_->crowd().Velocity(id_) : Vec3{}; }

void NavMeshAgent::Warp(Vec3 position) {
  transform().SetPosition(position);
  if (id_ >= 0) system_->crowd().Warp(id_, position);
}

std::optional<NavCrowd::AgentState> NavMeshAgent::WalkState() const {
  if (id_ < 0) return std::nullopt;
  return system_->crowd().State(id_);
}

void NavMeshAgent::SetWalkState(const NavCrowd::AgentState& state) {
  speed_ = state.speed;
  stopped_ = state.stopped;
  hasDestination_ = state.hasDestination;
  destination_ = state.destination;
  if (id_ >= 0) system_->crowd().SetState(id_, state);
}

void NavMeshAgent::Sync(float dt) {
  if (id_ < 0) return;
  const Vec3 p = system_->crowd().Position(id_);
  Transform& self = transform();
  const Vec3 current = self.position();
  // Only x and z come from the crowd; the object keeps its own height, and an unchanged position
  // is not written.
  if (p.x != current.x || p.z != current.z) self.SetPosition({p.x, current.y, p.z});
  if (!updateRotation) return;
  const Vec3 v = system_->crowd().Velocity(id_);
  // Below 0.01 units per second the velocity gives no dependable direction, so the heading stays.
  if (v.x * v.x + v.z * v.z < 1e-4f) return;
  const Quat target = Quat::LookRotation({v.x, 0, v.z});
  const float angle = Quat::AngleBetween(self.rotation(), target);
  // Caps the turn per step: 720 degrees per second with dt 0.02 allows 14.4 degrees, so a
  // 90-degree turn gets t = 0.16. Tiny angles take t = 1, which avoids dividing by zero.
  const float t = angle > 1e-3f ? std::min(1.0f, angularSpeed * dt / angle) : 1.0f;
  self.SetRotation(Quat::Slerp(self.rotation(), target, t));
}

}  // namespace engine
