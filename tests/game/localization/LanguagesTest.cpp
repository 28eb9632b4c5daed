/*
 * Tests the text tables of the three languages and the components that show them. A languages
 * component sets the shared currentLanguage from the stored preference or its own default;
 * languageKey and languageKeyImage then fill the text or picture on their object, and raising
 * changeLanguages refills the texts. Both currentLanguage and changeLanguages are static, so they
 * outlast a world: the fixture resets the first, and destroyed texts have to leave the second.
 */
#include <gtest/gtest.h>

#include "engine/World.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/localization/LanguageTables.h"
#include "game/localization/languageKey.h"
#include "game/localization/languageKeyImage.h"
#include "game/localization/languages.h"

namespace cubiklo {
namespace {

TEST(LanguageTables, EveryKeyInEveryLanguage) {
  // The 45 original keys come first, "ok" last of them; the desktop's own texts follow.
  ASSERT_GE(LanguageRows().size(), 45u);
  // Counting from 0, the 45th key is row 44.
  EXPECT_EQ(LanguageRows()[44].key, "ok");
  for (const auto* table : {&languages::cn(), &languages::en(), &languages::tw()}) {
    // As many entries as rows: no key is written twice.
    EXPECT_EQ(table->size(), LanguageRows().size());
    for (const LanguageRow& row : LanguageRows()) EXPECT_TRUE(table->contains(std::string(row.key))) << row.key;
  }
}

TEST(LanguageTables, GetTextLooksUpExactTexts) {
  struct Case {
    int language;
    const char* key;
    const char* text;
  };
  // A language outside 0 to 2 or an unknown key gives an empty text, while an empty key gives
  // "N/A".
  const Case cases[] = {
      // On a desktop button "normal" fits on one line.
      {1, "normal", "normal"},
      {3, "ok", ""},
      {-1, "ok", ""},
      {0, "", "N/A"},
      {2, "", "N/A"},
      {0, "play", "开始游戏"},
      {2, "play", "開始遊戲"},
      // Traditional readers write these words with their own characters.
      {2, "gameover", "遊戲結束"},
      {2, "intensity", "工作強度"},
      {2, "how5", "賺錢後發展出更大的辦公室！"},
      {1, "best", "BEST -"},
      {1, "event6", "    Get foreign investment, increase 200$"},
      {0, "instructions4", "滑动滑块以调整金额\n然后可以自动批准该金额以下的加薪申请"},
      {1, "missing-key", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(languages::getText(c.language, c.key), c.text) << c.language << " " << c.key;
}

class LanguagesComponentTest : public ::testing::Test {
 protected:
  void SetUp() override { languages::currentLanguage = languages::CN; }
  void TearDown() override { languages::currentLanguage = languages::CN; }

  // A scene with a languages component (default `fallback`) and one keyed text.
  engine::SceneObject& Build(languages::languageName fallback, const std::string& key) {
    // The languages component comes up first, so the language is settled before the keyed text
    // draws.
    world.Instantiate([&](engine::SceneObject& root) { root.AddComponent<languages>().defaultLanguage = fallback; });
    return world.Instantiate([&](engine::SceneObject& root) {
      root.AddComponent<engine::Text>();
      root.AddComponent<languageKey>().key = key;
    });
  }
  engine::World world;
};

TEST_F(LanguagesComponentTest, StoredLanguageWinsAndBadValuesFallBackToTheDefault) {
  struct Case {
    bool stored;
    int value;
    languages::languageName fallback;
    int expected;
  };
  // 0 to 2 are the languages; the stored 7, -1 and -5 are none of them, so the component's default
  // is taken.
  const Case cases[] = {
      {false, 0, languages::EN, languages::EN}, {true, 1, languages::CN, languages::EN},
      {true, 2, languages::EN, languages::TW},  {true, 7, languages::EN, languages::EN},
      {true, -1, languages::TW, languages::TW}, {true, -5, languages::CN, languages::CN},
  };
  for (const Case& c : cases) {
    engine::World w;
    // The value has to be stored before the component is added: the resulting language is checked
    // with no tick in between.
    if (c.stored) w.prefs().SetInt(languages::kPrefsKey, c.value);
    w.Instantiate([&](engine::SceneObject& root) { root.AddComponent<languages>().defaultLanguage = c.fallback; });
    EXPECT_EQ(languages::currentLanguage, c.expected) << c.value;
    if (!c.stored) {
      EXPECT_FALSE(w.prefs().HasKey(languages::kPrefsKey)) << "nothing is stored until the button is pressed";
    }
  }
}

TEST_F(LanguagesComponentTest, KeyedTextDrawsOnFirstFrameAndFollowsChanges) {
  engine::SceneObject& label = Build(languages::EN, "play");
  auto* text = label.GetComponent<engine::Text>();
  world.Tick(0.016f);
  EXPECT_EQ(text->text, "PLAY");
  languages::changeLanguages.Raise(languages::TW);
  // No tick runs after Raise: the text has to change before it returns.
  EXPECT_EQ(text->text, "開始遊戲");
  world.Destroy(label);
  // By the end of this tick the destroyed text must have unsubscribed; the event is shared, so a
  // handler left behind would still be called in later tests.
  world.Tick(0.016f);
  languages::changeLanguages.Raise(languages::CN);  // a destroyed text hears nothing
  EXPECT_FALSE(languages::changeLanguages.HasSubscribers());
}

// A keyed text under a closed panel reads right in the very frame the panel opens: nothing
// draws a blank frame in between.
TEST_F(LanguagesComponentTest, APanelThatOpensShowsItsTextsAtOnce) {
  world.Instantiate([&](engine::SceneObject& root) { root.AddComponent<languages>().defaultLanguage = languages::EN; });
  engine::SceneObject& panel = world.Instantiate([&](engine::SceneObject& root) {
    engine::SceneObject& title = root.CreateChild("title");
    title.AddComponent<engine::Text>();
    title.AddComponent<languageKey>().key = "gameover";
    // Closed while it is being built, so the title gets no frame of its own before the panel
    // opens.
    root.SetActive(false);
  });
  world.Tick(0.016f);
  languages::currentLanguage = languages::EN;
  panel.SetActive(true);
  // Checked without a tick after SetActive, which has to fill the text itself.
  EXPECT_EQ(panel.Find("title")->GetComponent<engine::Text>()->text, "GAME OVER");
}

TEST_F(LanguagesComponentTest, MissingKeyKeepsWhatTheTextShowed) {
  engine::SceneObject& label = Build(languages::EN, "no-such-key");
  auto* text = label.GetComponent<engine::Text>();
  // The unknown key looks up as an empty text, which must not wipe what is already there.
  text->text = "before";
  world.Tick(0.016f);
  EXPECT_EQ(text->text, "before");
}

TEST_F(LanguagesComponentTest, WorldTextTakesPrecedenceOverUiText) {
  world.Instantiate([](engine::SceneObject& root) { root.AddComponent<languages>().defaultLanguage = languages::EN; });
  engine::SceneObject& both = world.Instantiate([](engine::SceneObject& root) {
    root.AddComponent<engine::Text>().text = "ui";
    // With both kinds of text on one object only the TextMesh is filled; the Text keeps "ui".
    root.AddComponent<engine::TextMesh>();
    root.AddComponent<languageKey>().key = "ok";
  });
  world.Tick(0.016f);
  EXPECT_EQ(both.GetComponent<engine::TextMesh>()->text, "OK");
  EXPECT_EQ(both.GetComponent<engine::Text>()->text, "ui");
}

TEST_F(LanguagesComponentTest, KeyedPictureTakesTheCurrentLanguagesSprite) {
  world.Instantiate([](engine::SceneObject& root) { root.AddComponent<languages>().defaultLanguage = languages::TW; });
  engine::SceneObject& pic = world.Instantiate([](engine::SceneObject& root) {
    root.AddComponent<engine::Image>().sprite = "start";
    // One sprite per language in the order of their numbers: TW is 2 and takes the third.
    root.AddComponent<languageKeyImage>().sprites = {"logo_cn", "logo_en", "logo_tw"};
  });
  world.Tick(0.016f);
  EXPECT_EQ(pic.GetComponent<engine::Image>()->sprite, "logo_tw");
  // 5 is past the three sprites, so the call has to leave the picture alone.
  languages::currentLanguage = 5;
  pic.GetComponent<languageKeyImage>()->changeLanguagesImage();
  EXPECT_EQ(pic.GetComponent<engine::Image>()->sprite, "logo_tw") << "out of range keeps the picture";
}

}  // namespace
}  // namespace cubiklo
