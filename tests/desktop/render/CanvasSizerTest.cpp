// Screen canvases keep the size the window gave them until the window, the UI scale or the
// set of canvases changes (the sizes themselves are checked with the render maths).

#include <gtest/gtest.h>

#include <string>

#include "desktop/render/CanvasSizer.h"
#include "engine/World.h"
#include "engine/ui/Canvas.h"

namespace cubiklo::desktop {
namespace {

// Sets up one canvas of each sort: a visible root, a switched-off root, one nested in another, and
// one in world space. Tests write an odd size into a canvas and see whether Update replaces it.
class CanvasSizerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    world.RegisterScene(0, "Menu", [](engine::Scene&) {});
    world.LoadSceneNow(0);
    hud = &Canvas("hud");
    hidden = &Canvas("hidden");
    hidden->gameObject().SetActive(false);
    nested = &hud->gameObject().CreateChild("inner").AddComponent<engine::Canvas>();
    nested->size = {10, 10};
    floating = &Canvas("floating");
    floating->renderMode = engine::RenderMode::WorldSpace;
    floating->size = {220, 220};
  }
  engine::Canvas& Canvas(const char* name) {
    auto& canvas = world.activeScene()->CreateObject(name).AddComponent<engine::Canvas>();
    // Equal to the first window size used, so at UI scale 1 canvas units match pixels.
    canvas.referenceResolution = {1280, 720};
    return canvas;
  }

  // Owns the canvases that the pointers below refer to.
  engine::World world;
  CanvasSizer sizer;
  engine::Canvas* hud = nullptr;
  engine::Canvas* hidden = nullptr;
  engine::Canvas* nested = nullptr;
  engine::Canvas* floating = nullptr;
};

TEST_F(CanvasSizerTest, WorksOnlyWhenSomethingChanged) {
  hidden->size = {1, 1};
  sizer.Update(world, 1280, 720, 1.0f);
  EXPECT_FLOAT_EQ(hidden->size.x, 1280.0f) << "a switched-off canvas is sized too, ready to show";
  EXPECT_EQ(floating->size.x, 220.0f) << "world canvases keep their own size";
  const std::uint64_t first = sizer.passes();
  sizer.Update(world, 1280, 720, 1.0f);
  EXPECT_EQ(sizer.passes(), first) << "same window, same canvases";

  hud->size = {1, 1};  // nobody else sets a root screen canvas's size, so it stays
  sizer.Update(world, 1280, 720, 1.0f);
  EXPECT_EQ(hud->size.x, 1.0f);

  sizer.Update(world, 1000, 720, 1.0f);
  EXPECT_GT(sizer.passes(), first);
  // Works out to 1000: the height is unchanged, so only the width follows the window.
  EXPECT_FLOAT_EQ(hud->size.x, 1280.0f * 1000.0f / 1280.0f * 720.0f / 720.0f);

  // The count is read again before each change, so every change has to cause a pass of its own.
  std::uint64_t passes = sizer.passes();
  sizer.Update(world, 1000, 720, 1.5f);
  EXPECT_GT(sizer.passes(), passes) << "a new UI scale";

  passes = sizer.passes();
  engine::Canvas& late = Canvas("late");
  sizer.Update(world, 1000, 720, 1.5f);
  EXPECT_GT(sizer.passes(), passes) << "a new canvas";
  // 720 / 1.5 = 480: a larger UI scale leaves fewer canvas units.
  EXPECT_FLOAT_EQ(late.size.y, 480.0f);

  passes = sizer.passes();
  // The number of canvases stays the same here, so counting them would not reveal the change.
  late.gameObject().SetParent(&hud->gameObject());
  late.size = {5, 5};
  sizer.Update(world, 1000, 720, 1.5f);
  EXPECT_GT(sizer.passes(), passes) << "moved under another canvas";
  EXPECT_EQ(late.size.x, 5.0f) << "and no longer a root";
}

TEST_F(CanvasSizerTest, AnotherWorldIsSizedAfresh) {
  sizer.Update(world, 1280, 720, 1.0f);
  engine::World other;
  other.RegisterScene(0, "Menu", [](engine::Scene&) {});
  other.LoadSceneNow(0);
  auto& canvas = other.activeScene()->CreateObject("hud").AddComponent<engine::Canvas>();
  canvas.size = {1, 1};
  // Window and scale match the previous call, leaving the world as the difference that must
  // trigger the sizing.
  sizer.Update(other, 1280, 720, 1.0f);
  EXPECT_FLOAT_EQ(canvas.size.x, 1280.0f);
}

}  // namespace
}  // namespace cubiklo::desktop
