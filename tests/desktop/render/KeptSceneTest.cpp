// The collector keeps what it found between frames: whatever changes in the world, a kept
// collector must hand out what a fresh one would, and walk again only what changed.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "desktop/render/SceneCollector.h"
#include "engine/World.h"
#include "engine/animation/Animator.h"
#include "engine/rendering/Camera.h"
#include "engine/rendering/MeshRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"

namespace cubiklo::desktop {
namespace {

using engine::Quat;
using engine::SceneObject;
using engine::Vec3;

// The members are public because the change functions in WorldChange are plain functions that
// reach the world through a KeptSceneTest&. The scene ends up with four roots (office, person, rig
// and hud), and the expected counts below are out of these.
class KeptSceneTest : public ::testing::Test {
 public:
  void SetUp() override {
    // The scene's builder adds nothing; the objects below are put in by hand after the load.
    // Loading scene 0 again, as the SceneLoad case does, therefore leaves no root to walk, hence
    // its count of 0.
    world.RegisterScene(0, "Office", [](engine::Scene&) {});
    world.LoadSceneNow(0);
    office = &world.activeScene()->CreateObject("office");
    office->transform.SetLocalPosition({1, 0, 2});
    for (int i = 0; i < 3; ++i) {
      SceneObject& desk = office->CreateChild("desk");
      desk.transform.SetLocalPosition({static_cast<float>(i), 0, 0});
      desk.AddComponent<engine::MeshRenderer>().model = "desk";
      SceneObject& sign = desk.CreateChild("sign");
      // The sign draws one named part of the desk model from an object of its own, so it can move,
      // scale or switch off while the desk's own renderer stays as it was.
      auto& part = sign.AddComponent<engine::MeshRenderer>();
      part.model = "desk";
      part.part = "holidayCartel";
    }
    person = &world.activeScene()->CreateObject("person");
    // The animator sits on the root and the mesh on a child, so a change of pose has to reach a
    // renderer further down.
    person->AddComponent<engine::Animator>().AddState({"Walking", 0.8f, true, {}});
    person->CreateChild("model").AddComponent<engine::MeshRenderer>().model = "employee_a";
    // Creation order matters: the bubble must stay the person's second child, because
    // CanvasToScreen fetches it as child(1).
    SceneObject& bubble = person->CreateChild("bubble");
    bubble.transform.SetLocalPosition({0, 1, 0});
    auto& canvas = bubble.AddComponent<engine::Canvas>();
    canvas.renderMode = engine::RenderMode::WorldSpace;
    bubble.CreateChild("label").AddComponent<engine::TextMesh>().text = "hi";
    SceneObject& rig = world.activeScene()->CreateObject("rig");
    rig.transform.SetLocalPosition({0, 10, -10});
    rig.CreateChild("camera").AddComponent<engine::Camera>();
    world.activeScene()->CreateObject("hud").AddComponent<engine::Canvas>();
    world.Tick(0.01f);
  }

  // The kept collector's frame against a fresh one's, in every detail the renderer reads.
  void ExpectSameAsFresh() {
    // Each frame comes from its own collector, so the second Collect cannot disturb the first
    // result while the two are compared. This also counts as a Collect on the kept collector, so
    // read RootsWalked before calling this helper.
    const FrameScene& kept = collector.Collect(world);
    SceneCollector freshCollector(catalogue);
    const FrameScene& fresh = freshCollector.Collect(world);
    // Batches come in the order they were first needed, which depends on the past: they are
    // matched by kind.
    ASSERT_EQ(kept.batches.size(), fresh.batches.size());
    for (const InstanceBatch* a : kept.batches) {
      const auto b = std::find_if(fresh.batches.begin(), fresh.batches.end(),
                                  [&](const InstanceBatch* f) { return BatchKey(*f) == BatchKey(*a); });
      ASSERT_NE(b, fresh.batches.end()) << "batch " << BatchKey(*a) << " only in the kept frame";
      ASSERT_EQ(a->instances.size(), (*b)->instances.size()) << "batch " << BatchKey(*a);
      // A byte comparison, so the order of the copies within a batch counts as well as their
      // values. The sizes were asserted equal just above, which keeps the read inside both arrays.
      EXPECT_EQ(std::memcmp(a->instances.data(), (*b)->instances.data(), a->instances.size() * sizeof(InstanceData)), 0)
          << "batch " << BatchKey(*a) << " holds other copies";
    }
    ASSERT_EQ(kept.cameras.size(), fresh.cameras.size());
    // Cameras are compared by identity and order, not by pose. The size assertion before each of
    // these loops keeps the index valid for the fresh list too.
    for (std::size_t i = 0; i < kept.cameras.size(); ++i) EXPECT_EQ(kept.cameras[i].camera, fresh.cameras[i].camera);
    EXPECT_EQ(kept.screenCanvases, fresh.screenCanvases);
    ASSERT_EQ(kept.worldCanvases.size(), fresh.worldCanvases.size());
    for (std::size_t i = 0; i < kept.worldCanvases.size(); ++i) {
      EXPECT_EQ(kept.worldCanvases[i].canvas, fresh.worldCanvases[i].canvas);
      // Exact equality with no tolerance: both matrices should come from the same transforms by
      // the same steps, so even a small difference points to a stale one.
      EXPECT_EQ(kept.worldCanvases[i].canvasToWorld.m, fresh.worldCanvases[i].canvasToWorld.m);
    }
    ASSERT_EQ(kept.textMeshes.size(), fresh.textMeshes.size());
    for (std::size_t i = 0; i < kept.textMeshes.size(); ++i) {
      EXPECT_EQ(kept.textMeshes[i].text, fresh.textMeshes[i].text);
      EXPECT_EQ(kept.textMeshes[i].localToWorld.m, fresh.textMeshes[i].localToWorld.m);
    }
  }

