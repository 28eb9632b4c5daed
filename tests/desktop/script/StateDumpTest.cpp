#include <gtest/gtest.h>

#include <regex>

#include "desktop/script/StateDump.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "game/core/GameMetaManager.h"
#include "game/localization/languages.h"
#include "support/GameFixture.h"

namespace cubiklo::desktop {
namespace {

class StateDumpTest : public testsupport::GameFixture {};

TEST_F(StateDumpTest, GameSceneHasItsFiguresInTheAgreedKeysAndOrder) {
  StartGame({"GameStats.DayDurationInSeconds=1", "GameStats.InitialMoney=777"});
  const std::string json = StateDump::ToJson(*world);
  std::smatch m;
  ASSERT_TRUE(
      std::regex_match(json, m,
                       std::regex("\\{\"scene\":\"Game\",\"daysPassed\":0,\"money\":777,\"officeSize\":([0-9]+),"
                                  "\"employees\":([0-9]+),\"language\":([0-9]),\"activePanels\":\\[(.*)\\],"
                                  "\"timeScale\":1\\.0,\"speed\":1,\"texts\":\\{.*\\}\\}\n")))
      << json;
  EXPECT_EQ(std::stoi(m[1].str()), GameMetaManager::Office().CurrentSize());
  EXPECT_EQ(std::stoi(m[2].str()), GameMetaManager::EmployeeCount());
  EXPECT_EQ(std::stoi(m[3].str()), languages::currentLanguage);
  EXPECT_NE(m[4].str().find("\"money\""), std::string::npos) << json;

  AdvanceDays(2);
  world->timeControl.Hold("test");
  const std::string later = StateDump::ToJson(*world);
  EXPECT_NE(later.find("\"daysPassed\":2,"), std::string::npos) << later;
  EXPECT_NE(later.find("\"timeScale\":0.0,"), std::string::npos) << later;

  // A faster game takes more steps, not longer ones: the scale stays 1 at 3x.
  world->timeControl.Release("test");
  world->timeControl.SetSpeed(3);
  const std::string fast = StateDump::ToJson(*world);
  EXPECT_NE(fast.find("\"timeScale\":1.0,\"speed\":3,"), std::string::npos) << fast;
}

TEST_F(StateDumpTest, MenuHasNullFiguresAndListsItsShowingPanels) {
  StartGame();
  LoadMainMenu();
  const std::string json = StateDump::ToJson(*world);
  EXPECT_NE(json.find("{\"scene\":\"MainMenu\",\"daysPassed\":null,\"money\":null,\"officeSize\":null,"
                      "\"employees\":null,"),
            std::string::npos)
      << json;
  EXPECT_NE(json.find("\"play\""), std::string::npos) << json;
  // The how-to-play panel starts closed.
  EXPECT_EQ(json.find("\"HowToPlay\""), std::string::npos) << json;
  Click("Canvas/howToPlay");
  EXPECT_NE(StateDump::ToJson(*world).find("\"HowToPlay\""), std::string::npos);
}

TEST_F(StateDumpTest, PanelsComeFromEveryScreenCanvasButNotFromWorldCanvases) {
  StartGame();
  LoadMainMenu();
  engine::SceneObject& overlay = world->activeScene()->CreateObject("Overlay");
  overlay.AddComponent<engine::Canvas>().sortingOrder = 50;
  overlay.CreateChild("banner");
  overlay.CreateChild("hidden").SetActive(false);
  engine::SceneObject& bubble = world->activeScene()->CreateObject("Bubble");
  bubble.AddComponent<engine::Canvas>().renderMode = engine::RenderMode::WorldSpace;
  bubble.CreateChild("speech");
  const std::string json = StateDump::ToJson(*world);
  EXPECT_NE(json.find("\"banner\""), std::string::npos) << json;
  EXPECT_NE(json.find("\"play\""), std::string::npos) << json;
  EXPECT_EQ(json.find("\"hidden\""), std::string::npos) << json;
  EXPECT_EQ(json.find("\"speech\""), std::string::npos) << json;
}

// What the player reads: every active text of an active canvas by its path, world-space ones
// included; hidden and empty texts are left out, and a path that comes twice is numbered.
TEST_F(StateDumpTest, TextsAreTheOnesThePlayerCanRead) {
  StartGame({"GameStats.InitialMoney=777"});
  engine::SceneObject& bubble = world->activeScene()->CreateObject("Bubble");
  bubble.AddComponent<engine::Canvas>().renderMode = engine::RenderMode::WorldSpace;
  auto say = [](engine::SceneObject& parent, const char* name, const char* text) -> engine::SceneObject& {
    engine::SceneObject& o = parent.CreateChild(name);
    o.AddComponent<engine::Text>().text = text;
    return o;
  };
  say(bubble, "speech", "AHH!");
  say(bubble, "twice", "one");
  say(bubble, "twice", "two \"quoted\"");
  say(bubble, "hidden", "secret").SetActive(false);
  say(bubble, "empty", "");
  say(world->activeScene()->CreateObject("NoCanvas"), "loose", "nobody sees this");
  const std::string json = StateDump::ToJson(*world);
  for (const char* shown : {"\"Canvas/money/Text\":\"$ 777\"", "\"Bubble/speech\":\"AHH!\"", "\"Bubble/twice\":\"one\"",
                            "\"Bubble/twice#2\":\"two \\\"quoted\\\"\""}) {
    EXPECT_NE(json.find(shown), std::string::npos) << shown << " in " << json;
  }
  for (const char* gone : {"secret", "Bubble/empty", "nobody sees this"}) {
    EXPECT_EQ(json.find(gone), std::string::npos) << gone << " in " << json;
  }
}

}  // namespace
}  // namespace cubiklo::desktop
