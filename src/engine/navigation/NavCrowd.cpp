#include "engine/navigation/NavCrowd.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine {
namespace {

constexpr float kUnknownDistance = std::numeric_limits<float>::infinity();
constexpr std::size_t kNoCorner = std::numeric_limits<std::size_t>::max();
// Moves are made in steps of at most this; walks have been tuned with these steps.
constexpr float kMaxMoveStep = 0.5f;
// How near a rebuilt tile a point or a path may come and still keep the agent's plan: a
// polygon's tile holds the points on it within float error.
constexpr float kTouchMargin = 0.05f;

float PlanarDistance(Vec3 a, Vec3 b) { return std::hypot(b.x - a.x, b.z - a.z); }
float PlanarDistanceSquared(Vec3 a, Vec3 b) { return (b.x - a.x) * (b.x - a.x) + (b.z - a.z) * (b.z - a.z); }

}  // namespace

struct NavCrowd::Agent {
  struct Corner {
    Vec3 point;
    float lengthAfter = 0.0f;  // along the path from this corner to the goal
  };

  Vec3 position;
  Vec3 velocity;
  Vec3 destination;
  float speed = 0.0f;
  float radius = 0.0f;
  bool stopped = false;
  bool hasDestination = false;
  bool pending = false;
  bool hasPath = false;
  bool arrived = false;
  // False while the agent is off the mesh (no mesh yet, or nothing near it).
  bool onMesh = false;
  float remaining = kUnknownDistance;
  // The straight path still to walk, ending on the goal.
  std::vector<Corner> corners;
  size_t nextCorner = 0;
  // A copy of the corner walked to, kept in the agent: a frame's step reads the corner list
  // only when it reaches a corner. Holds corners[aheadIndex] unless aheadIndex is kNoCorner.
  Corner ahead;
  size_t aheadIndex = kNoCorner;
  // The polygon the agent stands on while it stands where it was put or where it arrived;
  // 0 while it walks, when the next plan looks it up.
  dtPolyRef polygon = 0;
};

NavCrowd::NavCrowd(NavMesh& mesh) : mesh_(mesh), meshGeneration_(mesh.Generation()) {}

NavCrowd::~NavCrowd() = default;

int NavCrowd::AddAgent(Vec3 position, float speed, float radius) {
  SyncWithMesh();
  auto agent = std::make_unique<Agent>();
  agent->position = position;
  agent->speed = std::max(0.0f, speed);
  agent->radius = radius;
  Seat(*agent);
  agents_.push_back(std::move(agent));
  return static_cast<int>(agents_.size()) - 1;
}

void NavCrowd::RemoveAgent(int id) {
  if (Find(id)) agents_[static_cast<size_t>(id)].reset();
}

void NavCrowd::SetDestination(int id, Vec3 target) {
  Agent* agent = Find(id);
  if (!agent) return;
  agent->destination = target;
  agent->hasDestination = true;
  agent->pending = true;
  ForgetPath(*agent);
}

void NavCrowd::ResetPath(int id) {
  Agent* agent = Find(id);
  if (!agent) return;
  agent->hasDestination = false;
  agent->pending = false;
  ForgetPath(*agent);
  agent->velocity = {};
  Seat(*agent);
}

void NavCrowd::SetStopped(int id, bool stopped) {
  if (Agent* agent = Find(id)) {
    agent->stopped = stopped;
    if (stopped) agent->velocity = {};
  }
}

void NavCrowd::SetSpeed(int id, float speed) {
  if (Agent* agent = Find(id)) agent->speed = std::max(0.0f, speed);
}

void NavCrowd::Warp(int id, Vec3 position) {
  SyncWithMesh();
  Agent* agent = Find(id);
  if (!agent) return;
  agent->position = position;
  agent->velocity = {};
  Seat(*agent);
  if (agent->hasDestination) SetDestination(id, agent->destination);
}

void NavCrowd::OnNavMeshRebuilt() { SyncWithMesh(); }

void NavCrowd::Update(float dt) {
  SyncWithMesh();
  for (const std::unique_ptr<Agent>& agent : agents_) {
    if (!agent) continue;
    if (agent->pending) Plan(*agent);
    if (agent->hasPath && !agent->arrived && !agent->stopped && dt > 0.0f) {
      Advance(*agent, dt);
    } else {
      agent->velocity = {};
    }
  }
}

