#pragma once
// The walkable surface: a tiled Detour navmesh built from floor and obstacle footprints, plus
// the path queries on it.
//
// Footprints are kept as shapes between builds. Adding or removing one marks the tiles it
// reaches (its rectangle grown by the agent radius), and Commit rebuilds only those, so an
// office that grows by a ring rebuilds the tiles along the ring and no more. Tiles share no
// polygons: Detour links them along their sides, and paths run across them.
//
// A small room is a tile of its own: while every shape lies within the first tile, the mesh
// is that single tile, and once one reaches beyond it the whole mesh is cut into the smaller
// tiles instead. The small tiles keep a growth step's rebuild short however large the office.
//
// Queries share one dtNavMeshQuery and its search state: not thread-safe.

#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/Math.h"
#include "engine/navigation/NavBuildPool.h"
#include "engine/navigation/NavGeometry.h"
#include "engine/navigation/NavTileBuilder.h"

namespace engine {

// How the surface is cut into tiles, in vertex-grid cells.
struct NavTiling {
  int tileCells = 0;
  int originCells = 0;  // where tile (0, 0) starts, on both axes
  // While every shape lies within the square of this side starting at `firstOriginCells`,
  // that square is the mesh's only tile; 0 cuts every mesh into tiles of `tileCells`.
  int firstTileCells = 0;
  int firstOriginCells = 0;
};

// The tiles that one or more commits built again, so that agents elsewhere can keep their
// plans: polygons of tiles that were not built again keep their references.
class NavChanges {
 public:
  // Whether any changed tile lies within `rect` (a tile's side counts as inside).
  [[nodiscard]] bool Touch(const NavRect& rect) const;
  // Whether the floor-plane segment from `a` to `b`, widened by `margin`, passes a changed tile.
  [[nodiscard]] bool Touch(Vec3 a, Vec3 b, float margin) const;
  [[nodiscard]] bool Empty() const { return keys_.empty(); }

 private:
  friend class NavMesh;
  float origin_ = 0.0f;
  float tileSize_ = 1.0f;
  std::vector<std::uint64_t> keys_;  // sorted, no repeats
};

class NavMesh {
 public:
  // Tiles of 4 m: a growth step builds again the band of tiles along its two new sides, and
  // Detour links each new tile to its neighbours in time that grows with the cube of the
  // side. With the sides at 1 m + 4 m k (through the middles of floor cells) the walks from
  // the door to the seats of offices of 30 to 100 are as long as on one whole tile, within
  // 0.01 %, none more than 2.2 % longer.
  static constexpr int kDefaultTileCells = 400;
  static constexpr int kDefaultOriginCells = -300;
  // The first tile starts 2 m before the origin on both axes, so that a room of up to 10 m
  // laid out from the origin, with a way out of 1.5 m, is a single tile of 12 m, with the
  // polygons it always had.
  static constexpr int kFirstTileCells = 1200;
  static constexpr int kFirstOriginCells = -200;
  static constexpr NavTiling kGameTiling{kDefaultTileCells, kDefaultOriginCells, kFirstTileCells, kFirstOriginCells};

  NavMesh() : NavMesh(kGameTiling) {}
  explicit NavMesh(NavTiling tiling);
  // Tiles of one size everywhere.
  explicit NavMesh(int tileCells, int originCells = kFirstOriginCells) : NavMesh(NavTiling{tileCells, originCells}) {}
  ~NavMesh();
  NavMesh(const NavMesh&) = delete;
  NavMesh& operator=(const NavMesh&) = delete;

  // Replaces every shape with those of `input` and builds all tiles. Returns false, and keeps
  // nothing, when no walkable area is left.
  bool Build(const NavBuildInput& input);
  // Drops every shape and tile.
  void Clear();

  // Shapes kept for later commits; ids are reused once removed.
  int AddShape(const NavRect& rect, bool walkable);
  void RemoveShape(int id);
  // The agent's radius and the floor's height; a change rebuilds every tile at the next commit.
  void SetAgent(float radius, float height);
  // Rebuilds the tiles that changed since the last commit; true when any walkable floor exists.
  bool Commit();

  // Empty also when Detour could not make a query for the polygons.
  [[nodiscard]] bool Empty() const { return polygonCount_ == 0 || !query_; }
  [[nodiscard]] int PolygonCount() const { return Empty() ? 0 : polygonCount_; }
  [[nodiscard]] int TileCount() const { return tileCount_; }
  // Commits of fewer tiles than this are built on the caller's thread. Tiles of shapes met
  // before cost little to build, and the caller links every tile into Detour itself in key
  // order: on a busy machine a worker that is late with the next tile holds up the linking,
  // and a growth step of a few hundred tiles took longer with three workers than without
  // (1.1 - 1.5 ms against 0.9 - 1.1 ms for the office of 300, at a load of 25 on 15 cores).
  static constexpr std::size_t kTilesWorthWorkers = 1024;
  // Threads besides the caller's that build the tiles of a commit of at least `fewestTiles`;
  // 0 builds them all on the caller's. The surface is the same either way.
  void SetBuildWorkers(int workers, std::size_t fewestTiles = kTilesWorthWorkers);
  // Tiles the last commit built again (or dropped).
  [[nodiscard]] int RebuiltTileCount() const { return rebuiltTiles_; }
  // Side of the tiles the mesh is cut into now.
  [[nodiscard]] float TileSize() const { return Builder().TileSize(); }
  // Changes on every commit that changes a tile and on Clear, so agents can tell that
  // polygons may be gone.
  [[nodiscard]] unsigned Generation() const { return generation_; }
  // The tiles built again since `generation` into `changes`; false when the whole surface
  // may have changed since (a new tile layout, a relaid Detour mesh, a clear, or more
  // commits than are remembered), when every polygon reference is gone.
  [[nodiscard]] bool ChangedSince(unsigned generation, NavChanges& changes) const;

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

