// What the renderer gathers from a world each frame: instance batches, cameras, canvases.

#include <gtest/gtest.h>

#include <algorithm>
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

// Fills a one-scene world with objects, runs the collector over it and checks the FrameScene that
// comes back. SetUp loads an empty scene, Add puts drawable objects in it, and Collect turns the
// world into batches, cameras, canvases and text meshes. Copies and Batch then find results by
// model and part name, since the position of a batch in the list is not something the tests rely
// on. Posed models are checked against poses taken straight from the same catalogue the collector
// draws on. The scene must be loaded before anything is added, because objects go into the active
// scene.
class SceneCollectorTest : public ::testing::Test {
 protected:
  // The model name doubles as the object's name. The position is local, so under a parent it is an
  // offset from that parent; without one the object becomes a root of the active scene.
  SceneObject& Add(const std::string& model, Vec3 at, SceneObject* parent = nullptr) {
    SceneObject& o = parent != nullptr ? parent->CreateChild(model) : world.activeScene()->CreateObject(model);
    o.transform.SetLocalPosition(at);
    o.AddComponent<engine::MeshRenderer>().model = model;
    return o;
  }
  // Runs before each test body. Add dereferences the active scene, so loading has to happen here,
  // even though the scene's builder does nothing.
  void SetUp() override {
    world.RegisterScene(0, "Empty", [](engine::Scene&) {});
    world.LoadSceneNow(0);
  }
  // Copies of one model part this frame (fading and animated batches included).
  std::size_t Copies(const FrameScene& frame, const std::string& model, const std::string& part) const {
    const int m = collector.ModelIndex(model);
    std::size_t n = 0;
    for (const InstanceBatch* b : frame.batches) {
      // The model index is compared first, so ModelAt is asked only about an index that a batch in
      // this frame carries. A model without batches simply counts zero.
      if (b->model == m && collector.ModelAt(m).parts[static_cast<size_t>(b->part)].name == part)
        n += b->instances.size();
    }
    return n;
  }
  // Returns the first match or null. A part can have both an opaque and a see-through batch, so
  // callers use this only where one copy of the model exists.
  const InstanceBatch* Batch(const FrameScene& frame, const std::string& model, const std::string& part) const {
    const int m = collector.ModelIndex(model);
    for (const InstanceBatch* b : frame.batches) {
      if (b->model == m && collector.ModelAt(m).parts[static_cast<size_t>(b->part)].name == part) return b;
    }
    return nullptr;
  }

  engine::World world;
  ModelCatalogue catalogue;
  // Built from the catalogue, so it must stay declared after it: members are constructed in order
  // and destroyed in reverse.
  SceneCollector collector{catalogue};
};

TEST_F(SceneCollectorTest, CopiesOfAModelPartShareOneBatch) {
  for (int i = 0; i < 3; ++i) Add("desk", {static_cast<float>(i), 0, 0});
  Add("floor", {0, 0, 0});
  Add("floor", {1, 0, 0});
  const FrameScene& frame = collector.Collect(world);
  EXPECT_EQ(frame.batches.size(), 4u) << "floor, and the desk's desk, chair and holiday sign";
  EXPECT_EQ(Copies(frame, "desk", "chair"), 3u);
  EXPECT_EQ(Copies(frame, "floor", "floor"), 2u);
  // Three desks of three parts make 9 instances, and two floors of one part bring the total to 11.
  // The four batches are the three desk parts and the floor.
  EXPECT_EQ(frame.InstanceCount(), 11u);
}

