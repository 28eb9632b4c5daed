#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <limits>
#include <map>
#include <ostream>
#include <random>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "engine/navigation/NavMesh.h"

namespace engine {
namespace {

constexpr float kRadius = 0.1f;
// The vertex grid is 1 cm; obstacles snap outward, so clearance never drops below the radius
// by more than float noise.
constexpr float kClearanceSlack = 1e-3f;
constexpr Vec3 kDoor{0.0f, 0.0f, 1.0f};

// Cells are 1x1 around integer points; every cell with x >= 1 and z >= 1 holds a desk, and
// walls of 0.1 run along the outer sides x = -0.5 and z = -0.5.
NavRect DeskAt(int x, int z) {
  const float fx = static_cast<float>(x);
  const float fz = static_cast<float>(z);
  return {fx - 0.35f, fz - 0.1f, fx + 0.35f, fz + 0.3f};
}
Vec3 SeatOf(int x, int z) { return {static_cast<float>(x), 0.0f, static_cast<float>(z) - 0.25f}; }

NavBuildInput Office(int size) {
  NavBuildInput input;
  input.agentRadius = kRadius;
  for (int x = 0; x < size; ++x) {
    for (int z = 0; z < size; ++z) {
      const float fx = static_cast<float>(x);
      const float fz = static_cast<float>(z);
      input.walkable.push_back({fx - 0.5f, fz - 0.5f, fx + 0.5f, fz + 0.5f});
      if (x >= 1 && z >= 1) input.obstacles.push_back(DeskAt(x, z));
    }
  }
  const float far = static_cast<float>(size) - 0.5f;
  input.obstacles.push_back({-0.55f, -0.5f, -0.45f, far});
  input.obstacles.push_back({-0.5f, -0.55f, far, -0.45f});
  return input;
}

// Floor-plane geometry for checking paths.
bool SegmentHitsRect(Vec3 a, Vec3 b, const NavRect& r) {
  // Liang-Barsky clip of a -> b against the closed rectangle.
  float t0 = 0.0f;
  float t1 = 1.0f;
  const float d[2] = {b.x - a.x, b.z - a.z};
  const float p[2] = {a.x, a.z};
  const float lo[2] = {r.minX, r.minZ};
  const float hi[2] = {r.maxX, r.maxZ};
  for (int axis = 0; axis < 2; ++axis) {
    if (std::fabs(d[axis]) < 1e-9f) {
      if (p[axis] < lo[axis] || p[axis] > hi[axis]) return false;
      continue;
    }
    float ta = (lo[axis] - p[axis]) / d[axis];
    float tb = (hi[axis] - p[axis]) / d[axis];
    if (ta > tb) std::swap(ta, tb);
    t0 = std::max(t0, ta);
    t1 = std::min(t1, tb);
    if (t0 > t1) return false;
  }
  return true;
}

float PointRectDistance(float x, float z, const NavRect& r) {
  const float dx = std::max({r.minX - x, 0.0f, x - r.maxX});
  const float dz = std::max({r.minZ - z, 0.0f, z - r.maxZ});
  return std::hypot(dx, dz);
}

float PointSegmentDistance(float x, float z, Vec3 a, Vec3 b) {
  const float dx = b.x - a.x;
  const float dz = b.z - a.z;
  const float lengthSq = dx * dx + dz * dz;
  const float t = lengthSq > 0.0f ? std::clamp(((x - a.x) * dx + (z - a.z) * dz) / lengthSq, 0.0f, 1.0f) : 0.0f;
  return std::hypot(a.x + t * dx - x, a.z + t * dz - z);
}

// 0 when the segment touches or crosses the footprint.
float Clearance(Vec3 a, Vec3 b, const NavRect& r) {
  if (SegmentHitsRect(a, b, r)) return 0.0f;
  float best = std::min(PointRectDistance(a.x, a.z, r), PointRectDistance(b.x, b.z, r));
  for (const auto& [x, z] : {std::pair{r.minX, r.minZ}, {r.maxX, r.minZ}, {r.minX, r.maxZ}, {r.maxX, r.maxZ}}) {
    best = std::min(best, PointSegmentDistance(x, z, a, b));
  }
  return best;
}

// The first footprint a path passes closer to than the agent radius, as text; empty if none.
std::string TooClose(const std::vector<Vec3>& path, const std::vector<NavRect>& obstacles) {
  for (size_t k = 1; k < path.size(); ++k) {
    const Vec3 a = path[k - 1];
    const Vec3 b = path[k];
    for (const NavRect& r : obstacles) {
      // Footprints well away from the segment's box cannot be too close.
      if (r.minX > std::max(a.x, b.x) + kRadius || r.maxX < std::min(a.x, b.x) - kRadius ||
          r.minZ > std::max(a.z, b.z) + kRadius || r.maxZ < std::min(a.z, b.z) - kRadius) {
        continue;
      }
      const float clearance = Clearance(a, b, r);
      if (clearance < kRadius - kClearanceSlack) {
        return "segment " + std::to_string(k) + " passes " + std::to_string(clearance) + " from footprint [" +
               std::to_string(r.minX) + "," + std::to_string(r.minZ) + "]-[" + std::to_string(r.maxX) + "," +
               std::to_string(r.maxZ) + "]";
      }
    }
  }
  return {};
}

// Calls visit(tile, polygon index) for every polygon of every tile.
template <typename Visit>
void ForEachPolygon(const NavMesh& mesh, Visit visit) {
  const dtNavMesh* detour = mesh.Detour();
  ASSERT_NE(detour, nullptr);
  for (int t = 0; t < detour->getMaxTiles(); ++t) {
    const dtMeshTile* tile = detour->getTile(t);
    if (tile == nullptr || tile->header == nullptr) continue;
    for (int p = 0; p < tile->header->polyCount; ++p) visit(*tile, p);
  }
}

std::string Where(const dtMeshTile& tile, int p) {
  return "tile " + std::to_string(tile.header->x) + "," + std::to_string(tile.header->y) + " polygon " +
         std::to_string(p);
}

// Detour links two polygons of a tile along a whole edge, so every link inside a tile must
// join two polygons that have exactly that edge, walked in opposite directions.
std::string MismatchedLink(const NavMesh& mesh) {
  std::string found;
  ForEachPolygon(mesh, [&](const dtMeshTile& tile, int p) {
    const dtPoly& poly = tile.polys[p];
    for (int e = 0; e < poly.vertCount && found.empty(); ++e) {
      if (poly.neis[e] == 0 || (poly.neis[e] & DT_EXT_LINK) != 0) continue;
      const dtPoly& other = tile.polys[poly.neis[e] - 1];
      const unsigned short a = poly.verts[e];
      const unsigned short b = poly.verts[(e + 1) % poly.vertCount];
      bool matched = false;
      for (int f = 0; f < other.vertCount; ++f) {
        matched = matched || (other.verts[f] == b && other.verts[(f + 1) % other.vertCount] == a);
      }
      if (!matched) found = Where(tile, p) + " edge " + std::to_string(e);
    }
  });
  return found;
}

float PathLength(const std::vector<Vec3>& path) {
  float length = 0.0f;
  for (size_t k = 1; k < path.size(); ++k) length += std::hypot(path[k].x - path[k - 1].x, path[k].z - path[k - 1].z);
  return length;
}

bool Near(Vec3 a, Vec3 b, float tolerance) { return std::hypot(a.x - b.x, a.z - b.z) <= tolerance; }

// Polygon vertices on the floor plane, as x and z.
std::vector<std::pair<float, float>> Corners(const dtMeshTile& tile, const dtPoly& poly) {
  std::vector<std::pair<float, float>> corners;
  for (int k = 0; k < poly.vertCount; ++k) {
    const float* v = &tile.verts[poly.verts[k] * 3];
    corners.emplace_back(v[0], v[2]);
  }
  return corners;
}

float Turn(std::pair<float, float> a, std::pair<float, float> b, std::pair<float, float> c) {
  return (b.first - a.first) * (c.second - a.second) - (b.second - a.second) * (c.first - a.first);
}

// The first polygon that is not convex, or whose corners do not run clockwise (x to the
// right, z up) as Detour's portal sides expect; empty if none.
std::string BentPolygon(const NavMesh& mesh) {
  std::string found;
  ForEachPolygon(mesh, [&](const dtMeshTile& tile, int p) {
    const auto corners = Corners(tile, tile.polys[p]);
    const size_t n = corners.size();
    for (size_t k = 0; k < n && found.empty(); ++k) {
      if (Turn(corners[k], corners[(k + 1) % n], corners[(k + 2) % n]) > 1e-6f) {
        found = Where(tile, p) + " turns left at corner " + std::to_string((k + 1) % n);
      }
    }
  });
  return found;
}

// Strictly inside a convex clockwise polygon.
bool InPolygon(float x, float z, const std::vector<std::pair<float, float>>& corners) {
  for (size_t k = 0; k < corners.size(); ++k) {
    if (Turn(corners[k], corners[(k + 1) % corners.size()], {x, z}) >= 0.0f) return false;
  }
  return true;
}

// The mesh's polygons in 1 m buckets, for counting the polygons at many points.
class PolygonsByPlace {
 public:
  explicit PolygonsByPlace(const NavMesh& mesh) {
    ForEachPolygon(mesh, [&](const dtMeshTile& tile, int p) {
      const auto corners = Corners(tile, tile.polys[p]);
      float minX = corners.front().first;
      float minZ = corners.front().second;
      float maxX = minX;
      float maxZ = minZ;
      for (const auto& [x, z] : corners) {
        minX = std::min(minX, x);
        minZ = std::min(minZ, z);
        maxX = std::max(maxX, x);
        maxZ = std::max(maxZ, z);
      }
      for (int bx = Bucket(minX); bx <= Bucket(maxX); ++bx) {
        for (int bz = Bucket(minZ); bz <= Bucket(maxZ); ++bz) buckets_[{bx, bz}].push_back(corners);
      }
    });
  }

