#include <gtest/gtest.h>

#include <algorithm>

#include "desktop/render/CameraView.h"
#include "engine/SceneObject.h"
#include "engine/World.h"
#include "engine/rendering/Camera.h"

namespace cubiklo::desktop {
namespace {

using engine::Quat;
using engine::Vec3;

// The game's camera: over the office's centre, looking down from its open corner.
struct Rig {
  Quat rotation = Quat::Euler(38.0f, 225.0f, 0.0f);
  Vec3 position;
};

Rig RigOver(Vec3 pivot) {
  Rig rig;
  rig.position = pivot - (rig.rotation * Vec3{0, 0, 1}) * 30.0f;
  return rig;
}

struct FramingCase {
  int width;
  int height;
  int officeSize;
  float uiScale;
  float left, right, top, bottom;  // margins in canvas units of a 720-high canvas
};

class KeepInViewTest : public ::testing::TestWithParam<FramingCase> {};

// Every corner of the office (floor and wall tops) lands inside the window less the margins
// kept for the panels, and the view is no wider than that takes.
TEST_P(KeepInViewTest, TheWholeOfficeFitsBetweenThePanels) {
  const FramingCase& c = GetParam();
  const float n = static_cast<float>(c.officeSize);
  const Vec3 pivot{0.5f * n - 0.5f, 0.6f, 0.5f * n - 0.5f};
  engine::KeepInView keep{{-0.5f, 0.0f, -0.5f}, {n - 0.5f, 1.0f, n - 0.5f}, c.top, c.bottom, c.left, c.right};
  const Rig rig = RigOver(pivot);
  const float px = static_cast<float>(c.height) * c.uiScale / 720.0f;
  const CameraView::Framing framing =
      CameraView::FrameToKeep(keep, rig.position, rig.rotation, c.width, c.height, px, 0.0f);
  ASSERT_GT(framing.halfHeight, 0.0f);
  const Vec3 shifted = rig.position + (rig.rotation * Vec3{1, 0, 0}) * framing.shift.x +
                       (rig.rotation * Vec3{0, 1, 0}) * framing.shift.y;
  const CameraView view(shifted, rig.rotation, framing.halfHeight, 0.1f, 100.0f, c.width, c.height);

  // The slack on each side: the box is centred between the margins, so opposite sides have the
  // same, and one pair has none.
  float slack[4] = {1e9f, 1e9f, 1e9f, 1e9f};
  for (int corner = 0; corner < 8; ++corner) {
    const Vec3 p{(corner & 1) != 0 ? keep.max.x : keep.min.x, (corner & 2) != 0 ? keep.max.y : keep.min.y,
                 (corner & 4) != 0 ? keep.max.z : keep.min.z};
    const Vec3 s = view.WorldToScreen(p);
    const float edges[] = {s.x - c.left * px, c.width - c.right * px - s.x, s.y - c.top * px,
                           c.height - c.bottom * px - s.y};
    for (int side = 0; side < 4; ++side) {
      EXPECT_GE(edges[side], -0.5f) << "corner " << corner << " at " << s.x << "," << s.y;
      slack[side] = std::min(slack[side], edges[side]);
    }
  }
  EXPECT_NEAR(slack[0], slack[1], 1.0f) << "centred across between the side panels";
  EXPECT_NEAR(slack[2], slack[3], 1.0f) << "centred between the top panels and the bottom one";
  EXPECT_LT(std::min(slack[0], slack[2]), 1.0f) << "the view is wider than the office needs";
}

INSTANTIATE_TEST_SUITE_P(Windows, KeepInViewTest,
                         ::testing::Values(FramingCase{800, 600, 3, 1.0f, 16, 16, 96, 16},
                                           FramingCase{1280, 720, 3, 1.0f, 16, 16, 96, 16},
                                           FramingCase{1920, 1080, 3, 1.0f, 16, 16, 96, 16},
                                           FramingCase{800, 600, 5, 1.0f, 184, 292, 112, 16},
                                           FramingCase{1280, 720, 10, 1.5f, 184, 292, 112, 16},
                                           FramingCase{1920, 1080, 30, 2.0f, 184, 292, 112, 16},
                                           FramingCase{720, 1280, 10, 1.0f, 16, 16, 96, 16},
                                           // the candidate's panel at the bottom
                                           FramingCase{1280, 720, 6, 1.0f, 184, 292, 112, 208},
                                           FramingCase{800, 600, 3, 2.0f, 16, 16, 96, 208}));

TEST(KeepInView, MarginsThatLeaveNoRoomFallBack) {
  const engine::KeepInView keep{{0, 0, 0}, {3, 1, 3}, 400, 400, 0, 0};
  const Rig rig = RigOver({1.5f, 0.6f, 1.5f});
  const CameraView::Framing framing = CameraView::FrameToKeep(keep, rig.position, rig.rotation, 1280, 720, 1.0f, 7.0f);
  EXPECT_EQ(framing.halfHeight, 7.0f);
  EXPECT_EQ(framing.shift.x, 0.0f);
  EXPECT_EQ(framing.shift.y, 0.0f);
}

TEST(KeepInView, TheCamerasOwnSizeIsTheLeastItShows) {
  engine::World world;
  engine::Camera* lens = nullptr;
  world.RegisterScene(0, "Framing",
                      [&](engine::Scene& s) { lens = &s.CreateObject("camera").AddComponent<engine::Camera>(); });
  world.LoadSceneNow(0);
  ASSERT_NE(lens, nullptr);
  engine::Camera& camera = *lens;
  camera.orthographicSize = 50.0f;
  camera.keepInView = engine::KeepInView{{0, 0, 0}, {1, 1, 1}, 0, 0, 0, 0};
  EXPECT_FLOAT_EQ(CameraView::Of(camera, 1280, 720, 1.0f).HalfExtent().y, 50.0f);
  camera.orthographicSize = 0.01f;
  // Widened to keep the box, which is one unit tall, and moved over it.
  const CameraView widened = CameraView::Of(camera, 1280, 720, 1.0f);
  EXPECT_NEAR(widened.HalfExtent().y, 0.5f, 1e-5f);
  EXPECT_NEAR(widened.WorldToScreen({0.5f, 0.5f, 0.5f}).x, 640.0f, 0.01f);
  EXPECT_NEAR(widened.WorldToScreen({0.5f, 0.5f, 0.5f}).y, 360.0f, 0.01f);
}

}  // namespace
}  // namespace cubiklo::desktop
