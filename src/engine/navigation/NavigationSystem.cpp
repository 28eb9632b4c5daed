#include "engine/navigation/NavigationSystem.h"

#include <algorithm>

#include "engine/World.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/navigation/NavMeshSource.h"

namespace engine {

NavigationSystem::NavigationSystem(World& world) : world_(&world), crowd_(std::make_unique<NavCrowd>(mesh_)) {
  systemId_ = world_->AddSystem([this](float dt) { Step(dt); });
}

NavigationSystem::~NavigationSystem() = default;

void NavigationSystem::AddSource(NavMeshSource& source) {
  if (std::find(sources_.begin(), sources_.end(), &source) == sources_.end()) sources_.push_back(&source);
}

void NavigationSystem::RemoveSource(NavMeshSource& source) { std::erase(sources_, &source); }

NavBuildInput NavigationSystem::CollectInput() const {
  NavBuildInput input;
  input.agentRadius = agentRadius;
  for (const NavMeshSource* source : sources_) {
    NavRect r;
    source->WorldRect(r.minX, r.minZ, r.maxX, r.maxZ);
    (source->area == NavArea::Walkable ? input.walkable : input.obstacles).push_back(r);
  }
  return input;
}

bool NavigationSystem::Rebuild() {
  const bool built = mesh_.Build(CollectInput());
  crowd_->OnNavMeshRebuilt();
  // Agents that were waiting for a surface join it now.
  for (NavMeshAgent* agent : agents_) {
    if (agent->id_ < 0) agent->Attach();
  }
  return built;
}

void NavigationSystem::Clear() {
  for (NavMeshAgent* agent : agents_) {
    if (agent->id_ >= 0) crowd_->RemoveAgent(agent->id_);
    agent->id_ = -1;
  }
  mesh_.Clear();
}

void NavigationSystem::AddAgent(NavMeshAgent& agent) {
  if (std::find(agents_.begin(), agents_.end(), &agent) == agents_.end()) agents_.push_back(&agent);
}

void NavigationSystem::RemoveAgent(NavMeshAgent& agent) {
  if (agent.id_ >= 0) crowd_->RemoveAgent(agent.id_);
  agent.id_ = -1;
  std::erase(agents_, &agent);
}

void NavigationSystem::Step(float dt) {
  if (agents_.empty() || mesh_.Empty()) return;
  crowd_->Update(dt);
  for (std::size_t i = 0; i < agents_.size(); ++i) agents_[i]->Sync(dt);
}

}  // namespace engine
