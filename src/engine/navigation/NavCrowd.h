#pragma once
// Path-following agents on one NavMesh.
//
// A destination is planned on the next Update (PathPending until then), so several
// requests in one frame cost one search. A plan is a polygon search and the straight path
// through it; the agent then walks those corners at its speed, never overshoots, and stops
// exactly on the destination's nearest mesh point. Walking straight between the corners of a
// straight path never leaves the mesh, so Detour is asked nothing between plans, and an
// agent holds only its corners: its memory follows its path, not the mesh.
// There is no avoidance between agents: desk gaps are one agent wide, and pushing only
// makes agents stick in them (DetourCrowd with avoidance left half of 100 agents short of
// their seats after a minute, at twenty times the cost per frame).
//
// A rebuilt NavMesh is noticed on the next call (or told with OnNavMeshRebuilt): agents that
// stand on a tile built again, or whose way ahead crosses one, are put back on the new mesh
// where they stand and their destinations are planned again; the others walk on as planned.
// Ids are never reused; calls with an unknown id do nothing.

#include <memory>
#include <optional>
#include <vector>

#include "engine/Math.h"
#include "engine/navigation/NavMesh.h"

namespace engine {

class NavCrowd {
 public:
  // One agent's walk as plain values: a saved game puts its agents back exactly where and
  // how they were walking. The polygon under a standing agent is looked up again.
  struct AgentState {
    Vec3 position;
    Vec3 velocity;
    Vec3 destination;
    float speed = 0.0f;
    float remaining = 0.0f;
    bool stopped = false;
    bool hasDestination = false;
    bool pending = false;
    bool hasPath = false;
    bool arrived = false;
    bool onMesh = false;
    bool standsOnPolygon = false;
    std::vector<Vec3> corners;
    std::vector<float> lengthsAfter;  // one per corner
    std::size_t nextCorner = 0;
  };

  explicit NavCrowd(NavMesh& mesh);
  ~NavCrowd();
  NavCrowd(const NavCrowd&) = delete;
  NavCrowd& operator=(const NavCrowd&) = delete;

  // `radius` is kept for the caller; the mesh is already shrunk by its own build radius.
  int AddAgent(Vec3 position, float speed, float radius);
  void RemoveAgent(int id);

  void SetDestination(int id, Vec3 target);
  // Drops the destination; the agent stays where it is.
  void ResetPath(int id);
  void SetStopped(int id, bool stopped);
  void SetSpeed(int id, float speed);
  // Puts the agent at `position` (nearest mesh point) without walking; it keeps its destination.
  void Warp(int id, Vec3 position);
  void OnNavMeshRebuilt();

  void Update(float dt);

  [[nodiscard]] std::optional<AgentState> State(int id) const;
  // Ignores a state whose lists disagree in length or whose next corner is past the end.
  void SetState(int id, const AgentState& state);

  [[nodiscard]] bool Valid(int id) const;
  [[nodiscard]] Vec3 Position(int id) const;
  [[nodiscard]] Vec3 Velocity(int id) const;
  [[nodiscard]] float Speed(int id) const;
  [[nodiscard]] float Radius(int id) const;
  [[nodiscard]] bool Stopped(int id) const;
  [[nodiscard]] bool PathPending(int id) const;
  // True while a found path leads to the destination, arrival included.
  [[nodiscard]] bool HasPath(int id) const;
  // Distance left along the path: 0 on arrival, infinity while pending or without a path.
  [[nodiscard]] float RemainingDistance(int id) const;

 private:
  struct Agent;

  [[nodiscard]] Agent* Find(int id);
  [[nodiscard]] const Agent* Find(int id) const;
  void SyncWithMesh();
  // Whether a rebuild of the tiles in `changes_` leaves the agent without a sound plan.
  [[nodiscard]] bool Touched(const Agent& agent) const;
  void Seat(Agent& agent);
  static void ForgetPath(Agent& agent);
  void Plan(Agent& agent);
  [[nodiscard]] dtPolyRef StartPolygon(const Agent& agent) const;
  static void Advance(Agent& agent, float dt);
  // Brings the agent's copy of the corner it walks to up to date.
  static void LookAhead(Agent& agent);
  void StoreCorners(Agent& agent, Vec3 goal);

  NavMesh& mesh_;
  unsigned meshGeneration_ = 0;
  NavChanges changes_;
  std::vector<std::unique_ptr<Agent>> agents_;  // by id; null once removed
  // Scratch shared by all agents while planning.
  std::vector<dtPolyRef> polygons_;
  std::vector<Vec3> corners_;
};

}  // namespace engine
