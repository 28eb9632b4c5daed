/*
 * Starts a game with an office of size 4, lets it grow to 5, and checks at both sizes the
 * keepInView box and left margin of the two cameras. The box follows the floor, and the margin
 * widens when the edge controls appear.
 */
#include <gtest/gtest.h>

#include "engine/SceneObject.h"
#include "engine/World.h"
#include "engine/rendering/Camera.h"
#include "game/core/GameMetaManager.h"
#include "support/GameFixture.h"

namespace cubiklo {
namespace {

class CameraFramingTest : public testsupport::GameFixture {
 protected:
  [[nodiscard]] engine::Camera* CameraNamed(const char* name) const {
    engine::SceneObject* o = world->FindObject(name, true);
    return o != nullptr ? o->GetComponent<engine::Camera>() : nullptr;
  }
};

// Both cameras keep the whole office in view (floor and wall tops), and make room for the
// edge controls once the office has them.
TEST_F(CameraFramingTest, BothCamerasKeepTheWholeOfficeAsItGrows) {
  StartGame({"GameStats.OfficeInitialSize=4", "GameStats.InitialMoney=100000"});
  struct Step {
    int size;
    float left;
  };
  for (const Step step : {Step{4, 16.0f}, Step{5, 184.0f}}) {
    // Size 4 is checked as the game starts; a day has to pass before the office is 5 wide.
    if (step.size > 4) {
      AdvanceDays(1);
      AdvanceSeconds(3.0);  // the glide is over
    }
    ASSERT_EQ(GameMetaManager::Office().CurrentSize(), step.size);
    for (const char* name : {"Main Camera", "Main Camera2"}) {
      SCOPED_TRACE(std::string(name) + " at size " + std::to_string(step.size));
      engine::Camera* camera = CameraNamed(name);
      ASSERT_NE(camera, nullptr);
      ASSERT_TRUE(camera->keepInView.has_value());
      const engine::KeepInView& keep = *camera->keepInView;
      // Tiles are centred on whole numbers and reach half a unit each way: size 4 spans -0.5 to
      // 3.5, size 5 spans -0.5 to 4.5.
      const float far = static_cast<float>(step.size) - 0.5f;
      EXPECT_NEAR(keep.min.x, -0.5f, 1e-4f);
      EXPECT_NEAR(keep.min.z, -0.5f, 1e-4f);
      EXPECT_NEAR(keep.max.x, far, 1e-4f);
      EXPECT_NEAR(keep.max.z, far, 1e-4f);
      EXPECT_FLOAT_EQ(keep.min.y, 0.0f);
      EXPECT_GE(keep.max.y, 1.0f) << "the walls' tops stay in view";
      EXPECT_FLOAT_EQ(keep.left, step.left);
    }
  }
}

}  // namespace
}  // namespace cubiklo
