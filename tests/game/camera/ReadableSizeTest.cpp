#include <gtest/gtest.h>

#include "engine/SceneObject.h"
#include "engine/World.h"
#include "engine/rendering/Camera.h"
#include "game/camera/ReadableSize.h"
#include "game/core/GameMetaManager.h"
#include "support/GameFixture.h"

namespace cubiklo {
namespace {

TEST(ReadableSize, GrowsOnlyBelowTheLeastSize) {
  struct Case {
    float pixelsPerWorldUnit;
    float expected;
  };
  // 0.004 world units a canvas unit, at least half a pixel a canvas unit.
  const Case cases[] = {
      {250.0f, 1.0f},  // close up: its own size
      {125.0f, 1.0f},  // exactly the least
      {50.0f, 2.5f},   // a large office: grows
      {0.0f, 1.0f},    // nothing drawn (headless)
      {-3.0f, 1.0f},
  };
  for (const Case& c : cases) {
    EXPECT_FLOAT_EQ(ReadableSize::ScaleFor(c.pixelsPerWorldUnit, 0.004f, 0.5f), c.expected) << c.pixelsPerWorldUnit;
  }
}

class ReadableSizeInGame : public testsupport::GameFixture {};

// The panels over the employees' heads follow how the window draws the office: zoomed far
// out they grow, and close up they are their own size again.
TEST_F(ReadableSizeInGame, HeadPanelsGrowWhenTheOfficeIsDrawnSmall) {
  StartGame({"GameStats.InitialMoney=100000"});
  AdvanceSeconds(3.0);  // the office has its desks
  ASSERT_TRUE(GameMetaManager::Employee().TryCreateNewEmployee(0, 1.0f));
  AdvanceFrames(2);
  engine::SceneObject* canvas = world->FindObject("employeeUI1", true)->Find("canvas");
  ASSERT_NE(canvas, nullptr);
  auto* camera = world->FindWithTag("MainCamera")->GetComponent<engine::Camera>();
  EXPECT_FLOAT_EQ(canvas->transform.localScale().x, 1.0f) << "headless: nothing drawn, nothing changed";
  camera->drawnPixelsPerUnit = 40.0f;
  AdvanceFrames(1);
  EXPECT_FLOAT_EQ(canvas->transform.localScale().x, 0.5f / (40.0f * 0.004f));
  camera->drawnPixelsPerUnit = 400.0f;
  AdvanceFrames(1);
  EXPECT_FLOAT_EQ(canvas->transform.localScale().x, 1.0f);
}

// A panel looks again only when the view is drawn at another scale; one switched off
// meanwhile takes the new scale when it shows again.
TEST_F(ReadableSizeInGame, APanelHiddenWhileTheViewChangedCatchesUpWhenShown) {
  StartGame({"GameStats.InitialMoney=100000"});
  AdvanceSeconds(3.0);
  ASSERT_TRUE(GameMetaManager::Employee().TryCreateNewEmployee(0, 1.0f));
  AdvanceFrames(2);
  engine::SceneObject* canvas = world->FindObject("employeeUI1", true)->Find("canvas");
  ASSERT_NE(canvas, nullptr);
  auto* camera = world->FindWithTag("MainCamera")->GetComponent<engine::Camera>();
  camera->drawnPixelsPerUnit = 40.0f;
  AdvanceFrames(3);
  ASSERT_FLOAT_EQ(canvas->transform.localScale().x, 0.5f / (40.0f * 0.004f));
  canvas->SetActive(false);
  camera->drawnPixelsPerUnit = 50.0f;
  AdvanceFrames(2);
  EXPECT_FLOAT_EQ(canvas->transform.localScale().x, 0.5f / (40.0f * 0.004f)) << "hidden, it waits";
  canvas->SetActive(true);
  AdvanceFrames(1);
  EXPECT_FLOAT_EQ(canvas->transform.localScale().x, 0.5f / (50.0f * 0.004f));
}

}  // namespace
}  // namespace cubiklo
