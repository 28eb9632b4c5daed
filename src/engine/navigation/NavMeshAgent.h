#pragma once
// A path-following agent on the world's walkable surface. While enabled and active it is
// moved by the navigation system after every component's Update; its object's position
// (and, with updateRotation, its heading) follow the agent.

#include <limits>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/navigation/NavCrowd.h"

namespace engine {

class NavigationSystem;

class NavMeshAgent : public Component {
 public:
  float radius = 0.1f;
  float angularSpeed = 720.0f;  // degrees per second when turning towards the velocity
  bool updateRotation = true;

  [[nodiscard]] float speed() const { return speed_; }
  void SetSpeed(float speed);
  [[nodiscard]] bool isStopped() const { return stopped_; }
  void SetStopped(bool stopped);
  [[nodiscard]] Vec3 destination() const { return destination_; }
  // Asks for a path to `target`; false when the agent is not on a surface yet.
  bool SetDestination(Vec3 target);
  [[nodiscard]] bool pathPending() const;
  [[nodiscard]] bool hasPath() const;
  // Distance left along the path; infinity while unknown.
  [[nodiscard]] float remainingDistance() const;
  [[nodiscard]] Vec3 velocity() const;
  // Puts the agent at `position` without walking there.
  void Warp(Vec3 position);
  [[nodiscard]] bool onNavMesh() const { return id_ >= 0; }
  // The walk on the surface, for saving a game; none while the agent is off the surface.
  [[nodiscard]] std::optional<NavCrowd::AgentState> WalkState() const;
  // Puts a saved walk back: the agent stands and walks exactly as it did.
  void SetWalkState(const NavCrowd::AgentState& state);

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class NavigationSystem;
  void Attach();        // joins the crowd once a mesh exists
  void Sync(float dt);  // copies the crowd's position into the transform
  NavigationSystem* system_ = nullptr;
  int id_ = -1;
  float speed_ = 1.0f;
  bool stopped_ = false;
  bool hasDestination_ = false;
  Vec3 destination_{};
};

}  // namespace engine