TEST_F(SceneCollectorTest, PartSelectionAndHiddenParts) {
  // Hiding the sign leaves this desk its desk and chair. The next one draws the sign alone, and
  // the third names a part the model lacks, so it adds nothing rather than falling back to the
  // whole model.
  Add("desk", {0, 0, 0}).GetComponent<engine::MeshRenderer>()->hiddenParts = {"holidayCartel"};
  Add("desk", {1, 0, 0}).GetComponent<engine::MeshRenderer>()->part = "holidayCartel";
  Add("desk", {2, 0, 0}).GetComponent<engine::MeshRenderer>()->part = "no_such_part";
  const FrameScene& frame = collector.Collect(world);
  EXPECT_EQ(Copies(frame, "desk", "desk"), 1u);
  EXPECT_EQ(Copies(frame, "desk", "chair"), 1u);
  EXPECT_EQ(Copies(frame, "desk", "holidayCartel"), 1u) << "only the sign of the second desk";
}

// One way to stop a desk from being drawn. The lambdas below capture nothing, which is what lets
// them convert to this plain function pointer.
struct SkipCase {
  const char* name;
  void (*spoil)(SceneObject& object);
};

class SceneCollectorSkipTest : public SceneCollectorTest, public ::testing::WithParamInterface<SkipCase> {};

TEST_P(SceneCollectorSkipTest, DrawsNothingFor) {
  // The desk gets a parent so that the InactiveParent case has something to switch off. The holder
  // has no renderer and adds no instances itself.
  SceneObject& parent = world.activeScene()->CreateObject("holder");
  SceneObject& desk = Add("desk", {0, 0, 0}, &parent);
  GetParam().spoil(desk);
  EXPECT_EQ(collector.Collect(world).InstanceCount(), 0u);
}

// Each case spoils one condition and leaves the others good, so a failure points at a single
// check. The names become test name suffixes and must stay unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(
    Cases, SceneCollectorSkipTest,
    ::testing::Values(
        SkipCase{"InactiveObject", [](SceneObject& o) { o.SetActive(false); }},
        SkipCase{"InactiveParent", [](SceneObject& o) { o.parent()->SetActive(false); }},
        SkipCase{"DisabledRenderer", [](SceneObject& o) { o.GetComponent<engine::MeshRenderer>()->SetEnabled(false); }},
        SkipCase{"Invisible", [](SceneObject& o) { o.GetComponent<engine::MeshRenderer>()->visible = false; }},
        SkipCase{"UnknownModel", [](SceneObject& o) { o.GetComponent<engine::MeshRenderer>()->model = "spaceship"; }},
        SkipCase{"NoModel", [](SceneObject& o) { o.GetComponent<engine::MeshRenderer>()->model.clear(); }}),
    [](const ::testing::TestParamInfo<SkipCase>& info) { return std::string(info.param.name); });

TEST_F(SceneCollectorTest, InstancesCarryTheWorldPlacementAndTint) {
  SceneObject& room = world.activeScene()->CreateObject("room");
  room.transform.SetLocalPosition({10, 0, 0});
  // The quarter turn about y swings the floor's local 2 along x onto the z axis. Merely adding the
  // two positions would give x = 12, while the right answer is about 10.
  room.transform.SetLocalRotation(Quat::Euler(0, 90, 0));
  SceneObject& floor = Add("floor", {2, 0, 0}, &room);
  floor.GetComponent<engine::MeshRenderer>()->tint = {0.5f, 0.6f, 0.7f, 1};
  const FrameScene& frame = collector.Collect(world);
  const InstanceBatch* batch = Batch(frame, "floor", "floor");
  ASSERT_NE(batch, nullptr);
  ASSERT_EQ(batch->instances.size(), 1u);
  const InstanceData& d = batch->instances[0];
  const Vec3 expected = floor.transform.position();
  // The rows are stored one after another, four numbers each, so indices 3, 7 and 11 are the last
  // of each row and hold the translation.
  EXPECT_NEAR(d.rows[3], expected.x, 1e-5f);
  EXPECT_NEAR(d.rows[7], expected.y, 1e-5f);
  EXPECT_NEAR(d.rows[11], expected.z, 1e-5f);
  EXPECT_FALSE(batch->fading);
  EXPECT_EQ(d.tint[1], 0.6f);
}

