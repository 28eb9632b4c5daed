/*
 * Clicks the speed buttons and the pause button of a running game and compares three things: the
 * time control's speed and holds, the time scale, and which buttons are lit. Speed and pause are
 * separate state, so a pause keeps the chosen speed. A hold by another owner stops time whatever
 * is clicked.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/core/PauseRequests.h"
#include "game/scenes/Scenes.h"
#include "game/ui/SpeedControls.h"
#include "support/GameFixture.h"

namespace cubiklo {
namespace {

class SpeedControlsTest : public testsupport::GameFixture {
 protected:
  // The path must name an existing object with an Image, because both results are dereferenced
  // unchecked.
  [[nodiscard]] const engine::Image& Tier(const std::string& name) const {
    return *world->FindPath("Canvas/speed/" + name)->GetComponent<engine::Image>();
  }
  [[nodiscard]] bool Lit(const std::string& name) const {
    return Tier(name).color == world->FindObjectOfType<SpeedControls>()->litColor;
  }
};

// What the player clicks, one after the other, and what the game is left at.
TEST_F(SpeedControlsTest, TiersChooseTheSpeedAndThePauseIsThePauseButtons) {
  StartGame();
  struct Step {
    const char* click;
    int speed;
    bool paused;
  };
  // The steps build on each other, so their order matters. Pausing at x3 keeps speed 3, and
  // clicking x2 during a pause both sets speed 2 and lifts the pause.
  const Step steps[] = {
      {"Canvas/speed/x3", 3, false},   {"Canvas/speed/pause", 3, true}, {"Canvas/speed/pause", 3, false},
      {"Canvas/pause", 3, true},       {"Canvas/speed/x2", 2, false},   {"Canvas/speed/x1", 1, false},
      {"Canvas/speed/pause", 1, true}, {"Canvas/pause", 1, false},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.click);
    Click(s.click);
    AdvanceFrames(1);
    EXPECT_EQ(world->timeControl.Speed(), s.speed);
    EXPECT_EQ(world->timeControl.Holds(pause::kPauseButton), s.paused);
    // The time scale stays 1 even at x3.
    EXPECT_EQ(world->time.timeScale, s.paused ? 0.0f : 1.0f);
    EXPECT_EQ(Lit("pause"), s.paused);
    for (int tier = 1; tier <= SpeedControls::kTiers; ++tier) {
      EXPECT_EQ(Lit("x" + std::to_string(tier)), tier == s.speed) << tier;
    }
  }
}

TEST_F(SpeedControlsTest, APanelsPauseOutlastsEveryTier) {
  StartGame();
  world->timeControl.Hold(pause::kQuarterlyPanel);
  for (const char* tier : {"Canvas/speed/x3", "Canvas/speed/pause", "Canvas/speed/pause", "Canvas/speed/x1"}) {
    Click(tier);
    EXPECT_EQ(world->time.timeScale, 0.0f) << tier;
  }
  world->timeControl.Release(pause::kQuarterlyPanel);
  EXPECT_EQ(world->time.timeScale, 1.0f);
}

TEST_F(SpeedControlsTest, ANewRunStartsAtTheNormalSpeed) {
  StartGame();
  Click("Canvas/speed/x3");
  world->LoadSceneNow(kGameSceneIndex);
  AdvanceFrames(1);
  EXPECT_EQ(world->timeControl.Speed(), 1);
  EXPECT_TRUE(Lit("x1"));
}

}  // namespace
}  // namespace cubiklo
