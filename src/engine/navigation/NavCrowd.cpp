#include "engine/navigation/NavCrowd.h"

#include <DetourPathCorridor.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

namespace engine {
namespace {

constexpr float kUnknownDistance = std::numeric_limits<float>::infinity();
// The corridor tracks moves with a small search; long hops could lose it.
constexpr float kMaxMoveStep = 0.5f;
// A move that ends farther than this from where it was aimed left the corridor.
constexpr float kMoveTolerance = 1e-3f;
constexpr int kMinCorridorCapacity = 256;

using Point3 = std::array<float, 3>;

Point3 ToDetour(Vec3 v) { return {v.x, v.y, v.z}; }
Vec3 FromDetour(const float* p) { return {p[0], p[1], p[2]}; }

float PlanarDistance(Vec3 a, Vec3 b) { return std::hypot(b.x - a.x, b.z - a.z); }

}  // namespace

struct NavCrowd::Agent {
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
  float remaining = kUnknownDistance;
  // The straight path still to walk, ending on the goal, and the length from each corner on.
  // Walking it exactly keeps it valid, so the funnel runs once per plan, not per frame.
  std::vector<Vec3> corners;
  std::vector<float> lengthAfter;
  size_t nextCorner = 0;
  int corridorCapacity = 0;
  // Null while the agent is off the mesh (no mesh yet, or nothing near it).
  std::unique_ptr<dtPathCorridor> corridor;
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

// Polygon references die with the mesh that made them: after a rebuild every agent is put
// back where it stands and its destination planned again.
void NavCrowd::SyncWithMesh() {
  if (mesh_.Generation() == meshGeneration_) return;
  meshGeneration_ = mesh_.Generation();
  for (const std::unique_ptr<Agent>& agent : agents_) {
    if (!agent) continue;
    Seat(*agent);
    ForgetPath(*agent);
    agent->pending = agent->hasDestination;
  }
}

void NavCrowd::Seat(Agent& agent) {
  Vec3 onMesh;
  const dtPolyRef polygon = mesh_.NearestPolygon(agent.position, onMesh);
  if (!polygon) {
    agent.corridor.reset();
    return;
  }
  // Sized for any path on this mesh, so a found path always fits.
  const int capacity = std::max(kMinCorridorCapacity, mesh_.PolygonCount() + 1);
  if (!agent.corridor || agent.corridorCapacity < capacity) {
    agent.corridor = std::make_unique<dtPathCorridor>();
    agent.corridorCapacity = capacity;
    if (!agent.corridor->init(capacity)) {
      agent.corridor.reset();
      return;
    }
  }
  agent.position = onMesh;
  const Point3 at = ToDetour(onMesh);
  agent.corridor->reset(polygon, at.data());
}

void NavCrowd::ForgetPath(Agent& agent) {
  agent.hasPath = false;
  agent.arrived = false;
  agent.remaining = kUnknownDistance;
  agent.corners.clear();
  agent.lengthAfter.clear();
  agent.nextCorner = 0;
}

void NavCrowd::Plan(Agent& agent) {
  agent.pending = false;
  ForgetPath(agent);
  if (!agent.corridor) Seat(agent);
  if (!agent.corridor) return;
  Vec3 goal;
  const dtPolyRef goalPolygon = mesh_.NearestPolygon(agent.destination, goal);
  const dtPolyRef start = agent.corridor->getFirstPoly();
  if (!goalPolygon || !mesh_.FindCorridor(start, agent.position, goalPolygon, goal, polygons_)) return;
  const Point3 target = ToDetour(goal);
  agent.corridor->setCorridor(target.data(), polygons_.data(), static_cast<int>(polygons_.size()));
  agent.hasPath = true;
  StoreCorners(agent);
  agent.arrived = agent.corners.empty();
  agent.remaining = agent.arrived ? 0.0f : PlanarDistance(agent.position, agent.corners[0]) + agent.lengthAfter[0];
}

void NavCrowd::StoreCorners(Agent& agent) {
  // A straight path has at most one corner per polygon, plus the ends.
  const int maxCorners = agent.corridor->getPathCount() + 2;
  cornerPoints_.resize(static_cast<size_t>(maxCorners) * 3);
  cornerFlags_.resize(static_cast<size_t>(maxCorners));
  cornerPolygons_.resize(static_cast<size_t>(maxCorners));
  const int count = agent.corridor->findCorners(cornerPoints_.data(), cornerFlags_.data(), cornerPolygons_.data(),
                                                maxCorners, mesh_.Query(), &mesh_.Filter());
  for (int k = 0; k < count; ++k) agent.corners.push_back(FromDetour(&cornerPoints_[static_cast<size_t>(k) * 3]));
  agent.lengthAfter.assign(agent.corners.size(), 0.0f);
  for (size_t k = agent.corners.size(); k-- > 1;) {
    agent.lengthAfter[k - 1] = agent.lengthAfter[k] + PlanarDistance(agent.corners[k - 1], agent.corners[k]);
  }
}

// Walks the corners for speed * dt; corners passed within the step cost no speed.
void NavCrowd::Advance(Agent& agent, float dt) {
  const Vec3 start = agent.position;
  float budget = agent.speed * dt;
  while (budget > 0.0f && agent.nextCorner < agent.corners.size()) {
    const Vec3 corner = agent.corners[agent.nextCorner];
    const float distance = PlanarDistance(agent.position, corner);
    const float step = std::min({distance, budget, kMaxMoveStep});
    const bool reaches = step >= distance;
    if (!MoveTo(agent, reaches ? corner : Vec3::Lerp(agent.position, corner, step / distance))) {
      // Knocked off its corridor: plan again from here next frame.
      agent.pending = true;
      break;
    }
    budget -= step;
    if (reaches) ++agent.nextCorner;
  }
  agent.arrived = !agent.pending && agent.nextCorner == agent.corners.size();
  if (agent.arrived) {
    agent.remaining = 0.0f;
    agent.velocity = {};
    return;
  }
  if (!agent.pending) {
    agent.remaining =
        PlanarDistance(agent.position, agent.corners[agent.nextCorner]) + agent.lengthAfter[agent.nextCorner];
  }
  agent.velocity = (agent.position - start) / dt;
}

bool NavCrowd::MoveTo(Agent& agent, Vec3 point) {
  const Point3 target = ToDetour(point);
  const bool moved = agent.corridor->movePosition(target.data(), mesh_.Query(), &mesh_.Filter());
  agent.position = FromDetour(agent.corridor->getPos());
  return moved && PlanarDistance(agent.position, point) <= kMoveTolerance;
}

}  // namespace engine
