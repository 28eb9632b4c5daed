/*
 * Walks agents through a small office of desks in steps of 1/60 s and checks where they end up and
 * what the crowd reports on the way. The fixture builds a mesh from floor and obstacle rectangles,
 * and the crowd works on that mesh; tests set destinations and then call Update. A destination is
 * only a request until an Update plans it, and until then the path is pending and the remaining
 * distance infinite. Several tests rebuild or clear the mesh under the agents and check that they
 * carry on from where they stand.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "engine/navigation/NavCrowd.h"
#include "engine/navigation/NavMesh.h"

namespace engine {
namespace {

// At kSpeed one such frame covers 2/60, about 0.033 units, which is the scale for the tolerances
// below.
constexpr float kStep = 1.0f / 60.0f;
constexpr float kSpeed = 2.0f;
constexpr float kArrival = 0.1f;
// Lies in the column x = 0, which holds no desks, so an agent can start here in an office of any
// size used below.
constexpr Vec3 kDoor{0.0f, 0.0f, 1.0f};

// The footprint is off centre in z: desk (3,3) covers x 2.65..3.35 and z 2.9..3.3.
NavRect DeskAt(int x, int z) {
  const float fx = static_cast<float>(x);
  const float fz = static_cast<float>(z);
  return {fx - 0.35f, fz - 0.1f, fx + 0.35f, fz + 0.3f};
}
// The seat is 0.15 in front of the desk's near side, which leaves it outside the 0.1 by which
// footprints are grown, so an agent can stand exactly on it.
Vec3 SeatOf(int x, int z) { return {static_cast<float>(x), 0.0f, static_cast<float>(z) - 0.25f}; }

// Cells 1x1 around integer points, a desk in every cell with x >= 1 and z >= 1, walls
// along x = -0.5 and z = -0.5.
NavBuildInput Office(int size) {
  NavBuildInput input;
  for (int x = 0; x < size; ++x) {
    for (int z = 0; z < size; ++z) {
      const float fx = static_cast<float>(x);
      const float fz = static_cast<float>(z);
      input.walkable.push_back({fx - 0.5f, fz - 0.5f, fx + 0.5f, fz + 0.5f});
      // The row z = 0 and the column x = 0 stay free, which gives the open strips that the
      // straight walks use.
      if (x >= 1 && z >= 1) input.obstacles.push_back(DeskAt(x, z));
    }
  }
  // Outer edge of the last cell, 4.5 for a size of 5; the walls run up to it.
  const float far = static_cast<float>(size) - 0.5f;
  input.obstacles.push_back({-0.55f, -0.5f, -0.45f, far});
  input.obstacles.push_back({-0.5f, -0.55f, far, -0.45f});
  return input;
}

// Height is left out, so only the distance on the floor counts.
float Planar(Vec3 a, Vec3 b) { return std::hypot(a.x - b.x, a.z - b.z); }

// The border counts as inside. The footprint is taken as given, not grown by the agent's radius.
bool Inside(Vec3 p, const NavRect& r) { return p.x >= r.minX && p.x <= r.maxX && p.z >= r.minZ && p.z <= r.maxZ; }

class NavCrowdTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Kept besides the mesh because WalkUntilArrived reads its obstacles. A test that swaps the
    // layout assigns here too when the walk is to be checked against the new desks.
    office_ = Office(5);
    ASSERT_TRUE(mesh_.Build(office_));
  }

  // Steps until the agent stops with nothing left to walk; checks every frame's position
  // against the desks on the way. Returns the seconds it took, or infinity.
  float WalkUntilArrived(int id, float maxSeconds = 20.0f) {
    for (float t = 0.0f; t < maxSeconds; t += kStep) {
      crowd_.Update(kStep);
      const Vec3 p = crowd_.Position(id);
      for (const NavRect& r : office_.obstacles) {
        EXPECT_FALSE(Inside(p, r)) << "agent inside a footprint at " << p.x << "," << p.z;
      }
      // Arrival is reported as exactly zero, so no tolerance is needed. The frame just walked is
      // counted in the returned time.
      if (!crowd_.PathPending(id) && crowd_.HasPath(id) && crowd_.RemainingDistance(id) == 0.0f) return t + kStep;
    }
    // Infinity makes the callers' comparison with 20 seconds fail when the agent never arrives.
    return std::numeric_limits<float>::infinity();
  }

  void Walk(float seconds) {
    for (float t = 0.0f; t < seconds; t += kStep) crowd_.Update(kStep);
  }

  NavBuildInput office_;
  // Must be declared before crowd_, which is constructed from it; members are initialised in order
  // of declaration.
  NavMesh mesh_;
  NavCrowd crowd_{mesh_};
};

TEST_F(NavCrowdTest, ArrivesAtEachTargetInTurnAndStops) {
  const int id = crowd_.AddAgent(kDoor, kSpeed, 0.1f);
  ASSERT_GE(id, 0);
  const Vec3 targets[] = {SeatOf(4, 4), SeatOf(1, 1), {0.0f, 0.0f, -0.2f}, SeatOf(4, 1), SeatOf(2, 3), kDoor};
  for (const Vec3 target : targets) {
    crowd_.SetDestination(id, target);
    // The second target onwards starts from an agent at rest with distance zero. Going back to
    // pending and infinity is what keeps WalkUntilArrived from taking the old arrival for the new
    // one.
    EXPECT_TRUE(crowd_.PathPending(id));
    EXPECT_EQ(crowd_.RemainingDistance(id), std::numeric_limits<float>::infinity());
    ASSERT_LT(WalkUntilArrived(id), 20.0f) << "target " << target.x << "," << target.z;
    EXPECT_LE(Planar(crowd_.Position(id), target), kArrival);
    // Standing still afterwards, and saying so.
    const Vec3 arrivedAt = crowd_.Position(id);
    Walk(0.5f);
    // Compared exactly, since an agent at rest must not drift even by rounding.
    EXPECT_EQ(crowd_.Position(id), arrivedAt);
    EXPECT_EQ(crowd_.Velocity(id), Vec3{});
    EXPECT_FALSE(crowd_.PathPending(id));
    // Arriving does not drop the path: it stays, with nothing left of it.
    EXPECT_TRUE(crowd_.HasPath(id));
    EXPECT_EQ(crowd_.RemainingDistance(id), 0.0f);
  }
}

// An agent given another walk halfway to a corner walks the new one from where it stands,
// step for step like an agent that starts there: nothing of the old walk is kept.
struct NewWalkCase {
  const char* what;
  // Gives the same walk to both agents. A plain function pointer takes only lambdas without
  // captures, so the crowd and the ids come in as arguments.
  void (*give)(NavCrowd& crowd, int id, int twin);
};

TEST_F(NavCrowdTest, AWalkGivenMidwayIsWalkedAsIfStartedThere) {
  const NewWalkCase cases[] = {
      {"a new destination",
       [](NavCrowd& crowd, int id, int twin) {
         crowd.SetDestination(id, SeatOf(1, 4));
         crowd.SetDestination(twin, SeatOf(1, 4));
       }},
      {"the twin's saved walk put back",
       [](NavCrowd& crowd, int id, int twin) {
         crowd.SetDestination(twin, SeatOf(4, 1));
         // The twin plans and walks one frame first, so the saved state holds a walk in progress.
         // The agent can match it only if the state brings the position along, as the two are by
         // then a frame apart.
         crowd.Update(kStep);
         crowd.SetState(id, *crowd.State(twin));
       }},
  };
  for (const NewWalkCase& c : cases) {
    NavCrowd crowd{mesh_};
    const int id = crowd.AddAgent(kDoor, kSpeed, 0.1f);
    crowd.SetDestination(id, SeatOf(4, 4));
    // Ten frames cover about 0.33 units, which leaves the agent well short of its goal.
    for (int frame = 0; frame < 10; ++frame) crowd.Update(kStep);
    ASSERT_GT(crowd.RemainingDistance(id), 1.0f) << c.what;
    // Both agents now share one spot, so the comparison below also relies on agents not pushing
    // each other apart.
    const int twin = crowd.AddAgent(crowd.Position(id), kSpeed, 0.1f);
    c.give(crowd, id, twin);
    for (int frame = 0; frame < 120; ++frame) {
      crowd.Update(kStep);
      const Vec3 a = crowd.Position(id);
      const Vec3 b = crowd.Position(twin);
      ASSERT_LT(Planar(a, b), 1e-4f) << c.what << ", frame " << frame;
      ASSERT_NEAR(crowd.RemainingDistance(id), crowd.RemainingDistance(twin), 1e-4f) << c.what << ", frame " << frame;
    }
  }
}

TEST_F(NavCrowdTest, PathIsPlannedOnTheNextUpdateWithItsFullLength) {
  const int id = crowd_.AddAgent(kDoor, kSpeed, 0.1f);
  crowd_.SetDestination(id, SeatOf(4, 4));
  EXPECT_FALSE(crowd_.HasPath(id));
  crowd_.Update(kStep);
  EXPECT_FALSE(crowd_.PathPending(id));
  EXPECT_TRUE(crowd_.HasPath(id));
  std::vector<Vec3> path;
  // The mesh is asked for the same path directly, which gives a length that does not depend on the
  // crowd.
  ASSERT_TRUE(mesh_.FindPath(kDoor, SeatOf(4, 4), path));
  float length = 0.0f;
  for (size_t k = 1; k < path.size(); ++k) length += Planar(path[k - 1], path[k]);
  // One frame of walking is already behind it.
  EXPECT_NEAR(crowd_.RemainingDistance(id), length - kSpeed * kStep, 1e-3f);
}

TEST_F(NavCrowdTest, WalksAtItsSpeed) {
  // Along the open strip in front of the first desk row.
  const int id = crowd_.AddAgent({0.0f, 0.0f, 0.0f}, kSpeed, 0.1f);
  crowd_.SetDestination(id, {4.0f, 0.0f, 0.0f});
  // Gets the planning done first, so that each frame measured below is a plain step along a
  // straight path. There the distance between two positions equals the distance walked.
  crowd_.Update(kStep);
  for (const float speed : {kSpeed, 0.5f, 3.0f}) {
    crowd_.SetSpeed(id, speed);
    const Vec3 before = crowd_.Position(id);
    crowd_.Update(kStep);
    EXPECT_NEAR(Planar(before, crowd_.Position(id)), speed * kStep, 1e-4f);
    EXPECT_NEAR(crowd_.Velocity(id).Length(), speed, 1e-2f);
  }
}

// The office grows while the agent walks; it must neither jump nor lose its way.
class RebuildTest : public NavCrowdTest, public ::testing::WithParamInterface<bool> {};

TEST_P(RebuildTest, AgentKeepsGoingAcrossARebuild) {
  // When false, the crowd is not notified and has to find out about the new mesh in its own
  // Update.
  const bool told = GetParam();
  const int id = crowd_.AddAgent(kDoor, kSpeed, 0.1f);
  crowd_.SetDestination(id, SeatOf(4, 4));
  Walk(1.0f);
  const Vec3 midWalk = crowd_.Position(id);
  ASSERT_GT(crowd_.RemainingDistance(id), 1.0f);

  // The existing desks keep their places and a row and a column are added, so the goal stays
  // valid. Assigning office_ makes the walk below check the new desks as well.
  office_ = Office(6);
  ASSERT_TRUE(mesh_.Build(office_));
  if (told) crowd_.OnNavMeshRebuilt();
  crowd_.Update(kStep);
  // One frame of walking is the most it may move, 0.033 plus a little rounding; anything more
  // would be a jump.
  EXPECT_LE(Planar(crowd_.Position(id), midWalk), kSpeed * kStep + 1e-3f);
  EXPECT_TRUE(crowd_.HasPath(id));

  ASSERT_LT(WalkUntilArrived(id), 20.0f);
  EXPECT_LE(Planar(crowd_.Position(id), SeatOf(4, 4)), kArrival);
}

INSTANTIATE_TEST_SUITE_P(ToldOrNoticed, RebuildTest, ::testing::Bool());

// On a surface of many tiles a rebuild changes a few of them: the agent whose way crosses a
// rebuilt tile plans again around what appeared there, and the one whose way lies elsewhere
// keeps its plan, corner for corner.
struct TileChange {
  // Also used as the suffix of the test's name, where GoogleTest accepts only letters, digits and
  // underscores.
  std::string name;
  NavRect cabinet;
  bool blocksFront;  // across the walk along the front row, else along the left column
};

class TiledRebuildTest : public ::testing::TestWithParam<TileChange> {};

TEST_P(TiledRebuildTest, OnlyTheAgentWhoseWayCrossesARebuiltTilePlansAgain) {
  const TileChange change = GetParam();
  NavMesh mesh(NavMesh::kDefaultTileCells, NavMesh::kDefaultOriginCells);
  NavBuildInput office = Office(12);
  ASSERT_TRUE(mesh.Build(office));
  ASSERT_GT(mesh.TileCount(), 4);
  NavCrowd crowd(mesh);
  const Vec3 frontGoal{11.0f, 0.0f, 0.0f};
  const Vec3 leftGoal{0.0f, 0.0f, 11.0f};
  const int front = crowd.AddAgent({0.0f, 0.0f, 0.0f}, kSpeed, 0.1f);
  const int left = crowd.AddAgent({0.0f, 0.0f, 3.0f}, kSpeed, 0.1f);
  crowd.SetDestination(front, frontGoal);
  crowd.SetDestination(left, leftGoal);
  // Enough to plan both walks and cover about 0.2 units, so both agents are still far from where a
  // cabinet will appear.
  for (int frame = 0; frame < 6; ++frame) crowd.Update(kStep);

  const int blocked = change.blocksFront ? front : left;
  const int elsewhere = change.blocksFront ? left : front;
  // The corners are copied here because they are compared after the commit, when the crowd may
  // hold a new plan.
  const std::vector<Vec3> plannedBefore = crowd.State(elsewhere)->corners;
  const std::vector<Vec3> blockedBefore = crowd.State(blocked)->corners;
  mesh.AddShape(change.cabinet, false);
  // The mesh gets the cabinet through AddShape, but the footprint check in the walking loop reads
  // this list, so both need it.
  office.obstacles.push_back(change.cabinet);
  ASSERT_TRUE(mesh.Commit());
  // If every tile were rebuilt, no agent could be expected to keep its plan.
  ASSERT_LT(mesh.RebuiltTileCount(), mesh.TileCount());
  crowd.OnNavMeshRebuilt();
  // Checked before the next Update: the notification itself decides who has to plan again.
  EXPECT_FALSE(crowd.PathPending(elsewhere)) << change.name;
  EXPECT_TRUE(crowd.PathPending(blocked)) << change.name;
  crowd.Update(kStep);
  EXPECT_EQ(crowd.State(elsewhere)->corners, plannedBefore) << change.name;
  EXPECT_NE(crowd.State(blocked)->corners, blockedBefore) << change.name;

  // A pending path counts as infinitely far, so the loop also goes on while an agent waits for its
  // plan. After 20 seconds it gives up and the distance checks below report the failure.
  for (float t = 0.0f; t < 20.0f && (crowd.RemainingDistance(front) > 0.0f || crowd.RemainingDistance(left) > 0.0f);
       t += kStep) {
    crowd.Update(kStep);
    for (const int id : {front, left}) {
      for (const NavRect& r : office.obstacles) {
        const Vec3 p = crowd.Position(id);
        ASSERT_FALSE(Inside(p, r)) << change.name << ": agent " << id << " inside a footprint at " << p.x << "," << p.z;
      }
    }
  }
  EXPECT_LE(Planar(crowd.Position(front), frontGoal), kArrival) << change.name;
  EXPECT_LE(Planar(crowd.Position(left), leftGoal), kArrival) << change.name;
}

// Each cabinet blocks the straight line but not the way. The first reaches z = 0.3, or 0.4 when
// grown, and the grown desks begin at z = 0.8, so a passage is left between them.
INSTANTIATE_TEST_SUITE_P(Cabinets, TiledRebuildTest,
                         ::testing::Values(TileChange{"AcrossTheFrontRow", {6.7f, -0.5f, 7.3f, 0.3f}, true},
                                           TileChange{"AcrossTheLeftColumn", {-0.5f, 6.6f, 0.1f, 7.0f}, false}),
                         [](const ::testing::TestParamInfo<TileChange>& info) { return info.param.name; });

TEST_F(NavCrowdTest, AgentStandingWhereADeskAppearsIsMovedOffIt) {
  const int id = crowd_.AddAgent({2.0f, 0.0f, 2.6f}, kSpeed, 0.1f);
  NavBuildInput moved = office_;
  // Placed around the agent in the gap between desks (2,2) and (2,3). It has no destination yet,
  // so moving off must not depend on having a path.
  moved.obstacles.push_back({1.7f, 2.4f, 2.3f, 2.8f});
  ASSERT_TRUE(mesh_.Build(moved));
  crowd_.Update(kStep);
  const Vec3 p = crowd_.Position(id);
  EXPECT_FALSE(Inside(p, moved.obstacles.back()));
  crowd_.SetDestination(id, SeatOf(4, 4));
  EXPECT_LT(WalkUntilArrived(id), 20.0f);
}

TEST_F(NavCrowdTest, StoppedAgentHoldsItsPlaceAndResumes) {
  const int id = crowd_.AddAgent(kDoor, kSpeed, 0.1f);
  crowd_.SetDestination(id, SeatOf(4, 4));
  Walk(0.5f);
  crowd_.SetStopped(id, true);
  const Vec3 held = crowd_.Position(id);
  const float remaining = crowd_.RemainingDistance(id);
  Walk(1.0f);
  EXPECT_EQ(crowd_.Position(id), held);
  EXPECT_EQ(crowd_.Velocity(id), Vec3{});
  // Stopping keeps the plan, so the distance stays exactly the same and the agent can resume
  // without a new SetDestination.
  EXPECT_EQ(crowd_.RemainingDistance(id), remaining);
  crowd_.SetStopped(id, false);
  EXPECT_LT(WalkUntilArrived(id), 20.0f);
}

TEST_F(NavCrowdTest, UnreachableDestinationGivesNoPathAndNoMove) {
  NavBuildInput islands = office_;
  // The office floor ends at 4.5, so this piece is a separate island.
  islands.walkable.push_back({10, 10, 12, 12});
  ASSERT_TRUE(mesh_.Build(islands));
  const int id = crowd_.AddAgent(kDoor, kSpeed, 0.1f);
  crowd_.SetDestination(id, {11, 0, 11});
  Walk(0.5f);
  // A failed plan is settled, not retried as pending, and the infinite distance keeps it from
  // looking like an arrival.
  EXPECT_FALSE(crowd_.PathPending(id));
  EXPECT_FALSE(crowd_.HasPath(id));
  EXPECT_EQ(crowd_.RemainingDistance(id), std::numeric_limits<float>::infinity());
  EXPECT_LE(Planar(crowd_.Position(id), kDoor), 1e-3f);
}

TEST_F(NavCrowdTest, TargetInsideADeskEndsBesideIt) {
  const int id = crowd_.AddAgent(kDoor, kSpeed, 0.1f);
  // The centre of desk (3,3). The front side is the nearest way out, 0.2 away when grown, against
  // 0.4 at the back and 0.45 at the sides.
  crowd_.SetDestination(id, {3.0f, 0.0f, 3.0f});
  ASSERT_LT(WalkUntilArrived(id), 20.0f);
  // Desk (3,3) spans z 2.9..3.3; its grown nearer side is z = 2.8.
  EXPECT_NEAR(crowd_.Position(id).x, 3.0f, 1e-3f);
  EXPECT_NEAR(crowd_.Position(id).z, 2.8f, 1e-3f);
}

TEST_F(NavCrowdTest, WarpedAgentContinuesFromItsNewPlace) {
  const int id = crowd_.AddAgent(kDoor, kSpeed, 0.1f);
  crowd_.SetDestination(id, SeatOf(4, 4));
  Walk(0.5f);
  crowd_.Warp(id, SeatOf(4, 1));
  EXPECT_LE(Planar(crowd_.Position(id), SeatOf(4, 1)), 1e-3f);
  // A warp keeps the destination but makes the old path useless, so the agent has to plan again
  // from the new place.
  EXPECT_TRUE(crowd_.PathPending(id));
  EXPECT_LT(WalkUntilArrived(id), 20.0f);
  EXPECT_LE(Planar(crowd_.Position(id), SeatOf(4, 4)), kArrival);
}

TEST_F(NavCrowdTest, ResetPathStandsTheAgentStill) {
  const int id = crowd_.AddAgent(kDoor, kSpeed, 0.1f);
  crowd_.SetDestination(id, SeatOf(4, 4));
  Walk(0.5f);
  crowd_.ResetPath(id);
  // Taken after ResetPath, so any movement in the following half second shows up.
  const Vec3 held = crowd_.Position(id);
  Walk(0.5f);
  EXPECT_EQ(crowd_.Position(id), held);
  EXPECT_FALSE(crowd_.HasPath(id));
  EXPECT_FALSE(crowd_.PathPending(id));
}

TEST_F(NavCrowdTest, RemovedAgentsAreGoneAndTheirIdsStayRetired) {
  const int gone = crowd_.AddAgent(kDoor, kSpeed, 0.1f);
  const int stays = crowd_.AddAgent(SeatOf(0, 0), kSpeed, 0.1f);
  crowd_.SetDestination(stays, SeatOf(3, 3));
  crowd_.RemoveAgent(gone);
  EXPECT_FALSE(crowd_.Valid(gone));
  crowd_.SetDestination(gone, SeatOf(1, 1));  // ignored
  EXPECT_FALSE(crowd_.PathPending(gone));
  // An id that is no longer valid reads as the origin, which differs from kDoor where the agent
  // stood.
  EXPECT_EQ(crowd_.Position(gone), Vec3{});
  const int next = crowd_.AddAgent(kDoor, kSpeed, 0.1f);
  // Ids are not handed out again, so an old id cannot reach a newer agent by mistake.
  EXPECT_NE(next, gone);
  EXPECT_LT(WalkUntilArrived(stays), 20.0f);
  for (const int bad : {-1, 1000}) {
    EXPECT_FALSE(crowd_.Valid(bad));
    EXPECT_FALSE(crowd_.HasPath(bad));
  }
}

TEST_F(NavCrowdTest, AgentsWaitForAMeshAndSurviveItsRemoval) {
  mesh_.Clear();
  const int id = crowd_.AddAgent(kDoor, kSpeed, 0.1f);
  crowd_.SetDestination(id, SeatOf(4, 4));
  Walk(0.2f);
  EXPECT_FALSE(crowd_.HasPath(id));
  // Without a mesh there is nothing to snap to, so the agent keeps exactly the place it was given.
  EXPECT_EQ(crowd_.Position(id), kDoor);

  ASSERT_TRUE(mesh_.Build(office_));
  // No new SetDestination is made: the request from before the mesh existed must still be planned.
  Walk(0.5f);
  EXPECT_TRUE(crowd_.HasPath(id));
  mesh_.Clear();
  const Vec3 held = crowd_.Position(id);
  Walk(0.2f);
  EXPECT_EQ(crowd_.Position(id), held);

  ASSERT_TRUE(mesh_.Build(office_));
  EXPECT_LT(WalkUntilArrived(id), 20.0f);
}

TEST_F(NavCrowdTest, ManyAgentsAllReachTheirSeats) {
  std::vector<int> ids;
  for (int x = 0; x < 5; ++x) {
    for (int z = 0; z < 5; ++z) {
      const int id = crowd_.AddAgent(kDoor, kSpeed, 0.1f);
      crowd_.SetDestination(id, SeatOf(x, z));
      ids.push_back(id);
    }
  }
  // Ten seconds allow 20 units, well over the roughly 7 to the farthest seat.
  Walk(10.0f);
  // k follows the order in which the agents were added, so ids[k] belongs to seat (x, z).
  for (int x = 0, k = 0; x < 5; ++x) {
    for (int z = 0; z < 5; ++z, ++k) {
      EXPECT_LE(Planar(crowd_.Position(ids[k]), SeatOf(x, z)), kArrival) << x << "," << z;
      EXPECT_EQ(crowd_.RemainingDistance(ids[k]), 0.0f);
    }
  }
}

}  // namespace
}  // namespace engine
