/*
 * Checks the share address that Twitter builds and hands to the platform. The escaping tests call
 * EscapeURL directly; the share tests play a game to a known office size and day count, press
 * share, and read the address from the platform's recording list instead of a browser. The last
 * test shares in a world with no game root and expects one warning and no address.
 */
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "engine/Log.h"
#include "engine/World.h"
#include "engine/platform/Platform.h"
#include "game/bridges/Twitter.h"
#include "game/core/GameMetaManager.h"
#include "support/GameFixture.h"

namespace cubiklo {
namespace {

// Space becomes "+", so a literal "+" has to become "%2b" to stay distinct. Text beyond ASCII is
// escaped byte by byte, so é, the two bytes C3 A9, gives "%c3%a9".
TEST(TwitterEscapeTest, CharactersAndTheirEscapes) {
  struct Case {
    std::string_view text;
    std::string_view escaped;
  };
  const Case cases[] = {
      {" ", "+"},
      {"&", "%26"},
      {"#", "%23"},
      {"?", "%3f"},
      {"/", "%2f"},
      {":", "%3a"},
      {"+", "%2b"},
      {"%", "%25"},
      {"\xC3\xA9", "%c3%a9"},                // é
      {"\xE4\xB8\xAD", "%e4%b8%ad"},         // 中
      {"\xF0\x9F\x98\x80", "%f0%9f%98%80"},  // 😀
      {"\n", "%0a"},
      {"\t", "%09"},
      {"\x7F", "%7f"},
      {"AZaz09-._~*()", "AZaz09-._~*()"},
      {"", ""},
      {"a b&c=d", "a+b%26c%3dd"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.text));
    EXPECT_EQ(Twitter::EscapeURL(c.text), c.escaped);
  }
}

TEST(TwitterEscapeTest, PrintableAsciiStaysExceptTheReservedCharacters) {
  constexpr std::string_view kReserved = "@&;:<>=?\"'/\\!#%+$,{}|^[]`";
  constexpr char kHex[] = "0123456789abcdef";
  // Starts at 33 because the space, 32, has its own rule and turns into "+".
  for (int byte = 33; byte <= 126; ++byte) {
    const char c = static_cast<char>(byte);
    SCOPED_TRACE(std::string(1, c));
    const std::string escaped = Twitter::EscapeURL(std::string_view(&c, 1));
    if (kReserved.find(c) != std::string_view::npos) {
      // High four bits first, then the low four, in lower case: "?" is 0x3F, so the digits are 3
      // and f and the result is "%3f".
      EXPECT_EQ(escaped, (std::string{'%', kHex[byte >> 4], kHex[byte & 0xF]}));
    } else {
      EXPECT_EQ(escaped, std::string(1, c));
    }
  }
  // Control bytes and bytes from 128 up. As a char, 255 may be negative; the expected text is
  // worked out from the int, so it stays "%ff" on every platform.
  for (int byte : {0, 1, 31, 128, 255}) {
    const char c = static_cast<char>(byte);
    EXPECT_EQ(Twitter::EscapeURL(std::string_view(&c, 1)), (std::string{'%', kHex[byte >> 4], kHex[byte & 0xF]}));
  }
}

class TwitterShareTest : public testsupport::GameFixture {
 protected:
  // descriptionParam is static and would otherwise carry its text into the next test's address.
  void TearDown() override { Twitter::descriptionParam.clear(); }