  [[nodiscard]] int CountAt(float x, float z) const {
    const auto found = buckets_.find({Bucket(x), Bucket(z)});
    if (found == buckets_.end()) return 0;
    return static_cast<int>(std::count_if(found->second.begin(), found->second.end(),
                                          [&](const auto& corners) { return InPolygon(x, z, corners); }));
  }

 private:
  static int Bucket(float v) { return static_cast<int>(std::floor(v)); }
  std::map<std::pair<int, int>, std::vector<std::vector<std::pair<float, float>>>> buckets_;
};

// The square the agent's centre keeps clear around it lies on the floor and off every
// footprint; the floor is checked at a few points of the square, enough for unions of rects.
bool SquareFree(float x, float z, float half, const NavBuildInput& input) {
  for (const NavRect& r : input.obstacles) {
    if (x + half > r.minX && x - half < r.maxX && z + half > r.minZ && z - half < r.maxZ) return false;
  }
  for (int a = 0; a <= 4; ++a) {
    for (int b = 0; b <= 4; ++b) {
      const float px = x - half + 0.5f * half * static_cast<float>(a);
      const float pz = z - half + 0.5f * half * static_cast<float>(b);
      const bool onFloor = std::any_of(input.walkable.begin(), input.walkable.end(), [&](const NavRect& r) {
        return px >= r.minX && px <= r.maxX && pz >= r.minZ && pz <= r.maxZ;
      });
      if (!onFloor) return false;
    }
  }
  return true;
}

// Samples the floor: where the agent clearly fits exactly one polygon lies, where it clearly
// does not, none. The 1 cm vertex grid leaves a band along every edge that is checked by
// neither. Returns the first wrong sample as text; empty if none.
std::string MisCovered(const NavMesh& mesh, const NavBuildInput& input, float step) {
  constexpr float kSnap = 0.011f;
  float minX = input.walkable.front().minX;
  float minZ = input.walkable.front().minZ;
  float maxX = input.walkable.front().maxX;
  float maxZ = input.walkable.front().maxZ;
  for (const NavRect& r : input.walkable) {
    minX = std::min(minX, r.minX);
    minZ = std::min(minZ, r.minZ);
    maxX = std::max(maxX, r.maxX);
    maxZ = std::max(maxZ, r.maxZ);
  }
  const PolygonsByPlace polygons(mesh);
  // Off the 1 cm grid, so no sample sits on a polygon edge.
  for (float x = minX + 0.0037f; x < maxX; x += step) {
    for (float z = minZ + 0.0041f; z < maxZ; z += step) {
      const int count = polygons.CountAt(x, z);
      const bool fits = SquareFree(x, z, input.agentRadius + kSnap, input);
      const bool blocked = !SquareFree(x, z, input.agentRadius - kSnap, input);
      if ((fits && count != 1) || (blocked && count != 0) || count > 1) {
        return std::to_string(count) + " polygons at " + std::to_string(x) + "," + std::to_string(z);
      }
    }
  }
  return {};
}

// Detour links edges of two tiles where they overlap by more than 2 cm, and an overlap at
// about that length falls either way by float noise; clutter leaves such slivers at tile sides.
constexpr float kShortestTileLink = 0.05f;

bool EdgeHasLink(const dtMeshTile& tile, const dtPoly& poly, int edge) {
  for (unsigned int k = poly.firstLink; k != DT_NULL_LINK; k = tile.links[k].next) {
    if (tile.links[k].edge == edge) return true;
  }
  return false;
}

// An edge without a link, inside its tile or to the next one, must face the outside of the
// mesh, or a path would miss a way through.
std::string UnlinkedInnerEdge(const NavMesh& mesh) {
  const PolygonsByPlace polygons(mesh);
  std::string found;
  ForEachPolygon(mesh, [&](const dtMeshTile& tile, int p) {
    const auto corners = Corners(tile, tile.polys[p]);
    for (size_t e = 0; e < corners.size() && found.empty(); ++e) {
      if (EdgeHasLink(tile, tile.polys[p], static_cast<int>(e))) continue;
      const auto [ax, az] = corners[e];
      const auto [bx, bz] = corners[(e + 1) % corners.size()];
      const float length = std::hypot(bx - ax, bz - az);
      // Clockwise outline: the outside lies to the left of the edge's direction.
      const float outX = 0.5f * (ax + bx) - 0.004f * (bz - az) / length;
      const float outZ = 0.5f * (az + bz) + 0.004f * (bx - ax) / length;
      const bool portal = (tile.polys[p].neis[e] & DT_EXT_LINK) != 0;
      if (portal && length <= kShortestTileLink) continue;
      if (polygons.CountAt(outX, outZ) != 0) found = Where(tile, p) + " edge " + std::to_string(e);
    }
  });
  return found;
}

// Polygons of the complete corridor between two points.
size_t CorridorLength(const NavMesh& mesh, Vec3 from, Vec3 to) {
  Vec3 start;
  Vec3 end;
  const dtPolyRef startRef = mesh.NearestPolygon(from, start);
  const dtPolyRef endRef = mesh.NearestPolygon(to, end);
  std::vector<dtPolyRef> corridor;
  return mesh.FindCorridor(startRef, start, endRef, end, corridor) ? corridor.size() : 0;
}

// Tilings: the game's (one tile while the room fits it, small tiles beyond), the game's small
// tiles everywhere, 1 m tiles whose sides cut through the middle of the floor cells, and tiles
// whose sides fall anywhere among the furniture.
constexpr NavTiling kGameTiles = NavMesh::kGameTiling;
constexpr NavTiling kSmallTiles{NavMesh::kDefaultTileCells, NavMesh::kDefaultOriginCells};
constexpr NavTiling kMetreTiles{100, NavMesh::kFirstOriginCells};
constexpr NavTiling kOddTiles{37, NavMesh::kFirstOriginCells};

std::string NameOf(const NavTiling& tiling) {
  return "tiles" + std::to_string(tiling.tileCells) +
         (tiling.firstTileCells > 0 ? "_first" + std::to_string(tiling.firstTileCells) : "");
}

class OfficeSizeTest : public ::testing::TestWithParam<std::tuple<int, NavTiling>> {};

TEST_P(OfficeSizeTest, EverySeatIsReachableFromTheDoorWithoutTouchingADesk) {
  const auto [size, tileCells] = GetParam();
  const NavBuildInput office = Office(size);
  NavMesh mesh(tileCells);
  ASSERT_TRUE(mesh.Build(office));
  EXPECT_EQ(MismatchedLink(mesh), "");

  std::vector<Vec3> path;
  for (int x = 0; x < size; ++x) {
    for (int z = 0; z < size; ++z) {
      const Vec3 seat = SeatOf(x, z);
      ASSERT_TRUE(mesh.FindPath(kDoor, seat, path)) << "seat " << x << "," << z;
      ASSERT_GE(path.size(), 2u);
      EXPECT_TRUE(Near(path.front(), kDoor, 1e-3f));
      EXPECT_TRUE(Near(path.back(), seat, 1e-3f)) << "seat " << x << "," << z;
      EXPECT_EQ(TooClose(path, office.obstacles), "") << "seat " << x << "," << z;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    Sizes, OfficeSizeTest,
    ::testing::Values(std::tuple{2, kGameTiles}, std::tuple{3, kGameTiles}, std::tuple{5, kGameTiles},
                      std::tuple{10, kGameTiles}, std::tuple{11, kGameTiles}, std::tuple{30, kGameTiles},
                      std::tuple{5, kSmallTiles}, std::tuple{3, kMetreTiles}, std::tuple{10, kMetreTiles},
                      std::tuple{30, kMetreTiles}, std::tuple{5, kOddTiles}, std::tuple{10, kOddTiles}),
    [](const ::testing::TestParamInfo<std::tuple<int, NavTiling>>& info) {
      return "size" + std::to_string(std::get<0>(info.param)) + "_" + NameOf(std::get<1>(info.param));
    });

// The staircase from the door to the far corner goes up one gap and along one corridor piece
// per desk; with the crossings alternating between the two, that is two polygons per desk,
// and up to two more wherever the walk crosses from one tile into the next.
TEST(NavMeshTest, DiagonalWalkAcrossTheDesksPassesTwoPolygonsPerDesk) {
  for (const int size : {5, 10, 30}) {
    NavMesh mesh;
    ASSERT_TRUE(mesh.Build(Office(size)));
    const size_t polygons = CorridorLength(mesh, kDoor, SeatOf(size - 1, size - 1));
    const int tileSides = 2 * static_cast<int>(std::ceil(static_cast<float>(size) / mesh.TileSize()));
    EXPECT_GT(polygons, 0u) << "size " << size;
    EXPECT_LE(polygons, static_cast<size_t>(2 * size + 2 * tileSides)) << "size " << size;
  }
}

struct Layout {
  const char* name;
  NavBuildInput input;
  std::vector<Vec3> points;      // every pair of these must be joined by a path
  std::vector<NavRect> outside;  // off the floor, so as out of bounds as any obstacle
};

NavBuildInput Input(std::vector<NavRect> walkable, std::vector<NavRect> obstacles) {
  NavBuildInput input;
  input.walkable = std::move(walkable);
  input.obstacles = std::move(obstacles);
  return input;
}

void PrintTo(const Layout& layout, std::ostream* os) { *os << layout.name; }

class LayoutTest : public ::testing::TestWithParam<std::tuple<Layout, NavTiling>> {};

TEST_P(LayoutTest, PathsJoinEveryPairAndKeepClear) {
  const auto& [layout, tileCells] = GetParam();
  NavMesh mesh(tileCells);
  ASSERT_TRUE(mesh.Build(layout.input));
  EXPECT_EQ(MismatchedLink(mesh), "");
  std::vector<Vec3> path;
  for (const Vec3 from : layout.points) {
    for (const Vec3 to : layout.points) {
      ASSERT_TRUE(mesh.FindPath(from, to, path)) << from.x << "," << from.z << " -> " << to.x << "," << to.z;
      EXPECT_TRUE(Near(path.back(), to, 1e-3f));
      EXPECT_EQ(TooClose(path, layout.input.obstacles), "");
      EXPECT_EQ(TooClose(path, layout.outside), "");
    }
  }
}

TEST_P(LayoutTest, PolygonsAreConvexAndTileTheFreeFloorOnce) {
  const auto& [layout, tileCells] = GetParam();
  NavMesh mesh(tileCells);
  ASSERT_TRUE(mesh.Build(layout.input));
  EXPECT_EQ(BentPolygon(mesh), "");
  EXPECT_EQ(MisCovered(mesh, layout.input, 0.03f), "");
  EXPECT_EQ(UnlinkedInnerEdge(mesh), "");
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, LayoutTest,
    ::testing::Combine(
        ::testing::Values(
            // Floor edges are walls too: the inside corner of the L must be rounded by the radius.
            Layout{"LShapedFloorFromTouchingRects",
                   Input({{0, 0, 4, 1}, {3, 1, 4, 4}}, {}),
                   {{0.2f, 0, 0.5f}, {3.5f, 0, 3.8f}},
                   {{-1, 1, 3, 5}}},
            Layout{"OverlappingFloorRects",
                   Input({{0, 0, 3, 3}, {2, 2, 5, 5}, {1, 1, 4, 4}}, {{2.2f, 2.2f, 2.8f, 2.8f}}),
                   {{0.3f, 0, 0.3f}, {4.7f, 0, 4.7f}, {0.3f, 0, 2.5f}},
                   {}},
            Layout{"ObstaclesOverlappingEachOtherAndTheFloorEdge",
                   Input({{0, 0, 6, 6}}, {{-1, 2, 4, 2.5f}, {3.5f, 2, 4, 5}, {2, 4.5f, 5.5f, 5}, {1, 1, 1.2f, 1.2f}}),
                   {{0.5f, 0, 0.5f}, {5.5f, 0, 5.5f}, {3, 0, 3.5f}},
                   {}},
            // A 0.15 gap is narrower than the agent: the path must go around.
            Layout{"GapNarrowerThanTheAgent",
                   Input({{0, 0, 6, 4}}, {{2.9f, 0, 3.0f, 2}, {3.15f, 0, 3.25f, 2}, {2.9f, 2, 3.25f, 3}}),
                   {{1, 0, 1}, {5, 0, 1}},
                   {}},
            Layout{"ManyTJunctionsAlongOneCorridor",
                   Input({{0, 0, 10, 3}}, {{0.5f, 1, 0.6f, 3},
                                           {1.5f, 0, 1.6f, 2},
                                           {2.5f, 1, 2.6f, 3},
                                           {3.5f, 0, 3.6f, 2},
                                           {4.5f, 1, 4.6f, 3},
                                           {5.5f, 0, 5.6f, 2},
                                           {6.5f, 1, 6.6f, 3},
                                           {7.5f, 0, 7.6f, 2}}),
                   {{0.2f, 0, 2.8f}, {9.8f, 0, 0.2f}, {5, 0, 2.5f}},
                   {}},
            // Shelves along two walls put grid lines right across the open room.
            Layout{"ShelvesAlongTheWalls",
                   Input({{0, 0, 10, 3}},
                         {{0, 1.0f, 0.3f, 1.6f}, {0, 2.2f, 0.2f, 2.6f}, {4, 0, 4.5f, 0.2f}, {7, 2.8f, 8, 3}}),
                   {{0.6f, 0, 0.4f}, {9.5f, 0, 2.5f}, {4.2f, 0, 0.45f}, {0.5f, 0, 2.8f}},
                   {}},
            Layout{"DeskRows", Office(6), {kDoor, SeatOf(5, 5), SeatOf(1, 4), SeatOf(5, 1), {0, 0, 5}}, {}}),
        ::testing::Values(kGameTiles, kSmallTiles, kMetreTiles, kOddTiles)),
    [](const ::testing::TestParamInfo<std::tuple<Layout, NavTiling>>& info) {
      return std::string(std::get<0>(info.param).name) + "_" + NameOf(std::get<1>(info.param));
    });

// A cabinet at one end of a corridor puts a grid line along it. The line must not slice the
// whole corridor into strips: a walk along the corridor stays in one polygon.
TEST(NavMeshTest, CabinetAtACorridorEndLeavesTheCorridorWhole) {
  const struct {
    const char* name;
    std::vector<NavRect> cabinets;
  } cases[] = {
      {"low at the start", {{0, 0, 0.3f, 0.5f}}},
      {"high at the start", {{0, 0.5f, 0.3f, 1}}},
      {"low at the start, high at the end", {{0, 0, 0.3f, 0.5f}, {7.7f, 0.4f, 8, 1}}},
      {"high at both ends, at different heights", {{0, 0.5f, 0.3f, 1}, {7.7f, 0.7f, 8, 1}}},
  };
  for (const auto& c : cases) {
    // The corridor fills one tile, so every polygon on the way is one the layout made.
    NavMesh mesh;
    ASSERT_TRUE(mesh.Build(Input({{0, 0, 8, 1}}, c.cabinets))) << c.name;
    EXPECT_EQ(mesh.TileCount(), 1) << c.name;
    EXPECT_EQ(CorridorLength(mesh, {1, 0, 0.2f}, {7, 0, 0.8f}), 1u) << c.name;
    EXPECT_EQ(CorridorLength(mesh, {1, 0, 0.8f}, {7, 0, 0.2f}), 1u) << c.name;
  }
}

// Random clutter finds the layouts nobody thought of: every link must still match exactly,
// the polygons must still tile the free floor, and every found path must stay clear of every
// footprint.
TEST(NavMeshRandomTest, ClutteredRoomsKeepExactLinksAndClearPaths) {
  std::mt19937 random(1234);
  std::uniform_real_distribution<float> coord(0.0f, 8.0f);
  std::uniform_real_distribution<float> extent(0.05f, 1.5f);
  for (int round = 0; round < 60; ++round) {
    const NavTiling tileCells = std::array{kGameTiles, kSmallTiles, kMetreTiles, kOddTiles}[round % 4];
    NavBuildInput input;
    input.walkable = {{0, 0, 5, 5}, {4, 2, 8, 8}};
    for (int k = 0; k < 12; ++k) {
      const float x = coord(random);
      const float z = coord(random);
      input.obstacles.push_back({x, z, x + extent(random), z + extent(random)});
    }
    NavMesh mesh(tileCells);
    if (!mesh.Build(input)) continue;
    ASSERT_EQ(MismatchedLink(mesh), "") << "round " << round;
    ASSERT_EQ(BentPolygon(mesh), "") << "round " << round;
    ASSERT_EQ(MisCovered(mesh, input, 0.1f), "") << "round " << round;
    ASSERT_EQ(UnlinkedInnerEdge(mesh), "") << "round " << round;
    std::vector<Vec3> path;
    for (int k = 0; k < 20; ++k) {
      const Vec3 from{coord(random), 0, coord(random)};
      const Vec3 to{coord(random), 0, coord(random)};
      if (!mesh.FindPath(from, to, path)) continue;
      ASSERT_EQ(TooClose(path, input.obstacles), "") << "round " << round;
    }
  }
}

TEST(NavMeshTest, EmptyInputBuildsNothing) {
  NavMesh mesh;
  EXPECT_FALSE(mesh.Build({}));
  EXPECT_TRUE(mesh.Empty());
  std::vector<Vec3> path{{1, 0, 1}};
  EXPECT_FALSE(mesh.FindPath({0, 0, 0}, {1, 0, 1}, path));
  EXPECT_TRUE(path.empty());
  Vec3 out;
  EXPECT_FALSE(mesh.ClosestPoint({0, 0, 0}, out));
}

TEST(NavMeshTest, NothingLeftAfterShrinkingOrCuttingBuildsNothing) {
  const NavBuildInput cases[] = {
      Input({{0, 0, 0.15f, 3}}, {}),                        // narrower than the agent
      Input({{0, 0, 2, 2}}, {{-1, -1, 3, 3}}),              // all under one obstacle
      Input({{0, 0, 1, 1}, {2, 2, 2, 2}}, {{0, 0, 1, 1}}),  // the rest has no area
  };
  for (const NavBuildInput& input : cases) {
    NavMesh mesh;
    EXPECT_FALSE(mesh.Build(input));
    EXPECT_TRUE(mesh.Empty());
  }
}

TEST(NavMeshTest, FailedRebuildKeepsNothingOfTheOldMesh) {
  NavMesh mesh;
  ASSERT_TRUE(mesh.Build(Office(3)));
  const unsigned generation = mesh.Generation();
  EXPECT_FALSE(mesh.Build({}));
  EXPECT_TRUE(mesh.Empty());
  EXPECT_NE(mesh.Generation(), generation);
  std::vector<Vec3> path;
  EXPECT_FALSE(mesh.FindPath(kDoor, SeatOf(2, 2), path));
}

TEST(NavMeshTest, TargetInsideADeskEndsAtTheNearestFreePoint) {
  const NavBuildInput office = Office(5);
  NavMesh mesh;
  ASSERT_TRUE(mesh.Build(office));
  // Desk (2,2) spans z 1.9..2.3; grown by the radius its nearest free side is z = 1.8.
  const Vec3 inDesk{2.0f, 0.0f, 2.0f};
  std::vector<Vec3> path;
  ASSERT_TRUE(mesh.FindPath(kDoor, inDesk, path));
  EXPECT_NEAR(path.back().x, 2.0f, 1e-3f);
  EXPECT_NEAR(path.back().z, 1.8f, 1e-3f);
  EXPECT_EQ(TooClose(path, office.obstacles), "");
}

TEST(NavMeshTest, PointsOffTheFloorSnapToItsShrunkEdge) {
  NavMesh mesh;
  ASSERT_TRUE(mesh.Build(Input({{0, 0, 4, 4}}, {})));
  const struct {
    Vec3 point;
    Vec3 expected;
  } cases[] = {
      {{2, 0, -1}, {2, 0, 0.1f}},        // just outside
      {{100, 0, 100}, {3.9f, 0, 3.9f}},  // far outside: nearest corner
      {{2, 5, 2}, {2, 0, 2}},            // above the floor
  };
  for (const auto& c : cases) {
    Vec3 out;
    ASSERT_TRUE(mesh.ClosestPoint(c.point, out));
    EXPECT_NEAR(out.x, c.expected.x, 1e-3f);
    EXPECT_NEAR(out.y, c.expected.y, 1e-3f);
    EXPECT_NEAR(out.z, c.expected.z, 1e-3f);
  }
  std::vector<Vec3> path;
  ASSERT_TRUE(mesh.FindPath({2, 0, 2}, {100, 0, 100}, path));
  EXPECT_TRUE(Near(path.back(), {3.9f, 0, 3.9f}, 1e-3f));
}

TEST(NavMeshTest, DisconnectedIslandsHaveNoPathBetweenThem) {
  const NavBuildInput cases[] = {
      Input({{0, 0, 3, 3}, {3.1f, 0, 6, 3}}, {}),    // two floors with a strip missing
      Input({{0, 0, 6, 3}}, {{2.9f, -1, 3.1f, 4}}),  // one floor cut by a wall
  };
  for (const NavBuildInput& input : cases) {
    NavMesh mesh;
    ASSERT_TRUE(mesh.Build(input));
    std::vector<Vec3> path;
    EXPECT_FALSE(mesh.FindPath({1, 0, 1}, {5, 0, 2}, path));
    EXPECT_TRUE(path.empty());
    EXPECT_TRUE(mesh.FindPath({1, 0, 1}, {2, 0, 2}, path));
    EXPECT_TRUE(mesh.FindPath({4, 0, 1}, {5, 0, 2}, path));
  }
}

TEST(NavMeshTest, PathLiesAtTheFloorHeight) {
  NavBuildInput input = Office(4);
  input.height = 2.5f;
  NavMesh mesh;
  ASSERT_TRUE(mesh.Build(input));
  std::vector<Vec3> path;
  ASSERT_TRUE(mesh.FindPath({0, 2.5f, 1}, {3, 2.5f, 2.75f}, path));
  for (const Vec3& p : path) EXPECT_NEAR(p.y, 2.5f, 1e-3f);
}

// The office grows by a band along two sides, one cell wide: floor, desks and wall pieces.
void AddRing(NavMesh& mesh, int step, std::vector<int>* ids) {
  const int far = step - 1;
  const float f = static_cast<float>(far);
  auto add = [&](const NavRect& r, bool walkable) {
    const int id = mesh.AddShape(r, walkable);
    if (ids != nullptr) ids->push_back(id);
  };
  for (int i = 0; i <= far; ++i) {
    for (const auto& [x, z] : {std::pair{i, far}, std::pair{far, i}}) {
      if (x == far && z == far && i != far) continue;  // the corner cell once
      const float fx = static_cast<float>(x);
      const float fz = static_cast<float>(z);
      add({fx - 0.5f, fz - 0.5f, fx + 0.5f, fz + 0.5f}, true);
      if (x >= 1 && z >= 1) add(DeskAt(x, z), false);
    }
  }
  add({-0.55f, f - 0.5f, -0.45f, f + 0.5f}, false);
  add({f - 0.5f, -0.55f, f + 0.5f, -0.45f}, false);
}

NavMesh& GrownOffice(NavMesh& mesh, int size) {
  mesh.SetAgent(kRadius, 0.0f);
  for (int step = 1; step <= size; ++step) AddRing(mesh, step, nullptr);
  EXPECT_TRUE(mesh.Commit());
  return mesh;
}

// Every polygon's corners, tile by tile, for comparing two meshes.
std::map<std::pair<int, int>, std::vector<std::vector<std::pair<float, float>>>> PolygonsByTile(const NavMesh& mesh) {
  std::map<std::pair<int, int>, std::vector<std::vector<std::pair<float, float>>>> polygons;
  ForEachPolygon(mesh, [&](const dtMeshTile& tile, int p) {
    polygons[{tile.header->x, tile.header->y}].push_back(Corners(tile, tile.polys[p]));
  });
  return polygons;
}

struct Growth {
  int from;
  NavTiling tileCells;
};

class GrowthTest : public ::testing::TestWithParam<Growth> {};

// The tiles a ring does not reach are kept; the ones it does are built as if at once.
TEST_P(GrowthTest, ARingRebuildsOnlyTheTilesItReachesAndEqualsBuildingAtOnce) {
  const auto [from, tileCells] = GetParam();
  NavMesh grown(tileCells);
  GrownOffice(grown, from);
  const unsigned generation = grown.Generation();
  AddRing(grown, from + 1, nullptr);
  ASSERT_TRUE(grown.Commit());
  EXPECT_NE(grown.Generation(), generation);

  NavMesh atOnce(tileCells);
  GrownOffice(atOnce, from + 1);
  EXPECT_EQ(PolygonsByTile(grown), PolygonsByTile(atOnce));
  // The band is one cell plus the radius deep, along two sides of the office.
  const float tile = grown.TileSize();
  const int along = static_cast<int>(std::ceil((static_cast<float>(from) + 1.5f) / tile)) + 1;
  const int across = static_cast<int>(std::ceil((1.0f + 2.0f * kRadius) / tile)) + 1;
  EXPECT_LE(grown.RebuiltTileCount(), 2 * along * across);
  EXPECT_LT(grown.RebuiltTileCount(), grown.TileCount() + 2 * across * across);

  std::vector<Vec3> path;
  const int size = from + 1;
  for (const Vec3 seat : {SeatOf(size - 1, size - 1), SeatOf(1, size - 1), SeatOf(size - 1, 1)}) {
    ASSERT_TRUE(grown.FindPath(kDoor, seat, path));
    EXPECT_TRUE(Near(path.back(), seat, 1e-3f));
  }
}

INSTANTIATE_TEST_SUITE_P(Sizes, GrowthTest,
                         ::testing::Values(Growth{1, kGameTiles}, Growth{7, kGameTiles}, Growth{8, kGameTiles},
                                           Growth{29, kGameTiles}, Growth{31, kGameTiles}, Growth{5, kSmallTiles},
                                           Growth{12, kMetreTiles}, Growth{9, kOddTiles}),
                         [](const ::testing::TestParamInfo<Growth>& info) {
                           return "from" + std::to_string(info.param.from) + "_" + NameOf(info.param.tileCells);
                         });

TEST(NavMeshTilesTest, RemovingARingGivesBackTheSmallerOffice) {
  NavMesh mesh(kMetreTiles);
  GrownOffice(mesh, 6);
  std::vector<int> ring;
  AddRing(mesh, 7, &ring);
  ASSERT_TRUE(mesh.Commit());
  for (const int id : ring) mesh.RemoveShape(id);
  ASSERT_TRUE(mesh.Commit());
  NavMesh smaller(kMetreTiles);
  GrownOffice(smaller, 6);
  EXPECT_EQ(PolygonsByTile(mesh), PolygonsByTile(smaller));
  EXPECT_EQ(mesh.TileCount(), smaller.TileCount());
  // Removing twice or an id never given changes nothing.
  mesh.RemoveShape(ring.front());
  mesh.RemoveShape(-1);
  mesh.RemoveShape(1 << 20);
  const unsigned generation = mesh.Generation();
  EXPECT_TRUE(mesh.Commit());
  EXPECT_EQ(mesh.RebuiltTileCount(), 0);
  EXPECT_EQ(mesh.Generation(), generation);
}

// The game's rooms of up to 10 keep the single tile of 12 m they always had; the ring that
// reaches past it cuts the whole office into the small tiles, and taking it away again gives
// back the single tile.
TEST(NavMeshTilesTest, AnOfficeOutgrowingTheFirstTileIsCutIntoSmallTiles) {
  NavMesh mesh(kGameTiles);
  GrownOffice(mesh, 10);
  ASSERT_EQ(mesh.TileCount(), 1);
  EXPECT_FLOAT_EQ(mesh.TileSize(), 12.0f);
  NavMesh whole(100 * 100);
  ASSERT_TRUE(whole.Build(Office(10)));
  const auto single = PolygonsByTile(mesh);
  EXPECT_EQ(single.begin()->second, PolygonsByTile(whole).begin()->second);

  std::vector<int> ring;
  unsigned generation = mesh.Generation();
  AddRing(mesh, 11, &ring);
  ASSERT_TRUE(mesh.Commit());
  EXPECT_NE(mesh.Generation(), generation);
  EXPECT_FLOAT_EQ(mesh.TileSize(), 4.0f);
  NavMesh small(kSmallTiles);
  GrownOffice(small, 11);
  EXPECT_EQ(PolygonsByTile(mesh), PolygonsByTile(small));
  EXPECT_EQ(mesh.TileCount(), small.TileCount());
  EXPECT_EQ(mesh.RebuiltTileCount(), small.TileCount());
  std::vector<Vec3> path;
  ASSERT_TRUE(mesh.FindPath(kDoor, SeatOf(10, 10), path));
  EXPECT_TRUE(Near(path.back(), SeatOf(10, 10), 1e-3f));

  generation = mesh.Generation();
  for (const int id : ring) mesh.RemoveShape(id);
  ASSERT_TRUE(mesh.Commit());
  EXPECT_NE(mesh.Generation(), generation);
  EXPECT_EQ(mesh.TileCount(), 1);
  EXPECT_EQ(PolygonsByTile(mesh), single);
}

// A large commit builds its tiles on the workers; the surface is the one built on a single
// thread, tile for tile, at every step of the growth.
TEST(NavMeshTilesTest, BuildingOnSeveralThreadsGivesTheSameSurface) {
  for (const int workers : {1, 3}) {
    NavMesh threaded(kSmallTiles);
    threaded.SetBuildWorkers(workers, 8);
    NavMesh single(kSmallTiles);
    single.SetBuildWorkers(0);
    for (NavMesh* mesh : {&threaded, &single}) mesh->SetAgent(kRadius, 0.0f);
    for (int step = 1; step <= 40; ++step) {
      AddRing(threaded, step, nullptr);
      AddRing(single, step, nullptr);
      if (step % 13 != 0 && step != 40) continue;
      ASSERT_TRUE(threaded.Commit());
      ASSERT_TRUE(single.Commit());
      EXPECT_GT(threaded.RebuiltTileCount(), 8) << "step " << step;
      EXPECT_EQ(PolygonsByTile(threaded), PolygonsByTile(single)) << workers << " workers, step " << step;
    }
    EXPECT_EQ(MismatchedLink(threaded), "");
  }
}

// Detour's bytes of every tile, by the tile's place.
std::map<std::pair<int, int>, std::vector<unsigned char>> TileBytes(const NavMesh& mesh) {
  std::map<std::pair<int, int>, std::vector<unsigned char>> bytes;
  const dtNavMesh* detour = mesh.Detour();
  for (int i = 0; detour != nullptr && i < detour->getMaxTiles(); ++i) {
    const dtMeshTile* tile = detour->getTile(i);
    if (tile->header == nullptr) continue;
    bytes[{tile->header->x, tile->header->y}].assign(tile->data, tile->data + tile->dataSize);
  }
  return bytes;
}

NavBuildInput Shifted(NavBuildInput input, float by) {
  for (std::vector<NavRect>* list : {&input.walkable, &input.obstacles}) {
    for (NavRect& r : *list) r = {r.minX + by, r.minZ + by, r.maxX + by, r.maxZ + by};
  }
  return input;
}

// A tile whose footprints sit where they sat in a tile built before takes its polygons from
// that one; its bytes must be those of a tile built afresh, byte for byte, wherever the
// earlier one lay.
TEST(NavMeshTilesTest, TilesOfShapesMetBeforeAreTheTilesBuiltAfresh) {
  const NavBuildInput office = Office(20);
  NavMesh fresh(kSmallTiles);
  ASSERT_TRUE(fresh.Build(office));
  const auto expected = TileBytes(fresh);
  for (const float shift : {4.0f, 8.0f, 1.0f, 0.0f}) {
    NavMesh reused(kSmallTiles);
    ASSERT_TRUE(reused.Build(Shifted(office, shift)));
    ASSERT_TRUE(reused.Build(office));
    EXPECT_EQ(TileBytes(reused), expected) << "shifted by " << shift;
    std::vector<Vec3> path;
    ASSERT_TRUE(reused.FindPath(kDoor, SeatOf(19, 19), path));
    EXPECT_EQ(TooClose(path, office.obstacles), "");
  }
}

TEST(NavMeshTilesTest, ANewRadiusRebuildsEveryTile) {
  NavMesh mesh(kMetreTiles);
  GrownOffice(mesh, 5);
  const int tiles = mesh.TileCount();
  mesh.SetAgent(0.2f, 0.0f);
  ASSERT_TRUE(mesh.Commit());
  EXPECT_GE(mesh.RebuiltTileCount(), tiles);
  // Desk (2,2) spans z 1.9..2.3; grown by the new radius its nearest free side is z = 1.7.
  Vec3 out;
  ASSERT_TRUE(mesh.ClosestPoint({2.0f, 0.0f, 2.0f}, out));
  EXPECT_NEAR(out.z, 1.7f, 1e-3f);
}

TEST(NavMeshTilesTest, AStraightCorridorStaysStraightAcrossManyTiles) {
  for (const NavTiling tileCells : {kSmallTiles, kMetreTiles, kOddTiles}) {
    NavMesh mesh(tileCells);
    ASSERT_TRUE(mesh.Build(Input({{0, 0, 20, 1}}, {})));
    EXPECT_GE(mesh.TileCount(), static_cast<int>(20.0f / mesh.TileSize())) << NameOf(tileCells);
    EXPECT_EQ(UnlinkedInnerEdge(mesh), "");
    std::vector<Vec3> path;
    ASSERT_TRUE(mesh.FindPath({0.5f, 0, 0.5f}, {19.5f, 0, 0.5f}, path));
    EXPECT_LT(PathLength(path), 19.0f * 1.01f) << NameOf(tileCells);
    EXPECT_GE(CorridorLength(mesh, {0.5f, 0, 0.5f}, {19.5f, 0, 0.5f}), static_cast<size_t>(19.0f / mesh.TileSize()));
  }
}

// Tiles cut the floor into more polygons along their sides; the walks stay as short.
TEST(NavMeshTilesTest, TilesBarelyLengthenTheWalks) {
  constexpr int kSize = 30;
  const NavBuildInput office = Office(kSize);
  NavMesh tiled;
  ASSERT_TRUE(tiled.Build(office));
  NavMesh whole(100 * 100);
  ASSERT_TRUE(whole.Build(office));
  ASSERT_EQ(whole.TileCount(), 1);
  double tiledTotal = 0.0;
  double wholeTotal = 0.0;
  std::vector<Vec3> path;
  for (int x = 0; x < kSize; x += 3) {
    for (int z = 0; z < kSize; z += 2) {
      ASSERT_TRUE(tiled.FindPath(kDoor, SeatOf(x, z), path));
      const float tiledLength = PathLength(path);
      ASSERT_TRUE(whole.FindPath(kDoor, SeatOf(x, z), path));
      const float wholeLength = PathLength(path);
      EXPECT_LT(tiledLength, wholeLength * 1.03f + 0.05f) << "seat " << x << "," << z;
      tiledTotal += tiledLength;
      wholeTotal += wholeLength;
    }
  }
  EXPECT_LT(tiledTotal, wholeTotal * 1.005);
}

// What the commits since a generation report as changed: the tiles they built again, which
// agents elsewhere rely on staying as they were, or nothing known when every polygon
// reference may be gone.
struct ChangeCase {
  std::string name;
  NavTiling tiling;
  // Changes the grown office of 12 and commits; returns where the floor changed.
  std::function<NavRect(NavMesh&)> change;
  bool known;
};

TEST(NavMeshTilesTest, ChangesSinceAGenerationNameTheRebuiltTiles) {
  const NavRect cabinet{6.6f, 6.5f, 7.0f, 6.8f};
  const NavRect farAway{1.5f, 10.5f, 2.5f, 11.5f};
  const std::vector<ChangeCase> cases{
      {"a cabinet in one tile", kSmallTiles,
       [&](NavMesh& mesh) {
         mesh.AddShape(cabinet, false);
         EXPECT_TRUE(mesh.Commit());
         return cabinet;
       },
       true},
      {"a cabinet over several commits", kSmallTiles,
       [&](NavMesh& mesh) {
         const int id = mesh.AddShape(cabinet, false);
         EXPECT_TRUE(mesh.Commit());
         mesh.RemoveShape(id);
         EXPECT_TRUE(mesh.Commit());
         mesh.AddShape(cabinet, false);
         EXPECT_TRUE(mesh.Commit());
         return cabinet;
       },
       true},
      {"a commit with nothing to do", kSmallTiles,
       [](NavMesh& mesh) {
         EXPECT_TRUE(mesh.Commit());
         return NavRect{};
       },
       true},
      {"more commits than are remembered", kSmallTiles,
       [&](NavMesh& mesh) {
         for (int k = 0; k < 8; ++k) {
           const int id = mesh.AddShape(cabinet, false);
           EXPECT_TRUE(mesh.Commit());
           mesh.RemoveShape(id);
         }
         return cabinet;
       },
       false},
      {"a clear and a new build", kSmallTiles,
       [](NavMesh& mesh) {
         mesh.Clear();
         EXPECT_TRUE(mesh.Build(Office(12)));
         return NavRect{};
       },
       false},
      {"an office outgrowing the first tile", kGameTiles,
       [](NavMesh& mesh) {
         AddRing(mesh, 11, nullptr);
         EXPECT_TRUE(mesh.Commit());
         return NavRect{};
       },
       false},
  };
  for (const ChangeCase& c : cases) {
    NavMesh mesh(c.tiling);
    if (c.tiling.firstTileCells > 0) {
      GrownOffice(mesh, 10);
    } else {
      GrownOffice(mesh, 12);
    }
    const unsigned before = mesh.Generation();
    const NavRect changed = c.change(mesh);
    NavChanges changes;
    ASSERT_EQ(mesh.ChangedSince(before, changes), c.known) << c.name;
    if (!c.known) continue;
    const bool anything = changed.maxX > changed.minX;
    EXPECT_EQ(changes.Touch(changed), anything) << c.name;
    EXPECT_EQ(changes.Touch(Vec3{6.8f, 0, 0}, Vec3{6.8f, 0, 11}, 0.05f), anything) << c.name;
    EXPECT_FALSE(changes.Touch(farAway)) << c.name;
    EXPECT_FALSE(changes.Touch(Vec3{0, 0, 11}, Vec3{2.5f, 0, 11}, 0.05f)) << c.name;
    // Up to date: nothing changed since now.
    ASSERT_TRUE(mesh.ChangedSince(mesh.Generation(), changes)) << c.name;
    EXPECT_TRUE(changes.Empty()) << c.name;
  }
}

// One Detour tile holds at most 32,767 polygons, about the game's office of 105; tiles have no such limit.
TEST(NavMeshTilesTest, AnOfficeBeyondWhatOneTileHoldsIsWalkable) {
  constexpr int kSize = 130;
  NavMesh mesh;
  ASSERT_TRUE(mesh.Build(Office(kSize)));
  EXPECT_GT(mesh.PolygonCount(), 0x7fff);
  std::vector<Vec3> path;
  const Vec3 far = SeatOf(kSize - 1, kSize - 1);
  ASSERT_TRUE(mesh.FindPath(kDoor, far, path));
  EXPECT_TRUE(Near(path.back(), far, 1e-3f));
  EXPECT_EQ(TooClose(path, Office(kSize).obstacles), "");
}

}  // namespace
}  // namespace engine
