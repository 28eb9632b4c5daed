#pragma once
// The world's walkable surface and the agents moving on it. Sources register themselves
// while enabled; a surface builder rebuilds the mesh on request, and a rebuild builds again
// only the tiles that sources enabled or disabled since the last one reach; agents are moved
// in the frame loop's systems phase and keep going across rebuilds.

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/navigation/NavCrowd.h"
#include "engine/navigation/NavMesh.h"

namespace engine {

class World;
class NavMeshSource;
class NavMeshAgent;

class NavigationSystem {
 public:
  explicit NavigationSystem(World& world);
  ~NavigationSystem();
  NavigationSystem(const NavigationSystem&) = delete;
  NavigationSystem& operator=(const NavigationSystem&) = delete;

  [[nodiscard]] NavMesh& mesh() { return mesh_; }
  [[nodiscard]] const NavMesh& mesh() const { return mesh_; }
  [[nodiscard]] NavCrowd& crowd() { return *crowd_; }
  float agentRadius = 0.1f;

  // Brings the mesh up to date with the registered sources; false when there is no walkable floor.
  bool Rebuild();
  void Clear();
  // World rectangles of the registered sources, as the last rebuild saw them.
  [[nodiscard]] NavBuildInput CollectInput() const;

  void AddSource(NavMeshSource& source);
  void RemoveSource(NavMeshSource& source);
  void AddAgent(NavMeshAgent& agent);
  void RemoveAgent(NavMeshAgent& agent);

 private:
  void Step(float dt);
  void AddPending(NavMeshSource& source);

  World* world_;
  NavMesh mesh_;
  std::unique_ptr<NavCrowd> crowd_;
  std::vector<NavMeshSource*> sources_;
  // Sources the mesh has no shape of yet.
  std::vector<NavMeshSource*> pending_;
  std::vector<NavMeshAgent*> agents_;
  std::uint64_t systemId_ = 0;
};

}  // namespace engine
