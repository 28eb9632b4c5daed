#pragma once
// The walkable surface: a single-tile Detour navmesh built straight from axis-aligned
// floor and obstacle footprints (no voxelisation), plus the path queries on it.
//
// The region is union(walkable) shrunk by the agent radius, minus every obstacle grown
// by it, snapped to a 1 cm vertex grid (coarser only for floors over 650 m across).
// Obstacles snap outward, so no path comes closer to a footprint than the radius. The
// region is cut into rectangles whose shared edges match exactly, because Detour links
// two polygons of one tile only along an edge both of them have. The rectangles are kept
// few and large along the ways people walk, because a path query costs about the same for
// every polygon it passes.
//
// Queries share one dtNavMeshQuery and its search state: not thread-safe.

#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <memory>
#include <vector>

#include "engine/Math.h"

namespace engine {

// A footprint on the floor plane; x and z are world units.
struct NavRect {
  float minX = 0.0f;
  float minZ = 0.0f;
  float maxX = 0.0f;
  float maxZ = 0.0f;
};

struct NavBuildInput {
  std::vector<NavRect> walkable;   // floor areas; they may overlap or touch, their union is walkable
  std::vector<NavRect> obstacles;  // footprints cut out of the floor
  float agentRadius = 0.1f;        // obstacles grow and floor edges shrink by this much
  float height = 0.0f;             // floor y
};

class NavMesh {
 public:
  NavMesh();
  ~NavMesh();
  NavMesh(const NavMesh&) = delete;
  NavMesh& operator=(const NavMesh&) = delete;

  // Replaces the previous mesh. Returns false, and keeps nothing, when no walkable area is left.
  bool Build(const NavBuildInput& input);
  void Clear();

  [[nodiscard]] bool Empty() const { return !mesh_; }
  [[nodiscard]] int PolygonCount() const { return polygonCount_; }
  // Changes on every Build and Clear, so agents can tell that their polygons are gone.
  [[nodiscard]] unsigned Generation() const { return generation_; }

  // Straight path from the mesh point nearest `from` to the one nearest `to`, both ends
  // included, so a target inside an obstacle ends beside it. False on an empty mesh or when
  // the two points are on parts of the floor that do not connect.
  [[nodiscard]] bool FindPath(Vec3 from, Vec3 to, std::vector<Vec3>& straightPath) const;
  // Nearest point of the mesh; false if the mesh is empty.
  [[nodiscard]] bool ClosestPoint(Vec3 p, Vec3& out) const;

  // Polygon-level access for agents: 0 when the mesh is empty.
  [[nodiscard]] dtPolyRef NearestPolygon(Vec3 p, Vec3& onMesh) const;
  // Complete polygon corridor between two located points; false if it does not reach `endRef`.
  [[nodiscard]] bool FindCorridor(dtPolyRef startRef, Vec3 start, dtPolyRef endRef, Vec3 end,
                                  std::vector<dtPolyRef>& polygons) const;
  // Corners of the straight path through a corridor from `start` to `end`, both ends included.
  [[nodiscard]] bool StraightPath(Vec3 start, Vec3 end, const std::vector<dtPolyRef>& polygons,
                                  std::vector<Vec3>& corners) const;

  [[nodiscard]] const dtNavMesh* Detour() const { return mesh_.get(); }
  [[nodiscard]] const dtNavMeshQuery* Query() const { return query_.get(); }
  // dtPathCorridor wants a mutable query even for its read-only searches.
  [[nodiscard]] dtNavMeshQuery* Query() { return query_.get(); }
  [[nodiscard]] const dtQueryFilter& Filter() const { return filter_; }

 private:
  struct MeshDeleter {
    void operator()(dtNavMesh* mesh) const;
  };
  struct QueryDeleter {
    void operator()(dtNavMeshQuery* query) const;
  };

  bool CreateDetourMesh(unsigned char* data, int size, int polygonCount);
  // Polygons of the complete corridor, into corridorScratch_; 0 if there is none.
  [[nodiscard]] bool Straighten(Vec3 start, Vec3 end, const dtPolyRef* polygons, int polygonCount,
                                std::vector<Vec3>& corners) const;
  [[nodiscard]] int SearchCorridor(dtPolyRef startRef, Vec3 start, dtPolyRef endRef, Vec3 end) const;

  std::unique_ptr<dtNavMesh, MeshDeleter> mesh_;
  std::unique_ptr<dtNavMeshQuery, QueryDeleter> query_;
  dtQueryFilter filter_;
  int polygonCount_ = 0;
  unsigned generation_ = 0;
  // Middle and half size of the mesh, for lookups from far off it.
  Vec3 centre_;
  float searchReach_ = 0.0f;
  float height_ = 0.0f;
  // Scratch for FindPath, sized to the mesh.
  mutable std::vector<dtPolyRef> corridorScratch_;
  mutable std::vector<float> pointScratch_;
};

}  // namespace engine
