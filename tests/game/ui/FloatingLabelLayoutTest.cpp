// The HUD's layout of the floating amounts, through a camera drawn at a known scale: amounts
// of neighbours and of one employee never cover each other or a HUD panel, and each stays by
// its owner.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/World.h"
#include "engine/rendering/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/ui/FloatingLabel.h"
#include "game/ui/FloatingLabelLayout.h"
#include "game/ui/LabelLayout.h"
#include "game/utils/ui/AnchoredPositionTweener.h"

namespace cubiklo {
namespace {

using engine::Rect;
using engine::SceneObject;
using engine::Vec2;
using engine::Vec3;

constexpr float kFrame = 1.0f / 60.0f;

// A camera looking down +z from the origin, drawn 40 pixels per world unit on a 720-pixel
// window; the HUD canvas is 1280 x 720 units, so one world unit is 40 canvas units.
struct LabelScene {
  engine::World world;
  SceneObject* hud = nullptr;
  engine::Camera* lens = nullptr;

  LabelScene() {
    SceneObject& camera = world.Instantiate([](SceneObject& root) { root.tag = "MainCamera"; }, nullptr, "camera");
    lens = &camera.AddComponent<engine::Camera>();
    lens->drawnPixelsPerUnit = 40.0f;
    lens->drawnViewportHeight = 720;
    hud = &world.Instantiate(
        [](SceneObject& root) {
          root.AddComponent<engine::Canvas>();
          root.AddComponent<engine::RectTransform>();
          root.AddComponent<FloatingLabelLayout>();
        },
        nullptr, "hud");
  }

  // A HUD panel at `rect` (canvas units from the bottom left).
  void Panel(Rect rect) {
    SceneObject& panel = hud->CreateChild("panel");
    auto& r = panel.AddComponent<engine::RectTransform>();
    r.Anchor({0, 0}, {0, 0});
    r.pivot = {0, 0};
    r.At({rect.x, rect.y}, {rect.width, rect.height});
  }

  // A head canvas at world `at` (facing the camera) with one amount showing `text`.
  FloatingLabel& Amount(Vec3 at, const std::string& text) {
    SceneObject& head = world.Instantiate(
        [&](SceneObject& root) {
          auto& canvas = root.AddComponent<engine::Canvas>();
          canvas.renderMode = engine::RenderMode::WorldSpace;
          canvas.size = {220, 220};
          canvas.worldUnitsPerPixel = 0.01f;
          root.AddComponent<engine::RectTransform>().Stretch();
          SceneObject& amount = root.CreateChild("amount");
          amount.AddComponent<engine::RectTransform>().At({0, 60}, {180, 44});
          auto& label = amount.AddComponent<engine::Text>();
          label.text = text;
          label.fontSize = 30.0f;
          auto& rise = amount.AddComponent<Utils::UI::AnchoredPositionTweener>();
          rise.initialPosition = {0, 60, 0};
          rise.finalPosition = {0, 100, 0};
          rise.duration = 10.0f;
          rise.playOnStart = true;
          amount.AddComponent<FloatingLabel>();
        },
        nullptr, "head");
    head.transform.SetLocalPosition(at);
    return *head.Find("amount")->GetComponent<FloatingLabel>();
  }

