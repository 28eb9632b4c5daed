#include <gtest/gtest.h>

#include <regex>

#include "desktop/script/ScreenMap.h"
#include "desktop/script/StateDump.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/core/GameMetaManager.h"
#include "game/localization/languages.h"
#include "support/GameFixture.h"

namespace cubiklo::desktop {
namespace {

class StateDumpTest : public testsupport::GameFixture {};

// The dump's value under "key": from the key to the end of its object.
std::string Section(const std::string& json, const std::string& key) {
  const std::size_t at = json.find("\"" + key + "\":{");
  if (at == std::string::npos) return {};
  int depth = 0;
  for (std::size_t i = json.find('{', at); i < json.size(); ++i) {
    if (json[i] == '{') ++depth;
    if (json[i] == '}' && --depth == 0) return json.substr(at, i + 1 - at);
  }
  return {};
}

TEST_F(StateDumpTest, GameSceneHasItsFiguresInTheAgreedKeysAndOrder) {
  StartGame({"GameStats.DayDurationInSeconds=1", "GameStats.InitialMoney=777"});
  const std::string json = StateDump::ToJson(*world);
  std::smatch m;
  ASSERT_TRUE(std::regex_match(
      json, m,
      std::regex("\\{\"scene\":\"Game\",\"daysPassed\":0,\"money\":777,\"officeSize\":([0-9]+),"
                 "\"employees\":([0-9]+),\"language\":([0-9]),\"activePanels\":\\[(.*)\\],"
                 "\"timeScale\":1\\.0,\"speed\":1,\"texts\":\\{.*\\},\"requestList\":(null|\\{.*\\}),"
                 "\"window\":null,\"office\":null,\"panels\":\\{\\},\"buttons\":\\{\\},"
                 "\"ui\":\\{\"scale\":100,\"applied\":100,\"largest\":200,\"canvases\":\\{.*\\}\\}\\}\n")))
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

// A window of 1000 x 500 pixels that shows the world from straight above, 10 pixels a unit
// with x to the right and z down, and lays every canvas over the window unit for pixel.
class TopView final : public ScreenMap {
 public:
  [[nodiscard]] engine::Vec2 WindowPixels() const override { return {1000.0f, 500.0f}; }
  [[nodiscard]] std::optional<engine::Vec2> WorldPoint(engine::Vec3 world) const override {
    return engine::Vec2{100.0f + 10.0f * world.x, 100.0f + 10.0f * world.z};
  }
  [[nodiscard]] std::optional<engine::Vec2> CanvasPoint(const engine::Canvas&, engine::Vec2 point) const override {
    return engine::Vec2{point.x, 500.0f - point.y};
  }
};

// Where things are in the window: its size, the office's box (cells centred on whole numbers,
// so size 5 spans -0.5 .. 4.5) and every button a pointer could press; the request list's rows.
TEST_F(StateDumpTest, AScreenMapPlacesTheOfficeAndTheButtonsInTheWindow) {
  StartGame({"GameStats.OfficeInitialSize=5"});
  engine::SceneObject& overlay = world->activeScene()->CreateObject("Overlay");
  overlay.AddComponent<engine::Canvas>().sortingOrder = 50;
  auto button = [&overlay](const char* name, engine::Vec2 position) -> engine::SceneObject& {
    engine::SceneObject& o = overlay.CreateChild(name);
    o.AddComponent<engine::RectTransform>().Anchor({0, 0}, {0, 0}).At(position, {40, 20});
    o.AddComponent<engine::Button>();
    return o;
  };
  button("shown", {100, 50});
  engine::SceneObject& card = overlay.CreateChild("card");
  card.AddComponent<engine::RectTransform>().Anchor({0, 0}, {0, 0}).At({250, 150}, {100, 100});
  card.AddComponent<engine::Image>();
  overlay.CreateChild("holder").AddComponent<engine::RectTransform>().Stretch();
  button("hidden", {300, 50}).SetActive(false);
  button("dead", {500, 50}).GetComponent<engine::Button>()->interactable = false;
  const TopView view;
  const std::string json = StateDump::ToJson(*world, &view);
  EXPECT_NE(json.find(",\"window\":{\"width\":1000,\"height\":500},"), std::string::npos) << json;
  // -0.5 .. 4.5 is 95 .. 145 on both axes; the walls' tops lie over the floor.
  EXPECT_NE(json.find("\"office\":{\"corners\":[{\"x\":95.0,\"y\":95.0},{\"x\":145.0,\"y\":95.0},"), std::string::npos)
      << json;
  EXPECT_NE(json.find("\"left\":95.0,\"top\":95.0,\"right\":145.0,\"bottom\":145.0}"), std::string::npos) << json;
  EXPECT_NE(json.find("\"Overlay/shown\":{\"left\":80.0,\"top\":440.0,\"right\":120.0,\"bottom\":460.0}"),
            std::string::npos)
      << json;
  EXPECT_NE(json.find("\"Canvas/pause\":{"), std::string::npos) << json;
  // The panels with a backdrop, by their paths, with where they are; a bare holder covers
  // nothing of its own.
  const std::string panels = Section(json, "panels");
  EXPECT_NE(panels.find("\"Canvas/money\":{\"left\":"), std::string::npos) << json;
  EXPECT_NE(panels.find("\"Overlay/card\":{\"left\":200.0,\"top\":300.0,\"right\":300.0,\"bottom\":400.0}"),
            std::string::npos)
      << json;
  for (const char* bare : {"Overlay/shown", "Overlay/hidden", "Overlay/holder"}) {
    EXPECT_EQ(panels.find(std::string("\"") + bare + "\""), std::string::npos) << bare << " in " << json;
  }
  const std::size_t buttonsAt = json.find("\"buttons\":");
  const std::string buttons = json.substr(buttonsAt, json.find(",\"ui\":") - buttonsAt);
  for (const char* gone : {"Overlay/hidden", "Overlay/dead"}) {
    EXPECT_EQ(buttons.find(gone), std::string::npos) << json;
  }
  // Nobody has asked for anything yet.
  EXPECT_NE(json.find("\"requestList\":{\"waiting\":0,\"first\":0,\"rows\":"), std::string::npos) << json;
}

// A small office asks over the employees' heads, and the menu has no list at all.
TEST_F(StateDumpTest, NoRequestListOnScreenIsNull) {
  StartGame({"GameStats.OfficeInitialSize=3"});
  EXPECT_NE(StateDump::ToJson(*world).find("\"requestList\":null,"), std::string::npos);
  LoadMainMenu();
  EXPECT_NE(StateDump::ToJson(*world).find("\"requestList\":null,"), std::string::npos);
}

}  // namespace
}  // namespace cubiklo::desktop
