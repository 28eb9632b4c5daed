// The pure parts with a stand-in glyph source; the language checks with the real fonts
// (fonts-wqy-microhei and fonts-dejavu-core, as the text tests), no display.

#include <gtest/gtest.h>

#include <set>

#include "desktop/script/GlyphCheck.h"
#include "engine/World.h"
#include "engine/ui/Text.h"
#include "game/localization/languages.h"
#include "support/GameFixture.h"

namespace cubiklo::desktop {
namespace {

// Draws everything but the characters it is told it lacks.
class LackingSource final : public GlyphMetricsSource {
 public:
  explicit LackingSource(std::set<char32_t> lacking) : lacking_(std::move(lacking)) {}
  [[nodiscard]] FontMetrics Metrics() const override { return {16, 12, 4, 18}; }
  // Every call overwrites the one glyph_ member and returns a reference to it, so a result has to
  // be read before the next character is asked for.
  const Glyph& Get(char32_t codepoint) override {
    asked.insert(codepoint);
    glyph_ = Glyph{};
    glyph_.codepoint = codepoint;
    glyph_.missing = lacking_.count(codepoint) > 0;
    return glyph_;
  }
  // Every character that was looked up. It lets a test show that one was never asked for, which is
  // more than its not being reported.
  std::set<char32_t> asked;