  [[nodiscard]] const FloatingLabelLayout& Layout() const { return *hud->GetComponent<FloatingLabelLayout>(); }
};

struct Crowd {
  const char* name;
  std::vector<Vec3> owners;  // world places of the heads, one amount each
  std::vector<Rect> panels;  // HUD panels
  std::size_t shown;         // how many find a place (the rest wait, not drawn)
};

class FloatingLabelLayoutTest : public ::testing::TestWithParam<Crowd> {};

TEST_P(FloatingLabelLayoutTest, AmountsNeverCoverEachOtherOrTheHud) {
  const Crowd& c = GetParam();
  LabelScene scene;
  for (const Rect& p : c.panels) scene.Panel(p);
  std::vector<FloatingLabel*> labels;
  for (const Vec3& at : c.owners) labels.push_back(&scene.Amount(at, "-35 $"));
  for (int i = 0; i < 5; ++i) scene.world.Tick(kFrame);

  const std::vector<Rect>& placed = scene.Layout().placed();
  ASSERT_EQ(placed.size(), c.shown);
  for (std::size_t i = 0; i < placed.size(); ++i) {
    for (std::size_t j = i + 1; j < placed.size(); ++j) {
      EXPECT_FALSE(LabelLayout::Overlap(placed[i], placed[j])) << i << " covers " << j;
    }
    for (const Rect& p : c.panels) EXPECT_FALSE(LabelLayout::Overlap(placed[i], p)) << i << " covers a panel";
  }
  // Each by its owner: the move laid on it is at most two labels away.
  for (const FloatingLabel* label : labels) {
    const bool drawn = label->gameObject().GetComponent<engine::Text>()->enabled();
    EXPECT_EQ(drawn, label->placed.has_value()) << "an amount with no place is not drawn";
    if (!label->placed) continue;
    EXPECT_LE(std::abs(label->placed->x), 2 * 44.0f);
    EXPECT_LE(std::abs(label->placed->y), 2 * 18.0f);
  }
}

// One world unit is 40 canvas units; the head canvas's amount sits 0.6 units over its head.
INSTANTIATE_TEST_SUITE_P(
    Cases, FloatingLabelLayoutTest,
    ::testing::Values(Crowd{"alone", {{0, 0, 5}}, {}, 1}, Crowd{"two_on_one_head", {{0, 0, 5}, {0, 0, 5}}, {}, 2},
                      Crowd{"neighbours_a_little_apart", {{0, 0, 5}, {0.3f, 0.1f, 5}, {-0.2f, 0.2f, 5}}, {}, 3},
                      // The HUD's star where the amount would rise: it goes round it.
                      Crowd{"a_hud_panel_on_the_way", {{0, 0, 5}}, {Rect{620, 366, 40, 40}}, 1},
                      // Just under the calendar it drops below it.
                      Crowd{"just_under_the_calendar", {{14, 5.5f, 5}}, {Rect{1085, 592, 170, 112}}, 1},
                      // Past the window's top, behind the calendar, no place near is free: it waits.
                      Crowd{"behind_the_calendar", {{14, 8.5f, 5}}, {Rect{1085, 592, 170, 112}}, 0}),
    [](const ::testing::TestParamInfo<Crowd>& info) { return std::string(info.param.name); });

// The host may shift the view off the camera to frame the office between the panels: the
// amounts are laid out where they are drawn, not where an unshifted view would put them.
TEST(FloatingLabelLayoutView, FollowsTheViewWhereTheHostDrewIt) {
  for (const float shift : {0.0f, 3.0f, -2.5f}) {
    SCOPED_TRACE("view shifted " + std::to_string(shift) + " units");
    LabelScene scene;
    scene.lens->drawnPosition = {shift, 0.0f, 0.0f};
    scene.Amount({shift, 0.0f, 5.0f}, "-35 $");
    for (int i = 0; i < 5; ++i) scene.world.Tick(kFrame);
    const std::vector<Rect>& placed = scene.Layout().placed();
    ASSERT_EQ(placed.size(), 1u);
    EXPECT_NEAR(placed[0].x + placed[0].width * 0.5f, 640.0f, 1.0f) << "the owner is in the middle of the view";
  }
}

// A full office: past the most shown, the newer amounts wait undrawn, and the rest still never
// cover each other.
TEST(FloatingLabelLayoutCrowd, PastTheMostShownTheNewerWait) {
  LabelScene scene;
  auto& layout = *scene.hud->GetComponent<FloatingLabelLayout>();
  layout.maxShown = 6;
  std::vector<FloatingLabel*> labels;
  for (int i = 0; i < 10; ++i) labels.push_back(&scene.Amount({static_cast<float>(i % 5) * 3.0f - 6.0f, 0, 5}, "+2 $"));
  for (int i = 0; i < 3; ++i) scene.world.Tick(kFrame);
  EXPECT_EQ(layout.placed().size(), 6u);
  int drawn = 0;
  for (const FloatingLabel* label : labels)
    drawn += label->gameObject().GetComponent<engine::Text>()->enabled() ? 1 : 0;
  EXPECT_EQ(drawn, 6);
}

TEST(FloatingLabelLayoutHeadless, WithoutADrawnViewNothingMoves) {
  LabelScene scene;
  scene.world.FindWithTag("MainCamera")->GetComponent<engine::Camera>()->drawnPixelsPerUnit = 0.0f;
  FloatingLabel& a = scene.Amount({0, 0, 5}, "+2 $");
  FloatingLabel& b = scene.Amount({0, 0, 5}, "+2 $");
  for (int i = 0; i < 3; ++i) scene.world.Tick(kFrame);
  EXPECT_TRUE(scene.Layout().placed().empty());
  for (FloatingLabel* label : {&a, &b}) {
    EXPECT_EQ(label->gameObject().GetComponent<Utils::UI::AnchoredPositionTweener>()->offset(), (Vec2{0, 0}));
  }
}

}  // namespace
}  // namespace cubiklo