  // A game of the given office size, run for the given days; nothing grows the office.
  void Play(int size, int days) {
    // One-second days keep long runs short, a daily cost of 0 leaves the starting 1000 untouched
    // by upkeep, and the expansion target of 1000000 is far out of reach.
    StartGame({"GameStats.DayDurationInSeconds=1", "GameStats.InitialMoney=1000",
               "GameStats.OfficeInitialSize=" + std::to_string(size), "OfficeStats.officeDailyCost=[0]",
               "OfficeStats.officeExpansionMoneyTarget=[1000000]"});
    AdvanceDays(days);
    ASSERT_EQ(Days(), days);
    ASSERT_EQ(GameMetaManager::Office().CurrentSize(), size);
  }
  std::string Share() {
    engine::SceneObject& hud = world->Instantiate([](engine::SceneObject& root) { root.AddComponent<Twitter>(); });
    auto& opened = world->Service<engine::Platform>().recordingUrls()->opened;
    opened.clear();
    hud.GetComponent<Twitter>()->ShareToTW();
    // When the count is not one, the returned text tells it, such as "<0 urls>", so a failed
    // comparison shows what happened.
    return opened.size() == 1 ? opened[0] : std::string("<" + std::to_string(opened.size()) + " urls>");
  }
};

// No description is set here, so the two line breaks "%0a%0a" stand next to each other; a
// description would sit between them.
TEST_F(TwitterShareTest, TheWholeAddressForAKnownGame) {
  Play(3, 41);
  EXPECT_EQ(Share(),
            "https://twitter.com/intent/tweet?text="
            "I+have+reached+the+level+3+in+41+days.+Can+you+beat+me%3f+"
            "%0a%0aGet+the+Game%3a%0a"
            "https%3a%2f%2fplay.google.com%2fstore%2fapps%2fdetails%3fid%3dcom.cubiklo.game"
            "+%23GooglePlay+%23indiegame+%23SDL2+%23Cubiklo");
}

TEST_F(TwitterShareTest, AFreshGameReportsLevelOneAfterZeroDays) {
  Play(1, 0);
  const std::string url = Share();
  const std::string start =
      "https://twitter.com/intent/tweet?text=I+have+reached+the+level+1+in+0+days.+Can+you+beat+me%3f+%0a";
  EXPECT_EQ(url.substr(0, start.size()), start);
}

TEST_F(TwitterShareTest, NonAsciiDescriptionAndHashtagGoAsTheirUtf8Bytes) {
  Play(1, 0);
  Twitter::descriptionParam = "Caf\xC3\xA9 \xE4\xB8\xAD";  // Café 中
  engine::SceneObject& hud = world->Instantiate([](engine::SceneObject& root) {
    // Set while the object is being created, before sharing; the default hashtags are then gone
    // from the end of the address.
    root.AddComponent<Twitter>().hashtag = "#\xE5\x8A\x9E\xE5\x85\xAC";  // #办公
  });
  auto& opened = world->Service<engine::Platform>().recordingUrls()->opened;
  hud.GetComponent<Twitter>()->ShareToTW();
  ASSERT_EQ(opened.size(), 1u);
  EXPECT_NE(opened[0].find("%0aCaf%c3%a9+%e4%b8%ad%0aGet+the+Game%3a%0a"), std::string::npos) << opened[0];
  const std::string tail = "+%23%e5%8a%9e%e5%85%ac";
  EXPECT_EQ(opened[0].substr(opened[0].size() - tail.size()), tail);
}

TEST(TwitterWithoutGameTest, SharingWithoutAGameRootOpensNothing) {
  std::vector<std::string> warnings;
  const engine::LogSink previous = engine::SetLogSink([&warnings](engine::LogLevel level, std::string_view line) {
    if (level == engine::LogLevel::Warning) warnings.emplace_back(line);
  });
  {
    // The inner block ends the world while the recording sink is still in place, so a warning
    // logged during its teardown would be counted too.
    engine::World world;
    ASSERT_EQ(GameMetaManager::Instance(), nullptr);
    engine::SceneObject& hud = world.Instantiate([](engine::SceneObject& root) { root.AddComponent<Twitter>(); });
    hud.GetComponent<Twitter>()->ShareToTW();
    EXPECT_TRUE(world.Service<engine::Platform>().recordingUrls()->opened.empty());
  }
  engine::SetLogSink(previous);
  EXPECT_EQ(warnings.size(), 1u);
}

}  // namespace
}  // namespace cubiklo