 private:
  std::set<char32_t> lacking_;
  Glyph glyph_;
};

// Texts of the active scene come before those of the persistent scene, and both Text and TextMesh
// count. Of the six objects with or around a text, only "title" and "Worker" hold something that
// is shown.
TEST(GlyphCheck, CollectsTheShownTextsOfEveryRoot) {
  engine::World world;
  engine::SceneObject& canvas = world.activeScene()->CreateObject("Canvas");
  canvas.CreateChild("title").AddComponent<engine::Text>().text = "Cubiklo";
  // Its text is never set, and a text with nothing in it is left out of the list.
  canvas.CreateChild("blank").AddComponent<engine::Text>();
  engine::SceneObject& closed = canvas.CreateChild("closed");
  closed.CreateChild("Text").AddComponent<engine::Text>().text = "not shown";
  // The child keeps its own active flag; it is hidden only through its parent, so the collection
  // has to respect the whole chain above a text.
  closed.SetActive(false);
  engine::Text& off = canvas.CreateChild("off").AddComponent<engine::Text>();
  off.text = "switched off";
  off.SetEnabled(false);
  world.persistentScene().CreateObject("Worker").AddComponent<engine::TextMesh>().text = "zzz";

  const std::vector<ShownText> texts = GlyphCheck::CollectTexts(world);
  // An ASSERT, because the lines below index both entries.
  ASSERT_EQ(texts.size(), 2u);
  EXPECT_EQ(texts[0].path, "Canvas/title");
  EXPECT_EQ(texts[0].text, "Cubiklo");
  EXPECT_EQ(texts[1].path, "Worker");
  EXPECT_EQ(texts[1].text, "zzz");
}

TEST(GlyphCheck, NamesEachLackingCharacterOnceInOrderAndSkipsLayoutCharacters) {
  std::vector<ShownText> texts = {{"a", "开始\n开 始\t游戏", {}}, {"b", "PLAY", {}}};
  // The line break and the tab are put among the lacking characters on purpose: if Check asked for
  // them, they would turn up in the missing list.
  LackingSource source({U'游', U'开', U'\n', U'\t'});
  GlyphCheck::Check(texts, source);
  // 开 stands twice in the first text but is listed once, and the entry keeps its own list apart
  // from the second text's.
  EXPECT_EQ(texts[0].missing, (std::vector<char32_t>{U'开', U'游'}));
  EXPECT_TRUE(texts[1].missing.empty());
  EXPECT_EQ(source.asked.count(U'\n'), 0u);
  EXPECT_EQ(source.asked.count(U'\t'), 0u);
}

TEST(GlyphReport, FailureNamesTheTextsAndCharactersAndStopsAfterAFew) {
  GlyphReport report;
  report.language = 1;
  report.texts = {{"Canvas/ok", "OK", {}}};
  EXPECT_EQ(report.Failure(), "");
  report.texts.push_back({"Canvas/a", "开", {U'开', 0x1F600}});
  // This counts characters, while the message below counts texts: one text lacking two characters
  // gives 2 here and "1 of 2 texts" there.
  EXPECT_EQ(report.MissingCount(), 2);
  EXPECT_EQ(report.Failure(), "1 of 2 texts have characters the fonts of language 1 lack: Canvas/a U+5F00 U+1F600");
  // Seven of the eight texts now lack something. The message names five, Canvas/a and x0 to x3,
  // and sums up x4 and x5 as "2 more". Codes are padded to four hex digits, so 'x' reads U+0078.
  for (int i = 0; i < 6; ++i) report.texts.push_back({"Canvas/x" + std::to_string(i), "x", {U'x'}});
  const std::string failure = report.Failure();
  EXPECT_NE(failure.find("7 of 8 texts"), std::string::npos) << failure;
  EXPECT_NE(failure.find("Canvas/x3 U+0078; and 2 more"), std::string::npos) << failure;
  EXPECT_EQ(failure.find("Canvas/x4"), std::string::npos) << failure;
}

TEST(GlyphReport, JsonListsFontsTextsAndMissingCharacters) {
  GlyphReport report;
  report.language = 2;
  // A font is a file path and a face index, written to the JSON as one string with # between them.
  report.fonts = {{"/f/a.ttc", 1}};
  report.texts = {{"Canvas/play/Text", "開\"始", {U'開'}}, {"Canvas/x", "x", {}}};
  // The whole string is compared, so the order of the fields and the final line break are fixed
  // too. "missing" is a list within each text but a total count at the top level.
  EXPECT_EQ(
      report.ToJson(),
      "{\"language\":2,\"fonts\":[\"/f/a.ttc#1\"],\"texts\":[{\"path\":\"Canvas/play/Text\",\"text\":\"開\\\"始\","
      "\"missing\":[\"U+958B\"]},{\"path\":\"Canvas/x\",\"text\":\"x\",\"missing\":[]}],\"missing\":1}\n");
}

struct LanguageCase {
  // Becomes the last part of the test's name, so it may hold only letters, digits and underscores.
  const char* name;
  int language;
};

class GlyphCheckLanguage : public testsupport::GameFixture, public ::testing::WithParamInterface<LanguageCase> {
 protected:
  void TearDown() override { languages::currentLanguage = languages::CN; }
  // Called once a scene is up, so that the texts already in it hear of the change through the
  // event.
  void Show(int language) {
    languages::currentLanguage = language;
    languages::changeLanguages.Raise(language);
  }
};

// Every string the game has in a language, whether or not a screen shows it right now.
TEST_P(GlyphCheckLanguage, EveryTextOfTheLanguageTableIsInItsFonts) {
  const int language = GetParam().language;
  const languages::Table& table = language == languages::CN   ? languages::cn()
                                  : language == languages::EN ? languages::en()
                                                              : languages::tw();
  std::vector<ShownText> texts;
  // The table key goes into the path field, so a failure names the entry whose text has the gap.
  for (const auto& [key, text] : table) texts.push_back({key, text, {}});
  // The cast takes the game's language number as a Language value, so the two numberings have to
  // agree.
  GlyphAtlas atlas(GlyphCheck::ChainFor(static_cast<Language>(language)), GlyphCheck::kPixelSize,
                   GlyphCheck::kPageSize);
  GlyphCheck::Check(texts, atlas);
  for (const ShownText& text : texts) EXPECT_TRUE(text.missing.empty()) << text.path << ": " << text.text;
}

TEST_P(GlyphCheckLanguage, TheMenuAndTheGameShowNoMissingCharacter) {
  const int language = GetParam().language;
  GlyphCheck check;
  StartGame();
  Show(language);
  // The same GlyphCheck serves both scenes, the running game first and then the menu.
  const GlyphReport game = check.Run(*world, language);
  EXPECT_EQ(game.Failure(), "");
  LoadMainMenu();
  Show(language);
  const GlyphReport menu = check.Run(*world, language);
  EXPECT_EQ(menu.Failure(), "");
  // A report without texts would also have an empty Failure. The fonts and the play label show
  // that the check had real input.
  ASSERT_FALSE(menu.fonts.empty());
  const std::string play = languages::getText(language, "play");
  EXPECT_TRUE(std::any_of(menu.texts.begin(), menu.texts.end(), [&](const ShownText& t) { return t.text == play; }))
      << play;
}

TEST_P(GlyphCheckLanguage, ACharacterNoFontHasIsReported) {
  // This local world hides the fixture's member of the same name; the game is never started here.
  engine::World world;
  // U+0378 is unassigned; U+10FFFF is not a character at all.
  world.activeScene()->CreateObject("odd").AddComponent<engine::Text>().text = "A\u0378\U0010FFFF";
  GlyphCheck check;
  const GlyphReport report = check.Run(world, GetParam().language);
  ASSERT_EQ(report.texts.size(), 1u);
  // The 'A' is drawn and so not listed. U+10FFFF takes four bytes in UTF-8 and must come back as
  // one character.
  EXPECT_EQ(report.texts[0].missing, (std::vector<char32_t>{0x378, 0x10FFFF}));
}

INSTANTIATE_TEST_SUITE_P(Languages, GlyphCheckLanguage,
                         ::testing::Values(LanguageCase{"CN", languages::CN}, LanguageCase{"EN", languages::EN},
                                           LanguageCase{"TW", languages::TW}),
                         [](const ::testing::TestParamInfo<LanguageCase>& info) { return info.param.name; });

}  // namespace
}  // namespace cubiklo::desktop