  // Desks are numbered 0 to 2 in the order SetUp made them, and each has its sign as child(0).
  SceneObject& Desk(std::size_t i) const { return office->child(i); }
  engine::MeshRenderer& DeskRenderer(std::size_t i) const { return *Desk(i).GetComponent<engine::MeshRenderer>(); }

  engine::World world;
  ModelCatalogue catalogue;
  // Declared after the catalogue because it is built from it, and members are initialised in the
  // order they are declared.
  SceneCollector collector{catalogue};
  // Borrowed from the world, which owns the objects. A change that destroys one or reloads the
  // scene must not use the pointer afterwards.
  SceneObject* office = nullptr;
  SceneObject* person = nullptr;
};

struct WorldChange {
  // Becomes part of the test's name, so it has to be unique in the list and made of letters,
  // digits or underscores.
  const char* name;
  // A plain function pointer, so the lambdas in the list cannot capture and take what they need
  // from the fixture.
  void (*apply)(KeptSceneTest& t);
  std::size_t rootsWalked;  // roots whose subtree had to be walked again
};

// WithParamInterface adds the parameter without a second ::testing::Test base, which KeptSceneTest
// already brings.
class KeptSceneChangeTest : public KeptSceneTest, public ::testing::WithParamInterface<WorldChange> {};

// The first comparison fills the kept collector, so that the change afterwards meets a collector
// with something to go stale.
TEST_P(KeptSceneChangeTest, MatchesAFreshCollectorAndWalksOnlyWhatChanged) {
  ExpectSameAsFresh();
  GetParam().apply(*this);
  world.Tick(0.01f);
  const FrameScene& frame = collector.Collect(world);
  static_cast<void>(frame);
  // Must be read before the next comparison, which collects again with nothing changed and so
  // would bring the count back to 0.
  EXPECT_EQ(collector.RootsWalked(), GetParam().rootsWalked);
  ExpectSameAsFresh();
  collector.Collect(world);
  EXPECT_EQ(collector.RootsWalked(), 0u) << "nothing changed since";
}

// Changed values such as transforms, tints, models or visibility cost no walk. A change in what
// exists, is active or is enabled costs one walk of the root it happened under, and moving a desk
// from the office to the person costs two, one for each root. Destroying a whole root costs none,
// since the roots that remain are unchanged.
INSTANTIATE_TEST_SUITE_P(
    Cases, KeptSceneChangeTest,
    ::testing::Values(
        WorldChange{"Nothing", [](KeptSceneTest&) {}, 0},
        WorldChange{"MoveOneDesk",
                    [](KeptSceneTest& t) {
                      t.Desk(1).transform.SetLocalPosition({5, 0, 5});
                    },
                    0},
        WorldChange{"MoveTheOffice",
                    [](KeptSceneTest& t) { t.office->transform.SetLocalRotation(Quat::Euler(0, 90, 0)); }, 0},
        WorldChange{"ScaleASign",
                    [](KeptSceneTest& t) {
                      t.Desk(0).child(0).transform.SetLocalScale({2, 2, 2});
                    },
                    0},
        WorldChange{"Tint",
                    [](KeptSceneTest& t) {
                      t.DeskRenderer(2).tint = {1, 0, 0, 1};
                    },
                    0},
        WorldChange{"FadeOut", [](KeptSceneTest& t) { t.DeskRenderer(2).tint.a = 0.4f; }, 0},
        WorldChange{"Invisible", [](KeptSceneTest& t) { t.DeskRenderer(0).visible = false; }, 0},
        WorldChange{"OtherModel", [](KeptSceneTest& t) { t.DeskRenderer(0).model = "floor"; }, 0},
        WorldChange{"HideAPart", [](KeptSceneTest& t) { t.DeskRenderer(1).hiddenParts = {"chair"}; }, 0},
        WorldChange{"Animate", [](KeptSceneTest& t) { t.person->GetComponent<engine::Animator>()->Advance(0.3f); }, 0},
        WorldChange{"WalkAway",
                    [](KeptSceneTest& t) {
                      t.person->transform.SetLocalPosition({4, 0, 4});
                    },
                    0},
        WorldChange{"SignOff", [](KeptSceneTest& t) { t.Desk(1).child(0).SetActive(false); }, 1},
        WorldChange{"DisableRenderer", [](KeptSceneTest& t) { t.DeskRenderer(1).SetEnabled(false); }, 1},
        WorldChange{"StopTheAnimator",
                    [](KeptSceneTest& t) { t.person->GetComponent<engine::Animator>()->SetEnabled(false); }, 1},
        WorldChange{"DestroyADesk", [](KeptSceneTest& t) { t.world.Destroy(t.Desk(0)); }, 1},
        WorldChange{"NewDesk",
                    [](KeptSceneTest& t) {
                      SceneObject& desk = t.office->CreateChild("desk");
                      desk.AddComponent<engine::MeshRenderer>().model = "desk";
                    },
                    1},
        WorldChange{"NewRoot",
                    [](KeptSceneTest& t) {
                      // The new object becomes a root of its own, so that one is walked and the
                      // existing four are left alone.
                      t.world.Instantiate(
                          [](SceneObject& o) { o.AddComponent<engine::MeshRenderer>().model = "floor"; });
                    },
                    1},
        WorldChange{"DestroyARoot", [](KeptSceneTest& t) { t.world.Destroy(*t.person); }, 0},
        WorldChange{"DeskToAnotherRoot", [](KeptSceneTest& t) { t.Desk(2).SetParent(t.person); }, 2},
        WorldChange{"CanvasToScreen",
                    [](KeptSceneTest& t) {
                      // The canvas has to change from the world list to the screen list although
                      // no root is walked.
                      t.person->child(1).GetComponent<engine::Canvas>()->renderMode = engine::RenderMode::ScreenSpace;
                    },
                    0},
        WorldChange{"SceneLoad", [](KeptSceneTest& t) { t.world.LoadSceneNow(0); }, 0}),
    [](const ::testing::TestParamInfo<WorldChange>& info) { return std::string(info.param.name); });

TEST_F(KeptSceneTest, TellsWhichBatchesChanged) {
  collector.Collect(world);
  // The first Collect had everything to report; this second one sees the same world, so no flag
  // may remain set.
  const FrameScene& still = collector.Collect(world);
  EXPECT_FALSE(still.batchesChanged);
  for (const InstanceBatch* b : still.batches) EXPECT_FALSE(b->changed);

  // There is no Tick between the move and the Collect: the collector has to notice the new
  // position by itself.
  Desk(1).child(0).transform.SetLocalPosition({0, 1, 0});
  const FrameScene& moved = collector.Collect(world);
  EXPECT_TRUE(moved.batchesChanged);
  const int sign = collector.ModelIndex("desk");
  for (const InstanceBatch* b : moved.batches) {
    // Batches are split by model part, so the sign's batch is told from the desk's other parts by
    // the part's name.
    const bool isSign =
        b->model == sign && collector.ModelAt(sign).parts[static_cast<std::size_t>(b->part)].name == "holidayCartel";
    EXPECT_EQ(b->changed, isSign) << "only the signs' batch holds a moved copy";
  }

  // All three desks have to go: with one left visible, its copies would keep the batches from
  // becoming empty.
  DeskRenderer(0).visible = false;
  DeskRenderer(1).visible = false;
  DeskRenderer(2).visible = false;
  EXPECT_TRUE(collector.Collect(world).batchesChanged) << "batches that went empty count";
}

}  // namespace
}  // namespace cubiklo::desktop