TEST_F(SceneCollectorTest, SeeThroughTintsGoToTheirOwnBatch) {
  Add("floor", {0, 0, 0});
  Add("floor", {1, 0, 0}).GetComponent<engine::MeshRenderer>()->tint.a = 0.5f;
  const FrameScene& frame = collector.Collect(world);
  ASSERT_EQ(frame.batches.size(), 2u);
  // Says only that one batch fades and the other does not, which leaves the order of the two open.
  EXPECT_NE(frame.batches[0]->fading, frame.batches[1]->fading);
}

// A row of the instance matrix applied to a point.
Vec3 Apply(const InstanceData& d, Vec3 p) {
  // Twelve numbers form three rows of four. The fourth row of a full matrix is implied to be 0 0 0
  // 1, so the translation is added as it is and there is no divide.
  const auto& m = d.rows;
  return {m[0] * p.x + m[1] * p.y + m[2] * p.z + m[3], m[4] * p.x + m[5] * p.y + m[6] * p.z + m[7],
          m[8] * p.x + m[9] * p.y + m[10] * p.z + m[11]};
}

TEST_F(SceneCollectorTest, AnimatorsPoseTheirModelAndCrossFade) {
  SceneObject& person = Add("employee_a", {0, 0, 0});
  auto& animator = person.AddComponent<engine::Animator>();
  animator.AddState({"Idle", 2.4f, true, {}}).AddState({"Walking", 0.8f, true, {}});
  animator.Play("Walking");
  // The same 0.2 is handed to the catalogue below; the two must agree, or the expected pose
  // belongs to another moment.
  animator.Advance(0.2f);

  const Model& model = *catalogue.Find("employee_a");
  const auto arm =
      std::find_if(model.parts.begin(), model.parts.end(), [](const ModelPart& p) { return p.name == "arm_l"; });
  ASSERT_NE(arm, model.parts.end());
  const Vertex& v = arm->vertices.front();
  const Vec3 hand{v.px, v.py, v.pz};
  std::vector<PartPose> walking;
  catalogue.Pose(model, "Walking", 0.2f, walking);
  // Poses come back in the order of the model's parts, so the arm's offset in the part list is
  // also its index here.
  const PartPose& armPose = walking[static_cast<size_t>(arm - model.parts.begin())];
  // Guards the test itself: if the arm hardly moved at this moment, a collector that ignored the
  // animator would pass too.
  ASSERT_GT(Vec3::Distance(armPose.Apply(arm->pivot, hand), hand), 0.01f) << "the arm swings at this moment";

  const InstanceBatch* batch = Batch(collector.Collect(world), "employee_a", "arm_l");
  ASSERT_NE(batch, nullptr);
  EXPECT_TRUE(batch->animated);
  const Vec3 posed = Apply(batch->instances[0], hand);
  EXPECT_NEAR(Vec3::Distance(posed, armPose.Apply(arm->pivot, hand)), 0.0f, 1e-4f);

  // Half way through a fade the pose lies between the two states.
  animator.CrossFade("Idle", 1.0f);
  animator.Advance(0.5f);
  std::vector<PartPose> from;
  std::vector<PartPose> to;
  // Both names and times are read from the animator, so the expectation holds whether or not the
  // outgoing state keeps running during the fade.
  catalogue.Pose(model, animator.previousStateName(), animator.previousStateTime(), from);
  catalogue.Pose(model, animator.stateName(), animator.stateTime(), to);
  const std::size_t i = static_cast<size_t>(arm - model.parts.begin());
  // The two poses are mixed first and the point is moved by the result. Mixing two moved points
  // instead need not land in the same place.
  const PartPose mixed = PartPose::Lerp(from[i], to[i], animator.blend());
  const InstanceBatch* fading = Batch(collector.Collect(world), "employee_a", "arm_l");
  ASSERT_NE(fading, nullptr);
  // With a blend of exactly 0 or 1 one state alone would explain the picture, and the mixing would
  // go untested.
  EXPECT_GT(animator.blend(), 0.0f);
  EXPECT_LT(animator.blend(), 1.0f);
  EXPECT_NEAR(Vec3::Distance(Apply(fading->instances[0], hand), mixed.Apply(arm->pivot, hand)), 0.0f, 1e-4f);
}

