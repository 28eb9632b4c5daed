/*
 * Checks the JSON text that StateDump makes, first the quoting of single strings and then dumps of
 * a world started by the fixture. The dumps are searched for fragments instead of compared whole,
 * so a new field does not break these tests.
 */
#include <gtest/gtest.h>

#include "desktop/app/StateDump.h"
#include "game/localization/languages.h"
#include "support/GameFixture.h"

namespace cubiklo::desktop {
namespace {

TEST(StateDumpQuote, EscapesWhatJsonCannotHoldAsIs) {
  struct Case {
    const char* text;
    const char* quoted;
  };
  const Case cases[] = {{"play", "\"play\""},    {"say \"hi\"", "\"say \\\"hi\\\"\""},
                        {"a\\b", "\"a\\\\b\""},  {"one\ntwo\tthree\r", "\"one\\ntwo\\tthree\\r\""},
                        {"\x01", "\"\\u0001\""}, {"开始", "\"开始\""}};
  for (const Case& c : cases) EXPECT_EQ(StateDump::Quote(c.text), c.quoted) << c.text;
}

class StateDumpTest : public testsupport::GameFixture {};

TEST_F(StateDumpTest, GameSceneHasDaysMoneyAndOfficeSize) {
  StartGame({"GameStats.DayDurationInSeconds=1", "GameStats.InitialMoney=777"});
  const std::string json = StateDump::ToJson(*world);
  EXPECT_NE(json.find("\"scene\":\"Game\""), std::string::npos) << json;
  EXPECT_NE(json.find("\"timeScale\":1"), std::string::npos) << json;
  EXPECT_NE(json.find("\"days\":0"), std::string::npos) << json;
  EXPECT_NE(json.find("\"money\":777"), std::string::npos) << json;
  EXPECT_NE(json.find("\"officeSize\":"), std::string::npos) << json;
  // Taken from the current setting, so the test holds in whichever language it runs.
  EXPECT_NE(json.find("\"language\":" + std::to_string(languages::currentLanguage)), std::string::npos) << json;
}

TEST_F(StateDumpTest, MenuHasNoGameFiguresButListsItsShowingPanels) {
  StartGame();
  LoadMainMenu();
  const std::string json = StateDump::ToJson(*world);
  EXPECT_NE(json.find("\"scene\":\"MainMenu\""), std::string::npos) << json;
  // Without a game the key is left out altogether, not written as 0 or null.
  EXPECT_EQ(json.find("\"days\""), std::string::npos) << json;
  EXPECT_EQ(json.find("\"money\""), std::string::npos) << json;
  EXPECT_NE(json.find("\"play\""), std::string::npos) << json;
  // The how-to-play panel starts closed.
  EXPECT_EQ(json.find("\"HowToPlay\""), std::string::npos) << json;
  Click("Canvas/howToPlay");
  // Dumped afresh, because json still holds the text from before the click.
  EXPECT_NE(StateDump::ToJson(*world).find("\"HowToPlay\""), std::string::npos);
}

}  // namespace
}  // namespace cubiklo::desktop
