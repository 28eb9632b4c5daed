#include "engine/navigation/NavMesh.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <functional>
#include <string>
#include <thread>
#include <utility>

#include "engine/Log.h"

namespace engine {
namespace {

constexpr float kSearchCost = 0.6f;
// The commit waits for its builds, so a few workers are enough, and more would only crowd the
// machine's other work.
constexpr unsigned kMostWorkers = 3;

int DefaultWorkers() {
  const unsigned cores = std::thread::hardware_concurrency();
  return static_cast<int>(std::min(kMostWorkers, cores > 1 ? cores - 1 : 0u));
}
// Half sizes of the boxes searched for the nearest polygon, smallest first.
constexpr std::array<float, 2> kNearReaches{0.25f, 2.0f};
// A polygon reference has 32 bits, and Detour wants at least 10 of them for its salt.
constexpr int kReferenceBits = 22;
constexpr int kMinTileCapacity = 16;
constexpr int kMinTilePolygonCapacity = 256;
// Detour's node pool indexes its nodes with 16 bits.
constexpr int kMaxQueryNodes = 65534;
constexpr int kMinQueryNodes = 64;
// Generations whose changes are remembered; an agent looks at every generation since its last
// frame, which is nearly always one.
constexpr std::size_t kKeptChanges = 4;

using Point3 = std::array<float, 3>;

Point3 ToDetour(Vec3 v) { return {v.x, v.y, v.z}; }
Vec3 FromDetour(const float* p) { return {p[0], p[1], p[2]}; }

int BitsFor(int count) { return std::bit_width(std::bit_ceil(static_cast<unsigned>(std::max(count, 1)))) - 1; }

}  // namespace

void NavMesh::MeshDeleter::operator()(dtNavMesh* mesh) const { dtFreeNavMesh(mesh); }
void NavMesh::QueryDeleter::operator()(dtNavMeshQuery* query) const { dtFreeNavMeshQuery(query); }

NavMesh::NavMesh(NavTiling tiling)
    : tiling_(tiling),
      firstTile_(std::max(1, tiling.firstTileCells), tiling.firstOriginCells),
      smallTiles_(std::max(1, tiling.tileCells), tiling.originCells),
      oneTile_(tiling.firstTileCells > 0),
      workers_(DefaultWorkers()) {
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
  DropTiles();
  shapes_.clear();
  freeShapes_.clear();
  oneTile_ = tiling_.firstTileCells > 0;
  beyondFirstTile_ = 0;
}

void NavMesh::DropTiles() {
  query_.reset();
  mesh_.reset();
  tiles_.clear();
  dirty_.clear();
  builtByPolygons_.clear();
  builtTiles_ = 0;
  columns_.clear();
  rows_.clear();
  tileCapacity_ = 0;
  tilePolygonCapacity_ = 0;
  queryNodes_ = 0;
  polygonCount_ = 0;
  tileCount_ = 0;
  // Agents must not keep references into the old surface, even if no tile is built again.
  Advance(true, {});
}

void NavMesh::Advance(bool everything, std::vector<TileKey> keys) {
  ++generation_;
  if (changes_.size() == kKeptChanges) changes_.pop_front();
  changes_.push_back({generation_, everything, std::move(keys)});
}

bool NavMesh::ChangedSince(unsigned generation, NavChanges& changes) const {
  changes.keys_.clear();
  changes.origin_ = Builder().Origin();
  changes.tileSize_ = Builder().TileSize();
  const unsigned behind = generation_ - generation;
  if (behind > changes_.size()) return false;
  for (auto change = changes_.end() - behind; change != changes_.end(); ++change) {
    if (change->everything) return false;
    changes.keys_.insert(changes.keys_.end(), change->keys.begin(), change->keys.end());
  }
  std::sort(changes.keys_.begin(), changes.keys_.end());
  changes.keys_.erase(std::unique(changes.keys_.begin(), changes.keys_.end()), changes.keys_.end());
  return true;
}

bool NavChanges::Touch(const NavRect& rect) const {
  if (keys_.empty()) return false;
  // Held to a range of tiles far beyond any office, so that a point far off stays countable.
  constexpr float kFarthestTile = 1e6f;
  const auto tileOf = [&](float v) {
    return static_cast<int>(std::clamp(std::floor((v - origin_) / tileSize_), -kFarthestTile, kFarthestTile));
  };
  const int x0 = tileOf(rect.minX);
  const int x1 = tileOf(rect.maxX);
  const int y0 = tileOf(rect.minZ);
  const int y1 = tileOf(rect.maxZ);
  // A rectangle over many tiles looks the other way round: which changed tiles lie in it.
  const auto area = static_cast<std::size_t>(x1 - x0 + 1) * static_cast<std::size_t>(y1 - y0 + 1);
  if (area > keys_.size()) {
    return std::any_of(keys_.begin(), keys_.end(), [&](std::uint64_t key) {
      const int x = NavMesh::XOf(key);
      const int y = NavMesh::YOf(key);
      return x >= x0 && x <= x1 && y >= y0 && y <= y1;
    });
  }
  for (int y = y0; y <= y1; ++y) {
    for (int x = x0; x <= x1; ++x) {
      if (std::binary_search(keys_.begin(), keys_.end(), NavMesh::KeyOf(x, y))) return true;
    }
  }
  return false;
}

bool NavChanges::Touch(Vec3 a, Vec3 b, float margin) const {
  if (keys_.empty()) return false;
  // In pieces no longer than a tile, so that a long diagonal is not taken for its whole box.
  const float length = std::hypot(b.x - a.x, b.z - a.z);
  const int pieces = std::max(1, static_cast<int>(std::ceil(length / tileSize_)));
  Vec3 from = a;
  for (int k = 1; k <= pieces; ++k) {
    const Vec3 to = k == pieces ? b : Vec3::Lerp(a, b, static_cast<float>(k) / static_cast<float>(pieces));
    const NavRect box{std::min(from.x, to.x) - margin, std::min(from.z, to.z) - margin, std::max(from.x, to.x) + margin,
                      std::max(from.z, to.z) + margin};
    if (Touch(box)) return true;
    from = to;
  }
  return false;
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
void NavMesh::ForTilesOf(const NavTileBuilder& builder, const NavRect& rect, Visit visit) const {
  const float margin = agentRadius_ + 2.0f * NavTileBuilder::kCellSize;
  const float size = builder.TileSize();
  const float origin = builder.Origin();
  const int x0 = static_cast<int>(std::floor((rect.minX - margin - origin) / size));
  const int x1 = static_cast<int>(std::floor((rect.maxX + margin - origin) / size));
  const int y0 = static_cast<int>(std::floor((rect.minZ - margin - origin) / size));
  const int y1 = static_cast<int>(std::floor((rect.maxZ + margin - origin) / size));
  for (int y = y0; y <= y1; ++y) {
    for (int x = x0; x <= x1; ++x) visit(KeyOf(x, y));
  }
}

bool NavMesh::BeyondFirstTile(const NavRect& rect) const {
  if (tiling_.firstTileCells <= 0) return false;
  bool beyond = false;
  ForTilesOf(firstTile_, rect, [&](TileKey key) { beyond = beyond || key != KeyOf(0, 0); });
  return beyond;
}

void NavMesh::MarkDirty(TileKey key, Tile& tile) {
  if (tile.dirty) return;
  tile.dirty = true;
  dirty_.push_back(key);
}

void NavMesh::SortIntoTiles(int id) {
  ForTilesOf(Builder(), shapes_[static_cast<size_t>(id)].rect, [&](TileKey key) {
    Tile& tile = tiles_[key];
    tile.shapes.push_back(id);
    MarkDirty(key, tile);
  });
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
  if (BeyondFirstTile(rect)) ++beyondFirstTile_;
  SortIntoTiles(id);
  return id;
}

void NavMesh::RemoveShape(int id) {
  if (id < 0 || static_cast<size_t>(id) >= shapes_.size() || !shapes_[static_cast<size_t>(id)].alive) return;
  Shape& shape = shapes_[static_cast<size_t>(id)];
  ForTilesOf(Builder(), shape.rect, [&](TileKey key) {
    const auto found = tiles_.find(key);
    if (found == tiles_.end()) return;
    std::erase(found->second.shapes, id);
    MarkDirty(key, found->second);
  });
  if (BeyondFirstTile(shape.rect)) --beyondFirstTile_;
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
  beyondFirstTile_ = 0;
  for (size_t id = 0; id < shapes_.size(); ++id) {
    if (!shapes_[id].alive) continue;
    if (BeyondFirstTile(shapes_[id].rect)) ++beyondFirstTile_;
    SortIntoTiles(static_cast<int>(id));
  }
}

void NavMesh::ChooseTiling() {
  const bool oneTile = tiling_.firstTileCells > 0 && beyondFirstTile_ == 0;
  if (oneTile == oneTile_) return;
  // Every tile of the old grid goes, every shape is sorted into the new one.
  DropTiles();
  oneTile_ = oneTile;
  for (size_t id = 0; id < shapes_.size(); ++id) {
    if (shapes_[id].alive) SortIntoTiles(static_cast<int>(id));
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

void NavMesh::CountBuilt(const NavTileData& data, int delta) {
  if (data.Empty()) return;
  builtTiles_ += delta;
  int& count = builtByPolygons_[data.polygonCount];
  count += delta;
  if (count == 0) builtByPolygons_.erase(data.polygonCount);
}

void NavMesh::ReplaceTile(Tile& tile, NavTileData built) {
  tile.dirty = false;
  if (!built.warning.empty()) LogWarning(built.warning);
  CountBuilt(tile.data, -1);
  tile.data = std::move(built);
  CountBuilt(tile.data, 1);
}

void NavMesh::BuildTiles(const std::vector<TileKey>& keys, const std::function<void()>& first,
                         const std::function<void(std::size_t, NavTileData)>& then) {
  std::vector<const Tile*> tiles;
  tiles.reserve(keys.size());
  for (const TileKey key : keys) tiles.push_back(&tiles_.at(key));
  std::vector<NavTileData> built(keys.size());
  const std::function<void(std::size_t)> build = [&](std::size_t i) {
    if (!tiles[i]->shapes.empty()) built[i] = Builder().Build(InputOf(*tiles[i]), XOf(keys[i]), YOf(keys[i]));
  };
  const std::function<void(std::size_t)> hand = [&](std::size_t i) { then(i, std::move(built[i])); };
  if (keys.size() >= fewestTilesForWorkers_ && workers_ > 0) {
    if (!pool_) pool_ = std::make_unique<NavBuildPool>(workers_);
    pool_->Run(keys.size(), build, first, hand);
    return;
  }
  first();
  for (std::size_t i = 0; i < keys.size(); ++i) {
    build(i);
    hand(i);
  }
}

void NavMesh::SetBuildWorkers(int workers, std::size_t fewestTiles) {
  workers_ = std::max(0, workers);
  fewestTilesForWorkers_ = fewestTiles;
  pool_.reset();
}

bool NavMesh::Commit() {
  ChooseTiling();
  rebuiltTiles_ = static_cast<int>(dirty_.size());
  if (dirty_.empty()) return !Empty();
  std::vector<TileKey> dirty;
  dirty.swap(dirty_);
  // Detour links a tile to the neighbours already in; the same order every time gives the
  // same links whatever the order of the changes.
  std::sort(dirty.begin(), dirty.end());
  // Every old tile goes out before a new one comes in, and the new ones come in in key order
  // while the rest are still being built. A tile that does not fit Detour's mesh as it is laid
  // out means the mesh is laid out again below, and then every tile goes in again anyway.
  std::vector<TileKey> built;
  std::size_t streamed = 0;
  bool fits = mesh_ != nullptr;
  const auto takeOut = [&] {
    for (const TileKey key : dirty) RemoveFromDetour(key, tiles_.at(key));
  };
  const auto bringIn = [&](std::size_t i, NavTileData data) {
    const auto found = tiles_.find(dirty[i]);
    Tile& tile = found->second;
    ReplaceTile(tile, std::move(data));
    if (tile.data.Empty()) {
      if (tile.shapes.empty()) tiles_.erase(found);
      return;
    }
    built.push_back(dirty[i]);
    fits = fits && tileCount_ < tileCapacity_ && tile.data.polygonCount <= tilePolygonCapacity_;
    if (!fits) return;
    AddToDetour(dirty[i], tile);
    ++streamed;
  };
  BuildTiles(dirty, takeOut, bringIn);
  const int largest = builtByPolygons_.empty() ? 0 : builtByPolygons_.rbegin()->first;
  bool relaid = false;
  const bool reserved = Reserve(builtTiles_, largest, relaid);
  if (!reserved) {
    // The mesh keeps what it had before this commit's tiles, as if none of them had come in.
    for (const TileKey key : built) RemoveFromDetour(key, tiles_.at(key));
  } else if (relaid) {
    built.clear();
    for (const auto& [key, tile] : tiles_) {
      if (!tile.data.Empty()) built.push_back(key);
    }
    std::sort(built.begin(), built.end());
    for (const TileKey key : built) AddToDetour(key, tiles_.at(key));
  } else {
    for (std::size_t k = streamed; k < built.size(); ++k) AddToDetour(built[k], tiles_.at(built[k]));
  }
  AfterCommit();
  // Every reference changes when Detour's mesh is laid out again or could not hold the tiles.
  Advance(relaid || !reserved, std::move(dirty));
  return !Empty();
}

bool NavMesh::Reserve(int tiles, int polygons, bool& relaid) {
  relaid = false;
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
  columns_.clear();
  rows_.clear();
  polygonCount_ = 0;
  tileCount_ = 0;
  relaid = true;
  query_.reset();
  mesh_.reset(dtAllocNavMesh());
  dtNavMeshParams params{};
  params.orig[0] = Builder().Origin();
  params.orig[1] = height_;
  params.orig[2] = Builder().Origin();
  params.tileWidth = Builder().TileSize();
  params.tileHeight = Builder().TileSize();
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

void NavMesh::AddToDetour(TileKey key, Tile& tile) {
  // The tile keeps its bytes; Detour only links into them.
  if (dtStatusFailed(mesh_->addTile(tile.data.bytes.get(), tile.data.size, 0, 0, &tile.ref))) {
    LogWarning("navigation: Detour could not add a tile");
    tile.ref = 0;
    return;
  }
  polygonCount_ += tile.data.polygonCount;
  ++tileCount_;
  ++columns_[XOf(key)];
  ++rows_[YOf(key)];
}

void NavMesh::RemoveFromDetour(TileKey key, Tile& tile) {
  if (tile.ref == 0 || !mesh_) return;
  mesh_->removeTile(tile.ref, nullptr, nullptr);
  tile.ref = 0;
  polygonCount_ -= tile.data.polygonCount;
  --tileCount_;
  for (auto [counts, at] : {std::pair{&columns_, XOf(key)}, std::pair{&rows_, YOf(key)}}) {
    if (--(*counts)[at] == 0) counts->erase(at);
  }
}

void NavMesh::AfterCommit() {
  if (polygonCount_ == 0) return;
  // The grid squares of the outermost tiles hold every polygon.
  const float size = Builder().TileSize();
  const float origin = Builder().Origin();
  const float lowX = origin + static_cast<float>(columns_.begin()->first) * size;
  const float highX = origin + static_cast<float>(columns_.rbegin()->first + 1) * size;
  const float lowZ = origin + static_cast<float>(rows_.begin()->first) * size;
  const float highZ = origin + static_cast<float>(rows_.rbegin()->first + 1) * size;
  searchReach_ = 0.5f * std::max(highX - lowX, highZ - lowZ);
  centre_ = {0.5f * (lowX + highX), height_, 0.5f * (lowZ + highZ)};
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
      return;
    }
    queryNodes_ = grown;
  }
  // No corridor visits a polygon twice, nor holds more polygons than the search has nodes.
  corridorScratch_.resize(static_cast<size_t>(std::min(polygonCount_, queryNodes_)));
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