TEST_F(SceneCollectorTest, CamerasComeInDepthOrderAndCanvasesInSortingOrder) {
  // Creates the camera and returns its address, which is compared with the collected pointer
  // later. The late camera is made before the early one, so creation order cannot pass for depth
  // order.
  auto camera = [&](const char* name, int depth, bool enabled) {
    auto& c = world.activeScene()->CreateObject(name).AddComponent<engine::Camera>();
    c.depth = depth;
    c.SetEnabled(enabled);
    return &c;
  };
  const engine::Camera* late = camera("late", 2, true);
  const engine::Camera* early = camera("early", -1, true);
  // Its depth of 0 would place it between -1 and 2, so a count of two shows that a disabled camera
  // is left out.
  camera("off", 0, false);
  auto canvas = [&](const char* name, int order) {
    auto& c = world.activeScene()->CreateObject(name).AddComponent<engine::Canvas>();
    c.sortingOrder = order;
    return &c;
  };
  const engine::Canvas* top = canvas("top", 5);
  const engine::Canvas* bottom = canvas("bottom", -3);
  top->gameObject().CreateChild("inner").AddComponent<engine::Canvas>();
  const FrameScene& frame = collector.Collect(world);
  ASSERT_EQ(frame.cameras.size(), 2u);
  EXPECT_EQ(frame.cameras[0].camera, early);
  EXPECT_EQ(frame.cameras[1].camera, late);
  ASSERT_EQ(frame.screenCanvases.size(), 2u) << "the nested canvas draws with its parent";
  EXPECT_EQ(frame.screenCanvases[0], bottom);
  EXPECT_EQ(frame.screenCanvases[1], top);
}

TEST_F(SceneCollectorTest, WorldCanvasesAreCentredOnTheirObject) {
  SceneObject& o = world.activeScene()->CreateObject("bubble");
  o.transform.SetLocalPosition({2, 1.5f, 3});
  // A tilted, turned object shows that the centring happens in the canvas's own plane and not
  // along the world axes.
  o.transform.SetLocalRotation(Quat::Euler(40, 30, 0));
  auto& canvas = o.AddComponent<engine::Canvas>();
  canvas.renderMode = engine::RenderMode::WorldSpace;
  canvas.size = {200, 80};
  canvas.worldUnitsPerPixel = 0.01f;
  o.CreateChild("label").AddComponent<engine::TextMesh>().text = "hi";
  const FrameScene& frame = collector.Collect(world);
  ASSERT_EQ(frame.worldCanvases.size(), 1u);
  EXPECT_TRUE(frame.screenCanvases.empty());
  const Mat4& m = frame.worldCanvases[0].canvasToWorld;
  // The canvas is 200 by 80 with its origin at a corner, so its middle is (100, 40). That point
  // has to land on the object's position.
  const Vec3 centre = m.TransformPoint({100, 40, 0});
  EXPECT_NEAR(Vec3::Distance(centre, o.transform.position()), 0.0f, 1e-5f);
  // One canvas unit along x is one hundredth of the object's right.
  const Vec3 step = m.TransformPoint({101, 40, 0}) - centre;
  EXPECT_NEAR(Vec3::Distance(step, o.transform.right() * 0.01f), 0.0f, 1e-6f);
  // The label is a child of the canvas object, yet its text mesh is still gathered in a list of
  // its own.
  EXPECT_EQ(frame.textMeshes.size(), 1u);
}

}  // namespace
}  // namespace cubiklo::desktop
