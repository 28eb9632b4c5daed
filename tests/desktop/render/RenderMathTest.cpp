// Matrices, the orthographic camera and canvas sizing: the maths both drawing and clicking
// rely on, without GL.

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "desktop/render/CameraView.h"
#include "desktop/render/CanvasSizer.h"
#include "desktop/render/Mat4.h"
#include "desktop/render/ModelCatalogue.h"
#include "desktop/render/Renderer.h"
#include "desktop/render/SceneCollector.h"
#include "engine/World.h"
#include "engine/rendering/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace cubiklo::desktop {
namespace {

using engine::Quat;
using engine::Vec2;
using engine::Vec3;

void ExpectNear(Vec3 a, Vec3 b, float tolerance, const char* what) {
  EXPECT_NEAR(a.x, b.x, tolerance) << what;
  EXPECT_NEAR(a.y, b.y, tolerance) << what;
  EXPECT_NEAR(a.z, b.z, tolerance) << what;
}

struct Placement {
  Vec3 position;
  Vec3 euler;
  Vec3 scale;
};

// A parent chain: the renderer's matrices must place points exactly where the engine does.
TEST(Mat4Test, LocalToWorldAgreesWithTheEngineTransforms) {
  const Placement chain[] = {{{3, 0, -2}, {0, 90, 0}, {1, 1, 1}},
                             {{0.5f, 1, 0}, {20, -35, 10}, {2, 0.5f, 1}},
                             {{0, 0.25f, 0.4f}, {0, 0, 45}, {0.3f, 0.3f, 0.3f}}};
  engine::World world;
  world.RegisterScene(0, "Chain", [&](engine::Scene& s) {
    engine::SceneObject* o = &s.CreateObject("root");
    for (const Placement& p : chain) {
      o->transform.SetLocalPosition(p.position);
      o->transform.SetLocalRotation(Quat::Euler(p.euler));
      o->transform.SetLocalScale(p.scale);
      if (&p != &chain[2]) o = &o->CreateChild("child");
    }
  });
  world.LoadSceneNow(0);
  const engine::SceneObject* leaf = world.FindObject("root")->Find("child/child");
  ASSERT_NE(leaf, nullptr);
  const Mat4 m = LocalToWorld(*leaf);
  for (const Vec3 p : {Vec3{0, 0, 0}, Vec3{1, 0, 0}, Vec3{0.2f, -1.5f, 3}}) {
    ExpectNear(m.TransformPoint(p), leaf->transform.TransformPoint(p), 1e-4f, "point through the chain");
    ExpectNear(m.Inverse().TransformPoint(m.TransformPoint(p)), p, 1e-4f, "inverse undoes it");
  }
}

TEST(Mat4Test, PoseMatrixTurnsAboutThePivot) {
  const Vec3 pivot{0, 0.5f, 0.1f};
  const PartPose pose{{0.1f, 0, 0}, Quat::Euler(30, 0, 0), {1, 1.2f, 1}};
  const Mat4 m = PoseMatrix(pivot, pose);
  for (const Vec3 p : {pivot, Vec3{0, 0, 0}, Vec3{0.3f, 0.7f, -0.2f}}) {
    ExpectNear(m.TransformPoint(p), pose.Apply(pivot, p), 1e-5f, "same as PartPose::Apply");
  }
}

// Posing is done for every part of every walker each frame, so it skips the products with
// the two translations; its numbers must still be those of the product, to the bit (a zero's
// sign aside), or the kept picture would drift from a fresh one.
TEST(Mat4Test, PoseMatrixIsTheProductOfItsThreeMatrices) {
  struct Case {
    Vec3 pivot;
    PartPose pose;
  };
  const std::vector<Case> cases = {
      {{0, 0, 0}, {{0, 0, 0}, Quat::Euler(0, 0, 0), {1, 1, 1}}},
      {{0, 0.5f, 0.1f}, {{0.1f, 0, 0}, Quat::Euler(30, 0, 0), {1, 1.2f, 1}}},
      {{-0.23f, 1.37f, 0.011f}, {{0.003f, -0.02f, 0.4f}, Quat::Euler(-71.3f, 12.9f, 178.0f), {0.97f, 1.03f, 0.5f}}},
      {{12.5f, -3.25f, 7.125f}, {{-1, 2, -3}, Quat::Euler(89.9f, -45.5f, 3.3f), {2, 2, 2}}},
  };
  for (const Case& c : cases) {
    const Mat4 product = Mat4::Translation(c.pivot + c.pose.translation) *
                         Mat4::Trs({}, c.pose.rotation, c.pose.scale) * Mat4::Translation(-c.pivot);
    const Mat4 posed = PoseMatrix(c.pivot, c.pose);
    for (int row = 0; row < 4; ++row) {
      for (int column = 0; column < 4; ++column) {
        EXPECT_EQ(posed.at(row, column), product.at(row, column)) << "row " << row << ", column " << column;
      }
    }
  }
}

// The camera of the test scenes: pitched 50, turned 45, orthographic.
CameraView AngledView(int width = 800, int height = 600) {
  const Quat r = Quat::Euler(50, 45, 0);
  const Vec3 pivot{1.5f, 0, 1.5f};
  return {pivot - r * Vec3{0, 0, 1} * 20.0f, r, 2.5f, 0.1f, 200.0f, width, height};
}

TEST(CameraViewTest, ScreenAndWorldRoundTrip) {
  const CameraView view = AngledView();
  ExpectNear(view.WorldToScreen({1.5f, 0, 1.5f}), {400, 300, 20}, 1e-3f, "the pivot sits mid-screen, 20 away");
  // Half the view height above the pivot, along the camera's up, is the top edge.
  const Vec3 top = view.WorldToScreen(Vec3{1.5f, 0, 1.5f} + view.up() * 2.5f);
  EXPECT_NEAR(top.y, 0.0f, 1e-3f);
  EXPECT_NEAR(view.PixelsPerUnit(), 600.0f / 5.0f, 1e-3f);
  for (const Vec2 s : {Vec2{0, 0}, Vec2{400, 300}, Vec2{799, 1}, Vec2{123.5f, 456.25f}}) {
    const Ray ray = view.ScreenRay(s);
    const Vec3 back = view.WorldToScreen(ray.origin + ray.direction * 7.0f);
    EXPECT_NEAR(back.x, s.x, 1e-2f);
    EXPECT_NEAR(back.y, s.y, 1e-2f);
  }
}

TEST(CameraViewTest, CameraRightIsScreenRightAndUpIsScreenUp) {
  const CameraView view = AngledView();
  const Vec3 centre = view.WorldToScreen({1.5f, 0, 1.5f});
  EXPECT_GT(view.WorldToScreen(Vec3{1.5f, 0, 1.5f} + view.right()).x, centre.x);
  EXPECT_LT(view.WorldToScreen(Vec3{1.5f, 0, 1.5f} + view.up()).y, centre.y) << "window y grows downwards";
}

// Back faces are culled by their winding on screen, so the renderer's front-face setting
// has to match what camera-facing model triangles actually do.
TEST(CameraViewTest, FacesTowardsTheCameraWindAsTheRendererCullsThem) {
  const CameraView view = AngledView();
  ModelCatalogue catalogue;
  const Model* floor = catalogue.Find("floor");
  ASSERT_NE(floor, nullptr);
  int facing = 0;
  int away = 0;
  const auto& vs = floor->parts.front().vertices;
  for (std::size_t i = 0; i + 2 < vs.size(); i += 3) {
    const Vec3 n{vs[i].nx, vs[i].ny, vs[i].nz};
    const float towards = -Vec3::Dot(n, view.forward());
    if (std::fabs(towards) < 0.1f) continue;
    const Vec3 a = view.WorldToScreen({vs[i].px, vs[i].py, vs[i].pz});
    const Vec3 b = view.WorldToScreen({vs[i + 1].px, vs[i + 1].py, vs[i + 1].pz});
    const Vec3 c = view.WorldToScreen({vs[i + 2].px, vs[i + 2].py, vs[i + 2].pz});
    // Signed area with y pointing up, as OpenGL's window space has it.
    const float area = (b.x - a.x) * (-(c.y - a.y)) - (-(b.y - a.y)) * (c.x - a.x);
    const bool clockwise = area < 0.0f;
    if (towards > 0.0f) {
      EXPECT_EQ(clockwise, CameraView::kFrontFacesClockwise) << "triangle " << i / 3;
      ++facing;
    } else {
      EXPECT_NE(clockwise, CameraView::kFrontFacesClockwise) << "triangle " << i / 3;
      ++away;
    }
  }
  EXPECT_GT(facing, 0);
  EXPECT_GT(away, 0);
}

TEST(CameraViewTest, RaysFindPointsOnALocalPlane) {
  const CameraView view = AngledView();
  const Mat4 panel = Mat4::Trs({1, 1.2f, 1}, Quat::Euler(50, 45, 0), {0.01f, 0.01f, 0.01f});
  for (const Vec3 local : {Vec3{0, 0, 0}, Vec3{40, -25, 0}, Vec3{-80, 60, 0}}) {
    const Vec3 s = view.WorldToScreen(panel.TransformPoint(local));
    Vec3 hit{};
    ASSERT_TRUE(IntersectLocalXYPlane(panel, view.ScreenRay({s.x, s.y}), hit));
    ExpectNear(hit, local, 0.05f, "picked where it was drawn");
  }
  // A plane seen edge-on is never hit; nor is one behind the camera.
  const Mat4 edgeOn = Mat4::Trs({1, 1, 1}, Quat::LookRotation(view.right()), {1, 1, 1});
  Vec3 hit{};
  EXPECT_FALSE(IntersectLocalXYPlane(edgeOn, view.ScreenRay({400, 300}), hit));
  const Mat4 behind =
      Mat4::Translation(view.position() - view.forward() * 5.0f) * Mat4::Rotation(Quat::Euler(50, 45, 0));
  EXPECT_FALSE(IntersectLocalXYPlane(behind, view.ScreenRay({400, 300}), hit));
}

struct CanvasSizeCase {
  int width;
  int height;
  float uiScale;
  Vec2 expected;
};

class CanvasSizeTest : public ::testing::TestWithParam<CanvasSizeCase> {};

// Height comes from the reference and the UI scale, width from the window's shape.
TEST_P(CanvasSizeTest, ScreenCanvasFollowsTheWindow) {
  const CanvasSizeCase& c = GetParam();
  engine::World world;
  engine::Canvas* screen = nullptr;
  engine::Canvas* inWorld = nullptr;
  engine::Canvas* nested = nullptr;
  world.RegisterScene(0, "Canvases", [&](engine::Scene& s) {
    engine::SceneObject& root = s.CreateObject("Canvas");
    screen = &root.AddComponent<engine::Canvas>();
    nested = &root.CreateChild("inner").AddComponent<engine::Canvas>();
    nested->size = {10, 10};
    inWorld = &s.CreateObject("bubble").AddComponent<engine::Canvas>();
    inWorld->renderMode = engine::RenderMode::WorldSpace;
    inWorld->size = {200, 100};
  });
  world.LoadSceneNow(0);
  CanvasSizer sizer;
  sizer.Update(world, c.width, c.height, c.uiScale);
  EXPECT_NEAR(screen->size.x, c.expected.x, 0.01f);
  EXPECT_NEAR(screen->size.y, c.expected.y, 0.01f);
  EXPECT_EQ(inWorld->size, (Vec2{200, 100})) << "world-space canvases keep their own size";
  EXPECT_EQ(nested->size, (Vec2{10, 10})) << "a nested canvas is laid out by its parent tree";
}

INSTANTIATE_TEST_SUITE_P(Windows, CanvasSizeTest,
                         ::testing::Values(CanvasSizeCase{1280, 720, 1.0f, {1280, 720}},
                                           CanvasSizeCase{1920, 1080, 1.0f, {1280, 720}},
                                           CanvasSizeCase{1280, 720, 2.0f, {640, 360}},
                                           CanvasSizeCase{1000, 1000, 1.0f, {720, 720}},
                                           CanvasSizeCase{2560, 1080, 1.5f, {1137.78f, 480}},
                                           // A minimised window leaves the layout as it was.
                                           CanvasSizeCase{0, 0, 1.0f, {1280, 720}}));

}  // namespace
}  // namespace cubiklo::desktop
