#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <ostream>
#include <random>
#include <string>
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

// Detour links two polygons of a tile along a whole edge, so every link must join two
// polygons that have exactly that edge, walked in opposite directions.
std::string MismatchedLink(const NavMesh& mesh) {
  const dtMeshTile* tile = mesh.Detour()->getTile(0);
  for (int p = 0; p < tile->header->polyCount; ++p) {
    const dtPoly& poly = tile->polys[p];
    for (int e = 0; e < poly.vertCount; ++e) {
      if (poly.neis[e] == 0) continue;
      const dtPoly& other = tile->polys[poly.neis[e] - 1];
      const unsigned short a = poly.verts[e];
      const unsigned short b = poly.verts[(e + 1) % poly.vertCount];
      bool matched = false;
      for (int f = 0; f < other.vertCount; ++f) {
        matched = matched || (other.verts[f] == b && other.verts[(f + 1) % other.vertCount] == a);
      }
      if (!matched) return "polygon " + std::to_string(p) + " edge " + std::to_string(e);
    }
  }
  return {};
}

bool Near(Vec3 a, Vec3 b, float tolerance) { return std::hypot(a.x - b.x, a.z - b.z) <= tolerance; }

class OfficeSizeTest : public ::testing::TestWithParam<int> {};

TEST_P(OfficeSizeTest, EverySeatIsReachableFromTheDoorWithoutTouchingADesk) {
  const int size = GetParam();
  const NavBuildInput office = Office(size);
  NavMesh mesh;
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

INSTANTIATE_TEST_SUITE_P(Sizes, OfficeSizeTest, ::testing::Values(2, 3, 5, 10, 30));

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

class LayoutTest : public ::testing::TestWithParam<Layout> {};

TEST_P(LayoutTest, PathsJoinEveryPairAndKeepClear) {
  const Layout& layout = GetParam();
  NavMesh mesh;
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

INSTANTIATE_TEST_SUITE_P(
    Shapes, LayoutTest,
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
               {}}),
    [](const ::testing::TestParamInfo<Layout>& info) { return std::string(info.param.name); });

// Random clutter finds the layouts nobody thought of: every link must still match exactly,
// and every found path must stay clear of every footprint.
TEST(NavMeshRandomTest, ClutteredRoomsKeepExactLinksAndClearPaths) {
  std::mt19937 random(1234);
  std::uniform_real_distribution<float> coord(0.0f, 8.0f);
  std::uniform_real_distribution<float> extent(0.05f, 1.5f);
  for (int round = 0; round < 40; ++round) {
    NavBuildInput input;
    input.walkable = {{0, 0, 5, 5}, {4, 2, 8, 8}};
    for (int k = 0; k < 12; ++k) {
      const float x = coord(random);
      const float z = coord(random);
      input.obstacles.push_back({x, z, x + extent(random), z + extent(random)});
    }
    NavMesh mesh;
    if (!mesh.Build(input)) continue;
    ASSERT_EQ(MismatchedLink(mesh), "") << "round " << round;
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

}  // namespace
}  // namespace engine