std::optional<NavCrowd::AgentState> NavCrowd::State(int id) const {
  const Agent* agent = Find(id);
  if (!agent) return std::nullopt;
  AgentState state;
  state.position = agent->position;
  state.velocity = agent->velocity;
  state.destination = agent->destination;
  state.speed = agent->speed;
  state.remaining = agent->remaining;
  state.stopped = agent->stopped;
  state.hasDestination = agent->hasDestination;
  state.pending = agent->pending;
  state.hasPath = agent->hasPath;
  state.arrived = agent->arrived;
  state.onMesh = agent->onMesh;
  state.standsOnPolygon = agent->polygon != 0;
  for (const Agent::Corner& corner : agent->corners) {
    state.corners.push_back(corner.point);
    state.lengthsAfter.push_back(corner.lengthAfter);
  }
  state.nextCorner = agent->nextCorner;
  return state;
}

void NavCrowd::SetState(int id, const AgentState& state) {
  SyncWithMesh();
  Agent* agent = Find(id);
  if (!agent || state.corners.size() != state.lengthsAfter.size() || state.nextCorner > state.corners.size()) return;
  agent->position = state.position;
  agent->velocity = state.velocity;
  agent->destination = state.destination;
  agent->speed = std::max(0.0f, state.speed);
  agent->remaining = state.remaining;
  agent->stopped = state.stopped;
  agent->hasDestination = state.hasDestination;
  agent->pending = state.pending;
  agent->hasPath = state.hasPath;
  agent->arrived = state.arrived;
  agent->corners.clear();
  agent->aheadIndex = kNoCorner;
  for (std::size_t i = 0; i < state.corners.size(); ++i)
    agent->corners.push_back({state.corners[i], state.lengthsAfter[i]});
  agent->nextCorner = state.nextCorner;
  Vec3 onMesh;
  const dtPolyRef under = mesh_.NearestPolygon(agent->position, onMesh);
  agent->onMesh = state.onMesh && under != 0;
  agent->polygon = state.standsOnPolygon ? under : 0;
}

bool NavCrowd::Valid(int id) const { return Find(id) != nullptr; }

Vec3 NavCrowd::Position(int id) const {
  const Agent* agent = Find(id);
  return agent ? agent->position : Vec3{};
}

Vec3 NavCrowd::Velocity(int id) const {
  const Agent* agent = Find(id);
  return agent ? agent->velocity : Vec3{};
}

float NavCrowd::Speed(int id) const {
  const Agent* agent = Find(id);
  return agent ? agent->speed : 0.0f;
}

float NavCrowd::Radius(int id) const {
  const Agent* agent = Find(id);
  return agent ? agent->radius : 0.0f;
}

bool NavCrowd::Stopped(int id) const {
  const Agent* agent = Find(id);
  return agent && agent->stopped;
}

bool NavCrowd::PathPending(int id) const {
  const Agent* agent = Find(id);
  return agent && agent->pending;
}

bool NavCrowd::HasPath(int id) const {
  const Agent* agent = Find(id);
  return agent && agent->hasPath;
}

float NavCrowd::RemainingDistance(int id) const {
  const Agent* agent = Find(id);
  return agent ? agent->remaining : kUnknownDistance;
}

NavCrowd::Agent* NavCrowd::Find(int id) {
  return id >= 0 && static_cast<size_t>(id) < agents_.size() ? agents_[static_cast<size_t>(id)].get() : nullptr;
}

const NavCrowd::Agent* NavCrowd::Find(int id) const {
  return id >= 0 && static_cast<size_t>(id) < agents_.size() ? agents_[static_cast<size_t>(id)].get() : nullptr;
}

// Polygon references die with the tiles that hold them: after a rebuild the agents that need
// the new tiles are put back where they stand and their destinations planned again. Walking
// straight between the corners of a plan keeps to the polygons the plan passed, so a plan
// that passes no rebuilt tile is still sound.
void NavCrowd::SyncWithMesh() {
  if (mesh_.Generation() == meshGeneration_) return;
  const bool known = mesh_.ChangedSince(meshGeneration_, changes_);
  meshGeneration_ = mesh_.Generation();
  for (const std::unique_ptr<Agent>& agent : agents_) {
    if (!agent || (known && !Touched(*agent))) continue;
    Seat(*agent);
    ForgetPath(*agent);
    agent->pending = agent->hasDestination;
  }
}

