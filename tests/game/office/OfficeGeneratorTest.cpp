/*
 * Tests how an office grows step by step. InitOffice and ExpandOffice start coroutines that place
 * a step's pieces over time, so a test has to run the world, mostly through FinishBuilding, before
 * it reads the result. The pieces become children of the generator's object, which Layout reads
 * back in the order they were placed; the desk, idle and window lists hold what employees use. A
 * single rebuild follows once the steps have come to rest.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "engine/World.h"
#include "game/office/IdlePoint.h"
#include "game/office/OfficeDesk.h"
#include "game/office/OfficeGenerator.h"
#include "game/office/WindowPoint.h"
#include "game/scenes/OfficeTemplates.h"
#include "game/scenes/Scenes.h"
#include "support/WorldSteps.h"

namespace cubiklo {
namespace {

using engine::SceneObject;

// A placed piece rounded to whole cells and degrees, so that layouts can be written as plain
// numbers.
struct Placed {
  std::string name;
  int x;
  int z;
  int yaw;  // world yaw, degrees rounded
  float y;
  // Compares y exactly too, unlike Contains, which leaves it out.
  bool operator==(const Placed&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Placed& p) {
  return out << p.name << "(" << p.x << "," << p.z << " yaw " << p.yaw << ")";
}

class OfficeGeneratorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    generator = &AddOfficeGenerator(*world.activeScene());
    world.Tick(testsupport::kFrame);
  }
  // Everything placed so far, in placement order.
  std::vector<Placed> Layout() const {
    std::vector<Placed> out;
    const SceneObject& office = generator->gameObject();
    for (std::size_t i = 0; i < office.childCount(); ++i) {
      const SceneObject& o = office.child(i);
      const engine::Vec3 p = o.transform.position();
      // lround and not a plain cast: a yaw of -89.99 would be cut to -89 and miss its -90.
      out.push_back({o.name, static_cast<int>(std::lround(p.x)), static_cast<int>(std::lround(p.z)),
                     static_cast<int>(std::lround(o.transform.rotation().YawDegrees())), p.y});
    }
    return out;
  }
  std::map<std::string, int> Counts() const {
    std::map<std::string, int> counts;
    for (const Placed& p : Layout()) ++counts[p.name];
    return counts;
  }
  // Long enough for the largest office here: step 8 lays 15 floor tiles 0.1 s apart, and the
  // rebuild follows about half a second later.
  void FinishBuilding() { testsupport::AdvanceSeconds(world, 5.0); }

  engine::World world;
  OfficeGenerator* generator = nullptr;
};

bool Contains(const std::vector<Placed>& layout, const Placed& p) {
  for (const Placed& q : layout) {
    if (q.name == p.name && q.x == p.x && q.z == p.z && q.yaw == p.yaw) return true;
  }
  return false;
}

TEST_F(OfficeGeneratorTest, ThreeStepOfficeLooksExactlyAsDesigned) {
  generator->InitOffice(3);
  FinishBuilding();
  const std::vector<Placed> layout = Layout();
  const Placed expected[] = {
      {"boss", 0, 0, 90, 0.1f},      {"door", 0, 1, 0, 0},           {"wall", 1, 0, -90, 0}, {"wall", 0, 2, 0, 0},
      {"window_wall", 2, 0, -90, 0}, {"desk", 1, 1, 0, 0},           {"desk", 1, 2, 0, 0},   {"desk", 2, 1, 0, 0},
      {"desk", 2, 2, 0, 0},          {"water_cooler", 1, 0, -90, 0}, {"sofa", 0, 2, 0, 0},
  };
  for (const Placed& p : expected) EXPECT_TRUE(Contains(layout, p)) << p;
  const auto boss = std::find_if(layout.begin(), layout.end(), [](const Placed& p) { return p.name == "boss"; });
  ASSERT_NE(boss, layout.end());
  // Contains does not look at y, so the boss's height is checked here.
  EXPECT_FLOAT_EQ(boss->y, 0.1f);
  std::map<std::string, int> counts = Counts();
  // 3 x 3 cells less the boss corner, which has no floor tile.
  EXPECT_EQ(counts["floor"], 8);
  EXPECT_EQ(counts["desk"], 4);
  EXPECT_EQ(generator->WindowList().size(), 1u);
  EXPECT_EQ(generator->IdleList().size(), 3u) << "a sofa's two spots and a water cooler's one";
  ASSERT_NE(generator->DoorPoint(), nullptr);
  // Step 3 places its idle object at once and takes template 0, the sofa; step 2 waits a pause.
  EXPECT_EQ(generator->IdleList().front()->gameObject().parent()->name, "sofa");
  EXPECT_EQ(generator->IdleList().back()->gameObject().parent()->name, "water_cooler");
  for (int x = 0; x < 3; ++x) {
    for (int z = 0; z < 3; ++z) {
      if (x == 0 && z == 0) continue;
      EXPECT_TRUE(Contains(layout, {"floor", x, z, 0, 0})) << x << "," << z;
    }
  }
}

TEST_F(OfficeGeneratorTest, StepFourAddsItsBandInOrder) {
  generator->InitOffice(3);
  FinishBuilding();
  // New pieces go to the end of the layout, so everything from this index on belongs to step 4.
  const std::size_t before = Layout().size();
  generator->ExpandOffice();
  FinishBuilding();
  const std::vector<Placed> all = Layout();
  const std::vector<Placed> added(all.begin() + static_cast<long>(before), all.end());
  EXPECT_TRUE(Contains(added, {"window_wall", 0, 3, 0, 0}));
  EXPECT_TRUE(Contains(added, {"wall", 3, 0, -90, 0}));
  EXPECT_TRUE(Contains(added, {"plant_shelf", 3, 0, -90, 0}));
  std::vector<std::pair<int, int>> desks;
  for (const Placed& p : added) {
    if (p.name == "desk") desks.emplace_back(p.x, p.z);
  }
  // Desks alternate between the two arms of the band, and its corner comes last.
  EXPECT_EQ(desks, (std::vector<std::pair<int, int>>{{1, 3}, {3, 1}, {2, 3}, {3, 2}, {3, 3}}));
}

TEST_F(OfficeGeneratorTest, IdleTemplatesAreUsedInTurn) {
  generator->idlePrefabs.resize(2);
  generator->ExpandOffice();  // step 1: no idle object
  std::vector<std::string> used;
  for (int step = 2; step <= 5; ++step) {
    generator->ExpandOffice();
    // Each step ends before the next begins, so the last entry of the list is the one this step
    // added.
    FinishBuilding();
    used.push_back(generator->IdleList().back()->gameObject().parent()->name);
  }
  // With two templates, steps 2 and 4 take the first and steps 3 and 5 the second.
  EXPECT_EQ(used, (std::vector<std::string>{"sofa", "water_cooler", "sofa", "water_cooler"}));
}

TEST_F(OfficeGeneratorTest, CountsFollowTheSizeOfTheOffice) {
  for (int n = 2; n <= 8; ++n) {
    SCOPED_TRACE(n);
    // A new generator for each size; Layout and the lists read only this one, so earlier offices
    // in the same world do not count.
    SetUp();
    generator->InitOffice(n);
    FinishBuilding();
    std::map<std::string, int> counts = Counts();
    // For n = 4: 9 desks, 2 windows, 3 idle objects, 15 floor tiles and 6 wall pieces, the door
    // among them.
    EXPECT_EQ(counts["desk"], (n - 1) * (n - 1));
    EXPECT_EQ(generator->DeskList().size(), static_cast<std::size_t>((n - 1) * (n - 1)));
    EXPECT_EQ(generator->WindowList().size(), static_cast<std::size_t>(n - 2));
    EXPECT_EQ(counts["sofa"] + counts["water_cooler"] + counts["plant_shelf"], n - 1);
    EXPECT_EQ(counts["floor"], n * n - 1);
    EXPECT_EQ(counts["wall"] + counts["window_wall"] + counts["door"], 2 * (n - 1));
    EXPECT_EQ(generator->RebuildCount(), 1) << "one burst of growth, one rebuild";
  }
}

TEST_F(OfficeGeneratorTest, StepTimingAndASingleDelayedRebuild) {
  generator->InitOffice(3);
  FinishBuilding();
  ASSERT_EQ(generator->RebuildCount(), 1);
  const double start = world.time.time;
  generator->ExpandOffice();  // step 4: 7 floor tiles, 0.1 s apart
  while (generator->RunningGenerationCoroutines() > 0) world.Tick(testsupport::kFrame);
  EXPECT_NEAR(world.time.time - start, 0.7, 0.05);
  while (generator->RebuildCount() == 1) world.Tick(testsupport::kFrame);
  EXPECT_NEAR(world.time.time - start, 1.2, 0.06);

  // Step 6 requested while step 5 is still placing: one rebuild after the later one ends.
  generator->ExpandOffice();
  // Step 5 lays 9 tiles and needs 0.9 s, so step 6 starts while it is still running and ends at
  // about 1.4 s.
  testsupport::AdvanceSeconds(world, 0.3);
  generator->ExpandOffice();
  FinishBuilding();
  // One for the first office, one for step 4 and one for steps 5 and 6 together.
  EXPECT_EQ(generator->RebuildCount(), 3);
}

TEST_F(OfficeGeneratorTest, SingleStepIsTheBossCornerOnly) {
  generator->InitOffice(1);
  FinishBuilding();
  EXPECT_EQ(Counts(), (std::map<std::string, int>{{"boss", 1}}));
  EXPECT_TRUE(generator->DeskList().empty());
  EXPECT_TRUE(generator->IdleList().empty());
  EXPECT_EQ(generator->DoorPoint(), nullptr);
  EXPECT_EQ(generator->RebuildCount(), 0);
}

TEST_F(OfficeGeneratorTest, DesksAreUsableBeforeTheirStepEnds) {
  generator->InitOffice(3);
  // A quarter of a second is too short for all four desks but enough for the first.
  testsupport::AdvanceSeconds(world, 0.25);
  EXPECT_GT(generator->DeskList().size(), 0u);
  EXPECT_LT(generator->DeskList().size(), 4u);
  EXPECT_FALSE(generator->DeskList().front()->Filled);
}

}  // namespace
}  // namespace cubiklo
