#include <gtest/gtest.h>

#include <climits>

#include "engine/ui/Text.h"
#include "support/GameFixture.h"

namespace cubiklo {
namespace {

class MainMenuBest : public testsupport::GameFixture {};

// The best result as stored, and clamped when the file holds one no game can reach.
TEST_F(MainMenuBest, IsShownClampedToWhatAGameCanReach) {
  struct Case {
    int stored;
    const char* shown;
  };
  for (const Case c : {Case{42, "42"}, Case{0, "0"}, Case{-5, "0"}, Case{INT_MIN, "0"}, Case{99999, "99999"},
                       Case{100000, "99999"}, Case{INT_MAX, "99999"}}) {
    StartGame();
    world->prefs().SetInt("_best", c.stored);
    LoadMainMenu();
    AdvanceFrames(1);  // the menu's Start
    const engine::SceneObject* score = world->FindPath("Canvas/best/BestScore");
    ASSERT_NE(score, nullptr);
    EXPECT_EQ(score->GetComponent<engine::Text>()->text, c.shown) << c.stored;
    EXPECT_EQ(world->prefs().GetInt("_best"), c.stored) << "only the display is clamped";
  }
}

}  // namespace
}  // namespace cubiklo