bool NavCrowd::Touched(const Agent& agent) const {
  // Off the surface, or with no way to its destination: the new tiles may give it one.
  if (!agent.onMesh || (agent.hasDestination && !agent.pending && !agent.hasPath)) return true;
  const Vec3 p = agent.position;
  if (changes_.Touch(p, p, kTouchMargin)) return true;
  if (!agent.hasPath) return false;
  Vec3 from = p;
  for (size_t k = agent.nextCorner; k < agent.corners.size(); ++k) {
    if (changes_.Touch(from, agent.corners[k].point, kTouchMargin)) return true;
    from = agent.corners[k].point;
  }
  // A destination off the floor ends at the nearest floor, which a rebuilt tile nearer to it
  // would move.
  const float reach = PlanarDistance(agent.destination, from) + kTouchMargin;
  const Vec3 d = agent.destination;
  return changes_.Touch(NavRect{d.x - reach, d.z - reach, d.x + reach, d.z + reach});
}

void NavCrowd::Seat(Agent& agent) {
  Vec3 onMesh;
  agent.polygon = mesh_.NearestPolygon(agent.position, onMesh);
  agent.onMesh = agent.polygon != 0;
  if (agent.onMesh) agent.position = onMesh;
}

void NavCrowd::ForgetPath(Agent& agent) {
  agent.hasPath = false;
  agent.arrived = false;
  agent.remaining = kUnknownDistance;
  agent.corners.clear();
  agent.nextCorner = 0;
  agent.aheadIndex = kNoCorner;
}

dtPolyRef NavCrowd::StartPolygon(const Agent& agent) const {
  if (agent.polygon) return agent.polygon;
  Vec3 unused;
  return mesh_.NearestPolygon(agent.position, unused);
}

void NavCrowd::Plan(Agent& agent) {
  agent.pending = false;
  ForgetPath(agent);
  if (!agent.onMesh) Seat(agent);
  if (!agent.onMesh) return;
  Vec3 goal;
  const dtPolyRef goalPolygon = mesh_.NearestPolygon(agent.destination, goal);
  const dtPolyRef start = StartPolygon(agent);
  if (!goalPolygon || !start || !mesh_.FindCorridor(start, agent.position, goalPolygon, goal, polygons_)) return;
  agent.hasPath = true;
  StoreCorners(agent, goal);
  agent.arrived = agent.corners.empty();
  if (agent.arrived) {
    agent.polygon = start;
    agent.remaining = 0.0f;
    return;
  }
  // Where it arrives it stands on the goal's polygon; until then it is looked up when needed.
  agent.polygon = 0;
  agent.remaining = PlanarDistance(agent.position, agent.corners[0].point) + agent.corners[0].lengthAfter;
}

void NavCrowd::StoreCorners(Agent& agent, Vec3 goal) {
  if (!mesh_.StraightPath(agent.position, goal, polygons_, corners_)) return;
  // A corner closer than this to where the agent stands is where it stands already.
  constexpr float kMinCornerDistance = 0.01f;
  size_t first = 0;
  while (first < corners_.size() &&
         PlanarDistanceSquared(corners_[first], agent.position) <= kMinCornerDistance * kMinCornerDistance) {
    ++first;
  }
  agent.corners.resize(corners_.size() - first);
  for (size_t k = first; k < corners_.size(); ++k) agent.corners[k - first].point = corners_[k];
  for (size_t k = agent.corners.size(); k-- > 1;) {
    agent.corners[k - 1].lengthAfter =
        agent.corners[k].lengthAfter + PlanarDistance(agent.corners[k - 1].point, agent.corners[k].point);
  }
}

// Walks the corners for speed * dt; corners passed within the step cost no speed. The
// steps are cut at kMaxMoveStep, which fixes the arithmetic of every position on the way.
void NavCrowd::LookAhead(Agent& agent) {
  if (agent.aheadIndex == agent.nextCorner) return;
  agent.ahead = agent.corners[agent.nextCorner];
  agent.aheadIndex = agent.nextCorner;
}

void NavCrowd::Advance(Agent& agent, float dt) {
  const Vec3 start = agent.position;
  float budget = agent.speed * dt;
  while (budget > 0.0f && agent.nextCorner < agent.corners.size()) {
    LookAhead(agent);
    const Vec3 corner = agent.ahead.point;
    const float distance = PlanarDistance(agent.position, corner);
    const float step = std::min({distance, budget, kMaxMoveStep});
    const bool reaches = step >= distance;
    agent.position = reaches ? corner : Vec3::Lerp(agent.position, corner, step / distance);
    budget -= step;
    if (reaches) ++agent.nextCorner;
  }
  agent.arrived = agent.nextCorner == agent.corners.size();
  if (agent.arrived) {
    agent.remaining = 0.0f;
    agent.velocity = {};
    return;
  }
  LookAhead(agent);
  const Agent::Corner& next = agent.ahead;
  agent.remaining = PlanarDistance(agent.position, next.point) + next.lengthAfter;
  agent.velocity = (agent.position - start) / dt;
}

}  // namespace engine
