#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "desktop/app/UiScaleCap.h"
#include "desktop/render/CanvasSizer.h"
#include "engine/World.h"
#include "engine/ui/Canvas.h"
#include "game/scenes/Hud.h"
#include "game/scenes/UiBuilder.h"
#include "game/ui/FitToCanvas.h"
#include "game/ui/RequestList.h"
#include "game/utils/ui/AnchoredPositionTweener.h"

namespace cubiklo::desktop {
namespace {

using engine::SceneObject;
using engine::Vec2;

engine::Vec2 CanvasAt(int width, int height, int percent) {
  return CanvasSizer::LayoutSize({1280, 720}, width, height,
                                 UiScaleCap::ScalerScale(static_cast<float>(percent) / 100.0f, height));
}

std::string Joined(const std::vector<std::string>& list) {
  std::string out;
  for (const std::string& s : list) out += s + "; ";
  return out;
}

// The game's HUD as built: at the largest scale a window takes no two panels overlap and
// every card fits, and one percent more makes a clash (unless the window takes it all).
class HudCap : public ::testing::TestWithParam<std::pair<int, int>> {};

TEST_P(HudCap, TheLargestScaleIsTheLastWithoutAClash) {
  const auto [width, height] = GetParam();
  engine::World world;
  engine::Scene scene(world, -1, "hud");
  SceneObject& root = ui::ScreenCanvas(scene, "Canvas");
  BuildHud(root, nullptr);
  const engine::Canvas& canvas = *root.GetComponent<engine::Canvas>();

  const UiScaleCap cap;
  const int largest = cap.LargestPercent(world, width, height);
  ASSERT_GE(largest, UiScaleCap::kFloorPercent);
  ASSERT_LE(largest, 200);
  if (largest > UiScaleCap::kFloorPercent) {
    const std::vector<std::string> clashes = UiScaleCap::Clashes(canvas, CanvasAt(width, height, largest));
    EXPECT_TRUE(clashes.empty()) << largest << " %: " << Joined(clashes);
  }
  if (largest < 200) {
    EXPECT_FALSE(UiScaleCap::Clashes(canvas, CanvasAt(width, height, largest + 1)).empty()) << largest + 1 << " %";
  }
}

INSTANTIATE_TEST_SUITE_P(Windows, HudCap,
                         ::testing::Values(std::pair{800, 600}, std::pair{1280, 720}, std::pair{1366, 768},
                                           std::pair{1920, 1080}, std::pair{2560, 1440}, std::pair{1080, 1920},
                                           std::pair{3840, 1600}));

// The cap follows the window: 200 % clashes on a 720-pixel window, a window half as tall
// again takes half as much again, and a 1440-pixel one takes the whole range.
TEST(UiScaleCap, GrowsWithTheWindow) {
  engine::World world;
  const UiScaleCap cap;
  const int at720 = cap.LargestPercent(world, 1280, 720);
  const int at1080 = cap.LargestPercent(world, 1920, 1080);
  EXPECT_GE(at720, 100);
  EXPECT_LT(at720, 200);
  EXPECT_NEAR(at1080, at720 * 3 / 2, 2);
  EXPECT_EQ(cap.LargestPercent(world, 2560, 1440), 200);
  EXPECT_LT(cap.LargestPercent(world, 800, 600), 100);
}

// The rules, on a canvas of made-up panels.
class ClashRules : public ::testing::Test {
 protected:
  void SetUp() override {
    SceneObject& root = ui::ScreenCanvas(scene, "Canvas");
    canvas = root.GetComponent<engine::Canvas>();
    // Two cards along the top that meet when the canvas is narrower than 800.
    ui::Element(root, "left", {0, 1}, {200, -50}, {400, 100});
    ui::Element(root, "right", {1, 1}, {-200, -50}, {400, 100});
    // The left one's stand-in in the same place: never shown with it.
    ui::Element(root, "leftLocked", {0, 1}, {150, -50}, {300, 100});
    // A notice gliding across the middle is no panel.
    ui::Element(root, "notice", {0.5f, 1}, {0, -50}, {600, 100}).AddComponent<Utils::UI::AnchoredPositionTweener>();
    // A full-screen panel whose card is 600 tall.
    SceneObject& overlay = ui::Stretched(root, "dialog");
    ui::Element(overlay, "card", {0.5f, 0.5f}, {0, 0}, {500, 600});
    // The request list hangs under the right card down to the rows the canvas holds, over a
    // panel in the bottom-right corner when the canvas is short.
    SceneObject& list = ui::Element(root, "list", {1, 1}, {-150, -RequestList::kTop}, {270, 32});
    list.GetComponent<engine::RectTransform>()->pivot = {0.5f, 1.0f};
    list.AddComponent<RequestList>();
    ui::Element(root, "corner", {1, 0}, {-100, 15}, {200, 30});
    // A card taller than any of these canvases that shrinks itself to fit: never a clash.
    SceneObject& help = ui::Stretched(root, "help");
    ui::Element(help, "big", {0.5f, 0.5f}, {0, 0}, {500, 900}).AddComponent<FitToCanvas>();
  }

  engine::World world;
  engine::Scene scene{world, -1, "rules"};
  engine::Canvas* canvas = nullptr;
};

TEST_F(ClashRules, OnlyPanelsThatCanShowTogetherClash) {
  struct Case {
    Vec2 size;
    std::vector<std::string> clashes;
  };
  const float tall = 720.0f;
  // On the reference canvas the list at its fullest stops above the corner panel.
  ASSERT_GT(tall - RequestList::kTop - RequestList::TallestFor(tall), 30.0f);
  ASSERT_LT(600.0f - RequestList::kTop - RequestList::TallestFor(600), 30.0f);
  const Case cases[] = {
      {{1280, tall}, {}},
      {{801, tall}, {}},
      {{799, tall}, {"Canvas/left / Canvas/right"}},
      // Short enough that the list at its fullest reaches the corner panel, which it clears on
      // the reference canvas; a little shorter and the card no longer fits.
      {{1280, 600}, {"Canvas/list / Canvas/corner"}},
      {{1280, 599}, {"Canvas/dialog/card / canvas", "Canvas/list / Canvas/corner"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.size.x) + " x " + std::to_string(c.size.y));
    EXPECT_EQ(UiScaleCap::Clashes(*canvas, c.size), c.clashes);
  }
}

TEST_F(ClashRules, PanelsAreLaidOutWithTheCanvasAndTheListAtItsFullest) {
  const std::vector<PanelRect> panels = UiScaleCap::Panels(*canvas, {1000, 720});
  std::vector<std::string> paths;
  for (const PanelRect& p : panels) paths.push_back(p.path);
  const std::vector<std::string> expected = {"Canvas/left", "Canvas/right",  "Canvas/leftLocked", "Canvas/dialog/card",
                                             "Canvas/list", "Canvas/corner", "Canvas/help/big"};
  ASSERT_EQ(paths, expected);
  EXPECT_EQ(panels[1].rect, (engine::Rect{600, 620, 400, 100}));
  EXPECT_TRUE(panels[3].card);
  EXPECT_FALSE(panels[3].fitsItself);
  EXPECT_TRUE(panels[6].fitsItself);
  EXPECT_EQ(panels[3].rect, (engine::Rect{250, 60, 500, 600}));
  const float listHeight = RequestList::TallestFor(720);
  EXPECT_EQ(panels[4].rect, (engine::Rect{715, 720 - RequestList::kTop - listHeight, 270, listHeight}));
}

}  // namespace
}  // namespace cubiklo::desktop