  // Null while the mesh is empty.
  [[nodiscard]] const dtNavMesh* Detour() const { return Empty() ? nullptr : mesh_.get(); }
  [[nodiscard]] const dtQueryFilter& Filter() const { return filter_; }

 private:
  struct MeshDeleter {
    void operator()(dtNavMesh* mesh) const;
  };
  struct QueryDeleter {
    void operator()(dtNavMeshQuery* query) const;
  };
  struct Shape {
    NavRect rect;
    bool walkable = false;
    bool alive = false;
  };
  struct Tile {
    std::vector<int> shapes;  // every shape within the agent radius of the tile
    NavTileData data;
    dtTileRef ref = 0;
    bool dirty = false;
  };
  using TileKey = std::uint64_t;
  // What one generation changed: every tile, or the tiles of `keys`.
  struct Change {
    unsigned generation = 0;
    bool everything = false;
    std::vector<TileKey> keys;
  };
  friend class NavChanges;
  [[nodiscard]] static TileKey KeyOf(int x, int y);
  [[nodiscard]] static int XOf(TileKey key);
  [[nodiscard]] static int YOf(TileKey key);

  [[nodiscard]] const NavTileBuilder& Builder() const { return oneTile_ ? firstTile_ : smallTiles_; }
  // Calls `visit(key)` for every tile of `builder`'s grid that the shape's rectangle reaches.
  template <typename Visit>
  void ForTilesOf(const NavTileBuilder& builder, const NavRect& rect, Visit visit) const;
  [[nodiscard]] bool BeyondFirstTile(const NavRect& rect) const;
  void SortIntoTiles(int id);
  // Cuts the mesh the other way when the shapes have outgrown the first tile or fit it again.
  void ChooseTiling();
  // Drops every tile and the built surface, keeping the shapes.
  void DropTiles();
  void MarkDirty(TileKey key, Tile& tile);
  // Builds the tiles of `keys` from their shapes, on the workers when there are many; on this
  // thread calls `first()` while they build, then then(i, tile) for every i in key order.
  void BuildTiles(const std::vector<TileKey>& keys, const std::function<void()>& first,
                  const std::function<void(std::size_t, NavTileData)>& then);
  void ReplaceTile(Tile& tile, NavTileData built);
  [[nodiscard]] NavBuildInput InputOf(const Tile& tile) const;
  // A Detour mesh that holds `tiles` tiles of up to `polygons` polygons; false if no 32-bit
  // polygon reference can address that many. True and `relaid` when every tile must go in again.
  bool Reserve(int tiles, int polygons, bool& relaid);
  void AddToDetour(TileKey key, Tile& tile);
  void RemoveFromDetour(TileKey key, Tile& tile);
  void CountBuilt(const NavTileData& data, int delta);
  void AfterCommit();
  // Starts the next generation, remembering what it changed.
  void Advance(bool everything, std::vector<TileKey> keys);
  [[nodiscard]] int SearchCorridor(dtPolyRef startRef, Vec3 start, dtPolyRef endRef, Vec3 end) const;
  [[nodiscard]] bool Straighten(Vec3 start, Vec3 end, const dtPolyRef* polygons, int polygonCount,
                                std::vector<Vec3>& corners) const;

  NavTiling tiling_;
  NavTileBuilder firstTile_;
  NavTileBuilder smallTiles_;
  // The mesh is the first tile alone, and the shapes that reach beyond it.
  bool oneTile_ = false;
  int beyondFirstTile_ = 0;
  int workers_ = 0;
  std::size_t fewestTilesForWorkers_ = kTilesWorthWorkers;
  std::unique_ptr<NavBuildPool> pool_;
  std::unique_ptr<dtNavMesh, MeshDeleter> mesh_;
  std::unique_ptr<dtNavMeshQuery, QueryDeleter> query_;
  dtQueryFilter filter_;
  std::vector<Shape> shapes_;
  std::vector<int> freeShapes_;
  std::unordered_map<TileKey, Tile> tiles_;
  std::vector<TileKey> dirty_;
  // Built tiles by their polygon count, for the size of Detour's mesh.
  std::map<int, int> builtByPolygons_;
  int builtTiles_ = 0;
  // Tiles in Detour per grid column and row, for the mesh's extent.
  std::map<int, int> columns_;
  std::map<int, int> rows_;
  float agentRadius_ = 0.1f;
  float height_ = 0.0f;
  int tileCapacity_ = 0;
  int tilePolygonCapacity_ = 0;
  int queryNodes_ = 0;
  int polygonCount_ = 0;
  int tileCount_ = 0;
  int rebuiltTiles_ = 0;
  unsigned generation_ = 0;
  // The latest generations' changes, oldest first.
  std::deque<Change> changes_;
  // Middle and half size of the tiles' grid squares, for lookups from far off the mesh.
  Vec3 centre_;
  float searchReach_ = 0.0f;
  // Scratch for the queries, sized to the mesh.
  mutable std::vector<dtPolyRef> corridorScratch_;
  mutable std::vector<float> pointScratch_;
};

}  // namespace engine
