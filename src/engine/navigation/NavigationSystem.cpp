/*
 * Keeps the registered sources and agents and passes them to a shared mesh and crowd. A new source
 * waits in a pending list until Rebuild turns it into a mesh shape, so later rebuilds add just the
 * sources registered since. Clear drops the mesh and queues all sources again. The world's step
 * callback updates the crowd first and then syncs the agents.
 */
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
  // The stored index may be stale, so it counts only if that slot holds this very source; adding
  // twice is then a no-op.
  if (source.systemIndex_ < sources_.size() && sources_[source.systemIndex_] == &source) return;
  source.systemIndex_ = sources_.size();
  sources_.push_back(&source);
  AddPending(source);
}

void NavigationSystem::AddPending(NavMeshSource& source) {
  // A shape id of -1 marks a source as sitting in pending_, and RemoveSource relies on that to
  // choose the list to clean.
  source.shapeId_ = -1;
  source.pendingIndex_ = pending_.size();
  pending_.push_back(&source);
}

void NavigationSystem::RemoveSource(NavMeshSource& source) {
  const std::size_t index = source.systemIndex_;
  if (index >= sources_.size() || sources_[index] != &source) return;
  // The last entry fills the gap, so removal takes constant time but changes the order: removing
  // index 1 of 4 moves the source at 3 to 1, and its stored index must follow.
  sources_[index] = sources_.back();
  sources_[index]->systemIndex_ = index;
  sources_.pop_back();
  if (source.shapeId_ >= 0) {
    mesh_.RemoveShape(source.shapeId_);
  } else {
    pending_[source.pendingIndex_] = pending_.back();
    pending_[source.pendingIndex_]->pendingIndex_ = source.pendingIndex_;
    pending_.pop_back();
  }
  source.shapeId_ = -1;
}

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
  mesh_.SetAgent(agentRadius, 0.0f);
  for (NavMeshSource* source : pending_) {
    NavRect r;
    source->WorldRect(r.minX, r.minZ, r.maxX, r.maxZ);
    source->shapeId_ = mesh_.AddShape(r, source->area == NavArea::Walkable);
  }
  pending_.clear();
  const bool built = mesh_.Commit();
  crowd_->OnNavMeshRebuilt();
  // Agents that were waiting for a surface join it now.
  for (NavMeshAgent* agent : agents_) {
    // A negative id means the agent is not in the crowd; agents already in it are left alone.
    if (agent->id_ < 0) agent->Attach();
  }
  return built;
}

void NavigationSystem::Clear() {
  for (NavMeshAgent* agent : agents_) {
    if (agent->id_ >= 0) crowd_->RemoveAgent(agent->id_);
    // With the id reset, the next Rebuild attaches the agent again.
    agent->id_ = -1;
  }
  mesh_.Clear();
  // The mesh forgot every shape: the next rebuild starts from all sources.
  pending_.clear();
  for (NavMeshSource* source : sources_) AddPending(*source);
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
  // Indexing stays valid even if a Sync call makes agents_ grow and reallocate.
  for (std::size_t i = 0; i < agents_.size(); ++i) agents_[i]->Sync(dt);
}

}  // namespace engine
