// The office's walkable surface: every place an employee walks to is reachable from the
// door, no path cuts through furniture, and agents arrive where they were sent.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/navigation/NavMeshAgent.h"
#include "engine/navigation/NavMeshSource.h"
#include "engine/navigation/NavigationSystem.h"
#include "game/office/IdlePoint.h"
#include "game/office/OfficeDesk.h"
#include "game/office/OfficeGenerator.h"
#include "game/office/WindowPoint.h"
#include "game/scenes/Scenes.h"
#include "support/WorldSteps.h"

namespace cubiklo {
namespace {

struct Target {
  std::string what;
  engine::Vec3 position;
};

// A rectangle on the floor, in x and z; height plays no part.
struct Footprint {
  float minX, minZ, maxX, maxZ;
};

// True when the segment a-b passes through the inside of the rectangle (touching is fine).
bool CrossesInside(engine::Vec3 a, engine::Vec3 b, Footprint f) {
  constexpr float kSlack = 0.01f;
  // Shrunk by a hair on each side, so a path along an edge or around a corner does not count as
  // crossing.
  f = {f.minX + kSlack, f.minZ + kSlack, f.maxX - kSlack, f.maxZ - kSlack};
  // t0 to t1 is the part of the segment, as fractions of its length, that lies inside the bands
  // seen so far. From (0,0) to (4,0) with x 1 to 3 and z -1 to 1, x leaves 0.2525 to 0.7475; z
  // does not narrow it, so the segment crosses.
  float t0 = 0.0f;
  float t1 = 1.0f;
  const float d[2] = {b.x - a.x, b.z - a.z};
  const float p0[2] = {a.x, a.z};
  const float lo[2] = {f.minX, f.minZ};
  const float hi[2] = {f.maxX, f.maxZ};
  for (int axis = 0; axis < 2; ++axis) {
    // No movement along this axis: there is nothing to divide by, and the segment is either
    // outside the band for its whole length or not limited by it.
    if (std::fabs(d[axis]) < 1e-9f) {
      if (p0[axis] <= lo[axis] || p0[axis] >= hi[axis]) return false;
      continue;
    }
    float ta = (lo[axis] - p0[axis]) / d[axis];
    float tb = (hi[axis] - p0[axis]) / d[axis];
    // Going backwards along the axis meets the high edge first.
    if (ta > tb) std::swap(ta, tb);
    t0 = std::max(t0, ta);
    t1 = std::min(t1, tb);
    if (t0 >= t1) return false;
  }
  return true;
}

class OfficeNavigationTest : public ::testing::TestWithParam<int> {
 protected:
  void Build(int size) {
    generator = &AddOfficeGenerator(*world.activeScene());
    generator->InitOffice(size);
    // The last step lays 2 x size - 1 tiles 0.1 s apart; the extra second covers the pause before
    // the rebuild.
    testsupport::AdvanceSeconds(world, 0.1 * (2 * size) + 1.0);
    ASSERT_EQ(generator->RebuildCount(), 1);
  }
  std::vector<Target> Targets() const {
    std::vector<Target> targets;
    for (const OfficeDesk* desk : generator->DeskList()) targets.push_back({"seat", desk->Transform().position()});
    for (const IdlePoint* idle : generator->IdleList()) targets.push_back({"idle", idle->transform().position()});
    for (const WindowPoint* window : generator->WindowList())
      targets.push_back({"window", window->transform().position()});
    targets.push_back({"out", world.FindObject("out")->transform.position()});
    return targets;
  }
  std::vector<Footprint> Obstacles() {
    std::vector<Footprint> out;
    // Taken from the input the navigation system itself collects, so these are the obstacles it
    // knows of.
    const engine::NavBuildInput input = world.Service<engine::NavigationSystem>().CollectInput();
    for (const engine::NavRect& r : input.obstacles) out.push_back({r.minX, r.minZ, r.maxX, r.maxZ});
    return out;
  }
  engine::World world;
  OfficeGenerator* generator = nullptr;
};

TEST_P(OfficeNavigationTest, EveryTargetIsReachableFromTheDoorWithoutCrossingFurniture) {
  Build(GetParam());
  const engine::Vec3 door = generator->DoorPoint()->position();
  const std::vector<Footprint> obstacles = Obstacles();
  const auto& mesh = world.Service<engine::NavigationSystem>().mesh();
  for (const Target& target : Targets()) {
    std::vector<engine::Vec3> path;
    ASSERT_TRUE(mesh.FindPath(door, target.position, path))
        << target.what << " " << target.position.x << "," << target.position.z;
    // One segment at least, or the loop below would check nothing.
    ASSERT_GE(path.size(), 2u);
    EXPECT_LT(engine::Vec3::Distance(path.back(), target.position), 0.05f) << target.what;
    for (std::size_t i = 1; i < path.size(); ++i) {
      for (const Footprint& f : obstacles) {
        ASSERT_FALSE(CrossesInside(path[i - 1], path[i], f))
            << target.what << ": segment " << i << " crosses [" << f.minX << "," << f.minZ << " .. " << f.maxX << ","
            << f.maxZ << "]";
      }
    }
  }
}

TEST_P(OfficeNavigationTest, AnAgentArrivesAtEveryKindOfTarget) {
  Build(GetParam());
  engine::SceneObject& walker =
      world.Instantiate([](engine::SceneObject& root) { root.AddComponent<engine::NavMeshAgent>().SetSpeed(2.0f); });
  walker.transform.SetPosition(generator->DoorPoint()->position());
  auto* agent = walker.GetComponent<engine::NavMeshAgent>();
  world.Tick(testsupport::kFrame);
  ASSERT_TRUE(agent->onNavMesh());
  const std::vector<Target> targets = Targets();
  // Large offices: a sample keeps the walk short while still crossing the whole office.
  const std::size_t stride = targets.size() > 40 ? 7 : 1;
  for (std::size_t i = 0; i < targets.size(); i += stride) {
    const Target& target = targets[i];
    ASSERT_TRUE(agent->SetDestination(target.position));
    int frames = 0;
    // 3600 frames at most, so an agent that gets stuck fails the checks below and does not hang
    // the test.
    while ((agent->pathPending() || agent->remainingDistance() > 0.05f) && frames < 60 * 60) {
      world.Tick(testsupport::kFrame);
      ++frames;
    }
    EXPECT_LT(engine::Vec3::Distance(walker.transform.position(), target.position), 0.1f) << target.what << " #" << i;
    EXPECT_FALSE(agent->pathPending());
    EXPECT_LE(agent->remainingDistance(), 0.1f);
  }
}

// Size 1 is left out: it has no door, and both tests start there.
INSTANTIATE_TEST_SUITE_P(Sizes, OfficeNavigationTest, ::testing::Values(2, 3, 4, 5, 8, 12));

}  // namespace
}  // namespace cubiklo
