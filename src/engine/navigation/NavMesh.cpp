#include "engine/navigation/NavMesh.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <string>
#include <utility>

#include "engine/Log.h"

namespace engine {
namespace {

constexpr float kSearchCost = 0.6f;
// Half sizes of the boxes searched for the nearest polygon, smallest first.
constexpr std::array<float, 2> kNearReaches{0.25f, 2.0f};
// A polygon reference has 32 bits, and Detour wants at least 10 of them for its salt.
constexpr int kReferenceBits = 22;
constexpr int kMinTileCapacity = 16;
constexpr int kMinTilePolygonCapacity = 256;
// Detour's node pool indexes its nodes with 16 bits.
constexpr int kMaxQueryNodes = 65534;
constexpr int kMinQueryNodes = 64;

using Point3 = std::array<float, 3>;

Point3 ToDetour(Vec3 v) { return {v.x, v.y, v.z}; }
Vec3 FromDetour(const float* p) { return {p[0], p[1], p[2]}; }

int BitsFor(int count) { return std::bit_width(std::bit_ceil(static_cast<unsigned>(std::max(count, 1)))) - 1; }

}  // namespace

void NavMesh::MeshDeleter::operator()(dtNavMesh* mesh) const { dtFreeNavMesh(mesh); }
void NavMesh::QueryDeleter::operator()(dtNavMeshQuery* query) const { dtFreeNavMeshQuery(query); }

NavMesh::NavMesh(int tileCells, int originCells) : builder_(std::max(1, tileCells), originCells) {
  // Detour's A* guesses the distance left as a straight line. Among desks many staircases
  // through the gaps are about equally short, so a plain search opens nearly every polygon:
  // 200 us from the door to the far corner of a 30x30 office. Pricing a metre of floor below
  // the guess makes the search head for the goal (15 us there). At 0.7 it still drifts off
  // the staircase that passes two polygons per desk onto one with a third more. A path can be
  // up to 1 / kSearchCost times the shortest; on offices of 10 and 30 it is as long as the
  // plain search's on average, within 0.1 %.
  filter_.setAreaCost(NavTileBuilder::kFloorArea, kSearchCost);
}

NavMesh::~NavMesh() {
  // Detour points into the tiles' bytes: it goes first.
  query_.reset();
  mesh_.reset();
}

NavMesh::TileKey NavMesh::KeyOf(int x, int y) {
  return (static_cast<TileKey>(static_cast<std::uint32_t>(x)) << 32) | static_cast<std::uint32_t>(y);
}
int NavMesh::XOf(TileKey key) { return static_cast<int>(static_cast<std::uint32_t>(key >> 32)); }
int NavMesh::YOf(TileKey key) { return static_cast<int>(static_cast<std::uint32_t>(key)); }

void NavMesh::Clear() {
  query_.reset();
  mesh_.reset();
  tiles_.clear();
  dirty_.clear();
  shapes_.clear();
  freeShapes_.clear();
  tileCapacity_ = 0;
  tilePolygonCapacity_ = 0;
  queryNodes_ = 0;
  polygonCount_ = 0;
  tileCount_ = 0;
  ++generation_;
}

bool NavMesh::Build(const NavBuildInput& input) {
  Clear();
  SetAgent(input.agentRadius, input.height);
  for (const NavRect& r : input.walkable) AddShape(r, true);
  for (const NavRect& r : input.obstacles) AddShape(r, false);
  return Commit();
}

// A tile's polygons depend on every footprint within the agent radius of it; a little more
// covers the snapping to the vertex grid.
template <typename Visit>
void NavMesh::ForTilesOf(const NavRect& rect, Visit visit) const {
  const float margin = agentRadius_ + 2.0f * NavTileBuilder::kCellSize;
  const float size = builder_.TileSize();
  const float origin = builder_.Origin();
  const int x0 = static_cast<int>(std::floor((rect.minX - margin - origin) / size));
  const int x1 = static_cast<int>(std::floor((rect.maxX + margin - origin) / size));
  const int y0 = static_cast<int>(std::floor((rect.minZ - margin - origin) / size));
  const int y1 = static_cast<int>(std::floor((rect.maxZ + margin - origin) / size));
  for (int y = y0; y <= y1; ++y) {
    for (int x = x0; x <= x1; ++x) visit(KeyOf(x, y));
  }
}

void NavMesh::MarkDirty(TileKey key, Tile& tile) {
  if (tile.dirty) return;
  tile.dirty = true;
  dirty_.push_back(key);
}

int NavMesh::AddShape(const NavRect& rect, bool walkable) {
  int id = 0;
  if (freeShapes_.empty()) {
    id = static_cast<int>(shapes_.size());
    shapes_.emplace_back();
  } else {
    id = freeShapes_.back();
    freeShapes_.pop_back();
  }
  shapes_[static_cast<size_t>(id)] = {rect, walkable, true};
  ForTilesOf(rect, [&](TileKey key) {
    Tile& tile = tiles_[key];
    tile.shapes.push_back(id);
    MarkDirty(key, tile);
  });
  return id;
}

void NavMesh::RemoveShape(int id) {
  if (id < 0 || static_cast<size_t>(id) >= shapes_.size() || !shapes_[static_cast<size_t>(id)].alive) return;
  Shape& shape = shapes_[static_cast<size_t>(id)];
  ForTilesOf(shape.rect, [&](TileKey key) {
    const auto found = tiles_.find(key);
    if (found == tiles_.end()) return;
    std::erase(found->second.shapes, id);
    MarkDirty(key, found->second);
  });
  shape.alive = false;
  freeShapes_.push_back(id);
}

void NavMesh::SetAgent(float radius, float height) {
  if (radius == agentRadius_ && height == height_) return;
  agentRadius_ = radius;
  height_ = height;
  // The radius decides which tiles a shape reaches: sort them in again.
  for (auto& [key, tile] : tiles_) {
    tile.shapes.clear();
    MarkDirty(key, tile);
  }
  for (size_t id = 0; id < shapes_.size(); ++id) {
    if (!shapes_[id].alive) continue;
    ForTilesOf(shapes_[id].rect, [&](TileKey key) {
      Tile& tile = tiles_[key];
      tile.shapes.push_back(static_cast<int>(id));
      MarkDirty(key, tile);
    });
  }
}

NavBuildInput NavMesh::InputOf(const Tile& tile) const {
  NavBuildInput input;
  input.agentRadius = agentRadius_;
  input.height = height_;
  for (const int id : tile.shapes) {
    const Shape& shape = shapes_[static_cast<size_t>(id)];
    (shape.walkable ? input.walkable : input.obstacles).push_back(shape.rect);
  }
  return input;
}

void NavMesh::RebuildTile(TileKey key, Tile& tile) {
  tile.dirty = false;
  NavTileData built = tile.shapes.empty() ? NavTileData{} : builder_.Build(InputOf(tile), XOf(key), YOf(key));
  // Detour reads the old bytes until the tile is out.
  if (tile.ref != 0 && mesh_) mesh_->removeTile(tile.ref, nullptr, nullptr);
  tile.ref = 0;
  tile.data = std::move(built);
}

bool NavMesh::Commit() {
  rebuiltTiles_ = static_cast<int>(dirty_.size());
  if (dirty_.empty()) return !Empty();
  std::vector<TileKey> dirty;
  dirty.swap(dirty_);
  for (const TileKey key : dirty) {
    const auto found = tiles_.find(key);
    if (found == tiles_.end()) continue;
    RebuildTile(key, found->second);
    if (found->second.shapes.empty() && found->second.data.Empty()) tiles_.erase(found);
  }
  int tiles = 0;
  int largest = 0;
  for (const auto& [key, tile] : tiles_) {
    if (tile.data.Empty()) continue;
    ++tiles;
    largest = std::max(largest, tile.data.polygonCount);
  }
  if (Reserve(tiles, largest)) {
    for (auto& [key, tile] : tiles_) {
      if (!tile.data.Empty() && tile.ref == 0) AddToDetour(tile);
    }
  }
  AfterCommit();
  ++generation_;
  return !Empty();
}

bool NavMesh::Reserve(int tiles, int polygons) {
  if (mesh_ && tiles <= tileCapacity_ && polygons <= tilePolygonCapacity_) return true;
  // Room to grow, so that an office growing ring by ring seldom lays out Detour's mesh again.
  int tileBits = BitsFor(std::max({tiles, 2 * tileCapacity_, kMinTileCapacity}));
  int polygonBits = BitsFor(std::max({polygons, tilePolygonCapacity_, kMinTilePolygonCapacity}));
  if (tileBits + polygonBits > kReferenceBits) tileBits = BitsFor(tiles);
  if (tileBits + polygonBits > kReferenceBits) polygonBits = BitsFor(polygons);
  if (tileBits + polygonBits > kReferenceBits) {
    LogWarning("navigation: the walkable area needs " + std::to_string(tiles) + " tiles of up to " +
               std::to_string(polygons) + " polygons, more than Detour's polygon references can tell apart");
    return false;
  }
  // Every tile goes into the new mesh again; their references change.
  for (auto& [key, tile] : tiles_) tile.ref = 0;
  query_.reset();
  mesh_.reset(dtAllocNavMesh());
  dtNavMeshParams params{};
  params.orig[0] = builder_.Origin();
  params.orig[1] = height_;
  params.orig[2] = builder_.Origin();
  params.tileWidth = builder_.TileSize();
  params.tileHeight = builder_.TileSize();
  params.maxTiles = 1 << tileBits;
  params.maxPolys = 1 << polygonBits;
  if (!mesh_ || dtStatusFailed(mesh_->init(&params))) {
    LogWarning("navigation: Detour could not lay out the tiled mesh");
    mesh_.reset();
    tileCapacity_ = tilePolygonCapacity_ = 0;
    return false;
  }
  tileCapacity_ = params.maxTiles;
  tilePolygonCapacity_ = params.maxPolys;
  queryNodes_ = 0;
  return true;
}

bool NavMesh::AddToDetour(Tile& tile) {
  // The tile keeps its bytes; Detour only links into them.
  if (dtStatusFailed(mesh_->addTile(tile.data.bytes.get(), tile.data.size, 0, 0, &tile.ref))) {
    LogWarning("navigation: Detour could not add a tile");
    tile.ref = 0;
    return false;
  }
  return true;
}

void NavMesh::AfterCommit() {
  polygonCount_ = 0;
  tileCount_ = 0;
  Point3 low{0.0f, height_, 0.0f};
  Point3 high{0.0f, height_, 0.0f};
  for (const auto& [key, tile] : tiles_) {
    if (tile.ref == 0) continue;
    const dtMeshHeader* header = mesh_->getTileByRef(tile.ref)->header;
    if (tileCount_ == 0) {
      low = {header->bmin[0], height_, header->bmin[2]};
      high = {header->bmax[0], height_, header->bmax[2]};
    }
    low = {std::min(low[0], header->bmin[0]), height_, std::min(low[2], header->bmin[2])};
    high = {std::max(high[0], header->bmax[0]), height_, std::max(high[2], header->bmax[2])};
    polygonCount_ += header->polyCount;
    ++tileCount_;
  }
  searchReach_ = 0.5f * std::max(high[0] - low[0], high[2] - low[2]);
  centre_ = {0.5f * (low[0] + high[0]), height_, 0.5f * (low[2] + high[2])};
  if (polygonCount_ == 0) return;
  // A search node per polygon and per side of a tile it was entered from: a search can never
  // run out and stop at a partial path (up to Detour's limit, far above any walk's search).
  const int nodes = std::clamp((tileCount_ > 1 ? 4 : 1) * polygonCount_, kMinQueryNodes, kMaxQueryNodes);
  if (!query_ || nodes > queryNodes_) {
    if (!query_) query_.reset(dtAllocNavMeshQuery());
    const int grown = std::min(kMaxQueryNodes, std::max(nodes, queryNodes_ * 2));
    if (!query_ || dtStatusFailed(query_->init(mesh_.get(), grown))) {
      LogWarning("navigation: Detour could not create a path query");
      query_.reset();
      queryNodes_ = 0;
      polygonCount_ = 0;
      return;
    }
    queryNodes_ = grown;
  }
  // No corridor visits a polygon twice.
  corridorScratch_.resize(static_cast<size_t>(polygonCount_));
}

dtPolyRef NavMesh::NearestPolygon(Vec3 p, Vec3& onMesh) const {
  if (!query_ || Empty()) return 0;
  const Point3 centre = ToDetour(p);
  const float upDown = std::fabs(p.y - height_) + 0.5f;
  Point3 nearest{};
  dtPolyRef ref = 0;
  // Most points are on the mesh or close to it, and a small box holds few polygons. A hit
  // within the box's reach is the true nearest: everything outside the box is farther.
  for (float reach : kNearReaches) {
    const Point3 box{reach, upDown, reach};
    query_->findNearestPoly(centre.data(), box.data(), &filter_, &ref, nearest.data());
    if (ref && std::hypot(nearest[0] - p.x, nearest[2] - p.z) <= reach) {
      onMesh = FromDetour(nearest.data());
      return ref;
    }
  }
  // Far off the mesh: a box that reaches all of it from here.
  const Point3 all{std::fabs(p.x - centre_.x) + searchReach_, upDown, std::fabs(p.z - centre_.z) + searchReach_};
  query_->findNearestPoly(centre.data(), all.data(), &filter_, &ref, nearest.data());
  if (ref) onMesh = FromDetour(nearest.data());
  return ref;
}

int NavMesh::SearchCorridor(dtPolyRef startRef, Vec3 start, dtPolyRef endRef, Vec3 end) const {
  if (!query_ || Empty()) return 0;
  const Point3 from = ToDetour(start);
  const Point3 to = ToDetour(end);
  int count = 0;
  const dtStatus status = query_->findPath(startRef, endRef, from.data(), to.data(), &filter_, corridorScratch_.data(),
                                           &count, static_cast<int>(corridorScratch_.size()));
  // A partial result is Detour's best guess towards an unreachable end.
  if (dtStatusFailed(status) || dtStatusDetail(status, DT_PARTIAL_RESULT) || count == 0 ||
      corridorScratch_[static_cast<size_t>(count) - 1] != endRef) {
    return 0;
  }
  return count;
}

bool NavMesh::FindCorridor(dtPolyRef startRef, Vec3 start, dtPolyRef endRef, Vec3 end,
                           std::vector<dtPolyRef>& polygons) const {
  const int count = SearchCorridor(startRef, start, endRef, end);
  polygons.assign(corridorScratch_.begin(), corridorScratch_.begin() + count);
  return count > 0;
}

bool NavMesh::StraightPath(Vec3 start, Vec3 end, const std::vector<dtPolyRef>& polygons,
                           std::vector<Vec3>& corners) const {
  return Straighten(start, end, polygons.data(), static_cast<int>(polygons.size()), corners);
}

bool NavMesh::Straighten(Vec3 start, Vec3 end, const dtPolyRef* polygons, int polygonCount,
                         std::vector<Vec3>& corners) const {
  corners.clear();
  if (!query_ || Empty() || polygonCount <= 0) return false;
  // At most one corner per polygon, plus the two ends.
  pointScratch_.resize(static_cast<size_t>(polygonCount + 2) * 3);
  const Point3 s = ToDetour(start);
  const Point3 e = ToDetour(end);
  int count = 0;
  const dtStatus status =
      query_->findStraightPath(s.data(), e.data(), polygons, polygonCount, pointScratch_.data(), nullptr, nullptr,
                               &count, static_cast<int>(pointScratch_.size() / 3), 0);
  if (dtStatusFailed(status) || count == 0) return false;
  corners.reserve(static_cast<size_t>(count));
  for (int k = 0; k < count; ++k) corners.push_back(FromDetour(&pointScratch_[static_cast<size_t>(k) * 3]));
  return true;
}

bool NavMesh::FindPath(Vec3 from, Vec3 to, std::vector<Vec3>& straightPath) const {
  straightPath.clear();
  Vec3 start;
  Vec3 end;
  const dtPolyRef startRef = NearestPolygon(from, start);
  const dtPolyRef endRef = NearestPolygon(to, end);
  const int corridor = startRef && endRef ? SearchCorridor(startRef, start, endRef, end) : 0;
  if (corridor == 0) return false;
  return Straighten(start, end, corridorScratch_.data(), corridor, straightPath);
}

bool NavMesh::ClosestPoint(Vec3 p, Vec3& out) const { return NearestPolygon(p, out) != 0; }

}  // namespace engine
