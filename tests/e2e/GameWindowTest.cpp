// End-to-end: the real cubiklo binary in a window on a virtual X server, driven by scripts.
// What a script saw is checked through its state dumps, glyph reports and screenshots; the
// screenshots of the last run are kept for people to look at.

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "game/localization/languages.h"

#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wunused-parameter"
#pragma GCC diagnostic ignored "-Wunused-function"
#endif
#define STB_IMAGE_IMPLEMENTATION
#include <stb_image.h>
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

namespace {

namespace fs = std::filesystem;
using cubiklo::languages;

// CTest reads this exit code as "skipped".
constexpr int kSkip = 77;

std::string Quote(const std::string& s) {
  std::string out = "'";
  for (const char c : s) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return out + "'";
}

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream buffer;
  buffer << in.rdbuf();
  return buffer.str();
}

bool HaveXvfbRun() { return std::system("command -v xvfb-run > /dev/null 2>&1") == 0; }

bool HaveDisplay() {
  const char* display = std::getenv("DISPLAY");
  return display != nullptr && *display != '\0';
}

// A virtual X server of a known size whenever there is one, so that runs side by side do
// not share a screen and no window pops up on the developer's; else the display there is.
const bool kUseXvfb = HaveXvfbRun();

struct RunResult {
  int exitCode = -1;
  std::string err;
  std::string out;
};

// One private folder per test: prefs, scripts and whatever the game writes.
class GameWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/cubiklo-e2e-XXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    dir = pattern;
    prefsDir = dir / "prefs";
    // One folder per case: "MenuInEachLanguage/TW" becomes MenuInEachLanguage-TW.
    std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    std::replace(name.begin(), name.end(), '/', '-');
    shots = fs::path(CUBIKLO_E2E_SCREENSHOTS) / name;
    fs::remove_all(shots);
  }
  void TearDown() override {
    std::error_code ec;
    if (!HasFailure()) fs::remove_all(dir, ec);
  }

  fs::path WriteScript(const std::string& text) {
    fs::path path = dir / "run.txt";
    std::ofstream(path) << text;
    return path;
  }

  // The player's stored language, as the menu's language button leaves it.
  void StoreLanguage(int language) {
    fs::create_directories(prefsDir);
    std::ofstream(prefsDir / "prefs.txt") << "# cubiklo prefs 1\ncurrentLanguage=" << language << "\n";
  }

  // Runs the game with the words given; `windowed` puts it on a virtual X server.
  RunResult Run(const std::vector<std::string>& args, bool windowed = true) {
    // Under the sanitizers, the GL driver of the virtual X server is unloaded at exit, so its
    // one-time allocations show up as leaks of no known library and cannot be suppressed by
    // name; the game's own code is leak-checked by the unit tests.
    std::string command =
        "cd " + Quote(dir.string()) +
        " && ASAN_OPTIONS=\"${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0\" SDL_AUDIODRIVER=dummy timeout -k 5 120 ";
    // A test environment may have picked the dummy video driver, which has no OpenGL.
    if (windowed) command += "env -u SDL_VIDEODRIVER ";
    if (windowed && kUseXvfb) command += "xvfb-run -a -s '-screen 0 1280x720x24' ";
    command += Quote(CUBIKLO_BINARY);
    for (const std::string& a : args) command += " " + Quote(a);
    const fs::path errFile = dir / "stderr.txt";
    command += " > " + Quote((dir / "stdout.txt").string()) + " 2> " + Quote(errFile.string());
    const int status = std::system(command.c_str());
    RunResult result;
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    result.err = ReadFile(errFile);
    result.out = ReadFile(dir / "stdout.txt");
    return result;
  }

  // A seeded game with one-second days, stepped 1/60 s a frame so that waits are frame counts.
  std::vector<std::string> GameArgs(const fs::path& script) const {
    return {"--seed",
            "7",
            "--prefs-dir",
            prefsDir.string(),
            "--screenshot-dir",
            shots.string(),
            "--script",
            script.string(),
            "--fixed-dt",
            "0.0166666667",
            "--set",
            "GameStats.DayDurationInSeconds=1"};
  }

  fs::path dir;
  fs::path prefsDir;
  fs::path shots;
};

// A whole number the dump holds under `key`, or nothing (also for null).
std::optional<long long> JsonInt(const std::string& json, const std::string& key) {
  std::smatch m;
  if (!std::regex_search(json, m, std::regex("\"" + key + "\":(-?[0-9]+)"))) return std::nullopt;
  return std::stoll(m[1].str());
}

std::optional<std::string> JsonString(const std::string& json, const std::string& key) {
  std::smatch m;
  if (!std::regex_search(json, m, std::regex("\"" + key + "\":\"([^\"]*)\""))) return std::nullopt;
  return m[1].str();
}

bool JsonNull(const std::string& json, const std::string& key) {
  return json.find("\"" + key + "\":null") != std::string::npos;
}

// A picture of the game has many colours; a blank or cleared window has one or two.
void ExpectRealPicture(const fs::path& png, int width, int height) {
  int w = 0;
  int h = 0;
  int channels = 0;
  unsigned char* pixels = stbi_load(png.c_str(), &w, &h, &channels, 4);
  ASSERT_NE(pixels, nullptr) << png << " is not a PNG";
  EXPECT_EQ(w, width) << png;
  EXPECT_EQ(h, height) << png;
  std::set<unsigned> colours;
  for (int i = 0; i < w * h; i += 7) {
    const unsigned char* p = pixels + static_cast<std::size_t>(i) * 4;
    colours.insert((unsigned{p[0]} << 16) | (unsigned{p[1]} << 8) | p[2]);
  }
  stbi_image_free(pixels);
  EXPECT_GE(colours.size(), 16u) << png << " is (nearly) a single flat colour";
}

struct ClickCase {
  const char* name;
  const char* click;
};
// Test discovery names a case by what this prints; the default would print its bytes.
void PrintTo(const ClickCase& c, std::ostream* os) { *os << c.name; }

class PlayFromTheMenu : public GameWindowTest, public ::testing::WithParamInterface<ClickCase> {};

// The default language is Chinese: the play button is clicked by what it says, or by its path.
TEST_P(PlayFromTheMenu, StartsTheGameAndCountsDays) {
  const fs::path script = WriteScript(std::string("# from the menu into a game, a few days, and out\n"
                                                  "wait 0.5\n"
                                                  "screenshot menu.png\n"
                                                  "dump menu.json\n") +
                                      GetParam().click +
                                      "\n"
                                      "wait 1\n"
                                      "dump game.json\n"
                                      "screenshot game.png\n"
                                      "wait 4   # one-second days\n"
                                      "dump later.json\n"
                                      "screenshot game-later.png\n"
                                      "quit\n");
  const RunResult run = Run(GameArgs(script));
  ASSERT_EQ(run.exitCode, 0) << run.err;

  const std::string menu = ReadFile(shots / "menu.json");
  EXPECT_EQ(JsonString(menu, "scene"), "MainMenu") << menu;
  EXPECT_EQ(JsonInt(menu, "language"), 0) << menu;
  EXPECT_NE(menu.find("\"play\""), std::string::npos) << menu;
  for (const char* key : {"daysPassed", "money", "officeSize", "employees"}) EXPECT_TRUE(JsonNull(menu, key)) << menu;

  const std::string game = ReadFile(shots / "game.json");
  const std::string later = ReadFile(shots / "later.json");
  EXPECT_EQ(JsonString(game, "scene"), "Game") << game;
  EXPECT_EQ(JsonString(later, "scene"), "Game") << later;
  EXPECT_NE(game.find("\"money\""), std::string::npos) << game;
  const long long daysBefore = JsonInt(game, "daysPassed").value_or(-1);
  const long long daysAfter = JsonInt(later, "daysPassed").value_or(-1);
  EXPECT_GE(daysBefore, 0) << game;
  EXPECT_GE(daysAfter, daysBefore + 3) << game << later;
  for (const char* key : {"money", "officeSize", "employees"}) EXPECT_TRUE(JsonInt(later, key)) << later;

  for (const char* png : {"menu.png", "game.png", "game-later.png"}) ExpectRealPicture(shots / png, 1280, 720);
  // Nothing was changed by the player, so nothing about the window was stored.
  EXPECT_EQ(ReadFile(prefsDir / "prefs.txt").find("window."), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Clicks, PlayFromTheMenu,
                         ::testing::Values(ClickCase{"ByLabel", "click \"开始游戏\""},
                                           ClickCase{"ByPath", "click @Canvas/play"}),
                         [](const ::testing::TestParamInfo<ClickCase>& info) { return info.param.name; });

struct LanguageCase {
  const char* name;
  int language;
};
void PrintTo(const LanguageCase& c, std::ostream* os) { *os << c.name; }

class MenuInEachLanguage : public GameWindowTest, public ::testing::WithParamInterface<LanguageCase> {};

// The stored language comes up on the next start; the menu's title and buttons read in it, and
// every character on the screen is in the fonts the renderer picked for it.
TEST_P(MenuInEachLanguage, ShowsItsTextsWithNoMissingGlyph) {
  const int language = GetParam().language;
  StoreLanguage(language);
  const fs::path script = WriteScript(
      "wait 0.5\n"
      "screenshot menu.png\n"
      "check-glyphs glyphs.json\n"
      "dump menu.json\n"
      "quit\n");
  const RunResult run = Run(GameArgs(script));
  ASSERT_EQ(run.exitCode, 0) << run.err;

  const std::string menu = ReadFile(shots / "menu.json");
  EXPECT_EQ(JsonString(menu, "scene"), "MainMenu") << menu;
  EXPECT_EQ(JsonInt(menu, "language"), language) << menu;

  const std::string glyphs = ReadFile(shots / "glyphs.json");
  EXPECT_EQ(JsonInt(glyphs, "language"), language) << glyphs;
  EXPECT_NE(glyphs.find("\"fonts\":[\"/"), std::string::npos) << glyphs;
  EXPECT_EQ(JsonInt(glyphs, "missing"), 0) << glyphs;
  EXPECT_EQ(glyphs.find("\"missing\":[\"U+"), std::string::npos) << glyphs;
  // The title, the best result's label, the play button and the language button's own name.
  for (const char* key : {"title", "best", "days", "play", "languageName"}) {
    const std::string text = languages::getText(language, key);
    EXPECT_NE(glyphs.find("\"text\":\"" + text + "\""), std::string::npos) << key << " " << text << "\n" << glyphs;
  }
  ExpectRealPicture(shots / "menu.png", 1280, 720);
}

INSTANTIATE_TEST_SUITE_P(Languages, MenuInEachLanguage,
                         ::testing::Values(LanguageCase{"CN", languages::CN}, LanguageCase{"EN", languages::EN},
                                           LanguageCase{"TW", languages::TW}),
                         [](const ::testing::TestParamInfo<LanguageCase>& info) { return info.param.name; });

class PauseMenuInEachLanguage : public GameWindowTest, public ::testing::WithParamInterface<LanguageCase> {};

// Esc with no panel open brings up the pause menu over a paused game; its list of keys and
// the menu close with Esc one after the other; P opens it too; from there the player goes
// back to the main menu and quits the game with its own button. Every text on the way reads
// in the player's language with no missing glyph.
TEST_P(PauseMenuInEachLanguage, OpensWithEscPausesAndLeadsOut) {
  const int language = GetParam().language;
  StoreLanguage(language);
  const auto label = [language](const char* key) { return "\"" + languages::getText(language, key) + "\""; };
  const fs::path script = WriteScript(
      "click @Canvas/play\n"
      "wait 0.5\n"
      "key Escape\n"
      "wait 0.3\n"
      "dump open.json\n"
      "screenshot pause-menu.png\n"
      "check-glyphs menu-glyphs.json\n"
      "click " +
      label("keys") +
      "\n"
      "wait 0.2\n"
      "screenshot keys.png\n"
      "check-glyphs keys-glyphs.json\n"
      "key Escape\n"
      "wait 0.1\n"
      "dump keys-closed.json\n"
      "key Escape\n"
      "wait 0.3\n"
      "dump resumed.json\n"
      "key P\n"
      "wait 0.1\n"
      "dump reopened.json\n"
      "click " +
      label("quitToMenu") +
      "\n"
      "wait 0.5\n"
      "dump main-menu.json\n"
      "check-glyphs main-glyphs.json\n"
      "click " +
      label("quitGame") +
      "\n"
      "wait 1\n"
      "dump too-late.json\n"
      "quit\n");
  const RunResult run = Run(GameArgs(script));
  ASSERT_EQ(run.exitCode, 0) << run.err;

  const std::string open = ReadFile(shots / "open.json");
  EXPECT_NE(open.find("\"pauseMenu\""), std::string::npos) << open;
  EXPECT_NE(open.find("\"timeScale\":0.0"), std::string::npos) << open;
  const std::string keysClosed = ReadFile(shots / "keys-closed.json");
  EXPECT_EQ(keysClosed.find("\"keysList\""), std::string::npos) << keysClosed;
  EXPECT_NE(keysClosed.find("\"pauseMenu\""), std::string::npos) << keysClosed;
  const std::string resumed = ReadFile(shots / "resumed.json");
  EXPECT_EQ(resumed.find("\"pauseMenu\""), std::string::npos) << resumed;
  EXPECT_NE(resumed.find("\"timeScale\":1.0"), std::string::npos) << resumed;
  EXPECT_NE(ReadFile(shots / "reopened.json").find("\"pauseMenu\""), std::string::npos);
  EXPECT_EQ(JsonString(ReadFile(shots / "main-menu.json"), "scene"), "MainMenu");
  // The Quit button ended the program before the script's last wait was over.
  EXPECT_FALSE(fs::exists(shots / "too-late.json"));

  struct Shown {
    const char* glyphs;
    std::vector<const char*> keys;
  };
  const Shown shown[] = {
      {"menu-glyphs.json", {"pauseTitle", "resume", "keys", "quitToMenu", "quitGame"}},
      {"keys-glyphs.json",
       {"keySpace", "keySpeed", "keyEsc", "keyP", "keyMute", "keyVolume", "keyScale", "keyFullscreen", "back"}},
      {"main-glyphs.json", {"play", "quitGame"}},
  };
  for (const Shown& s : shown) {
    const std::string glyphs = ReadFile(shots / s.glyphs);
    EXPECT_EQ(JsonInt(glyphs, "missing"), 0) << s.glyphs << ": " << glyphs;
    for (const char* key : s.keys) {
      const std::string text = languages::getText(language, key);
      EXPECT_NE(glyphs.find("\"text\":\"" + text + "\""), std::string::npos) << s.glyphs << " " << key << " " << text;
    }
  }
  ExpectRealPicture(shots / "pause-menu.png", 1280, 720);
  ExpectRealPicture(shots / "keys.png", 1280, 720);
}

INSTANTIATE_TEST_SUITE_P(Languages, PauseMenuInEachLanguage,
                         ::testing::Values(LanguageCase{"CN", languages::CN}, LanguageCase{"EN", languages::EN},
                                           LanguageCase{"TW", languages::TW}),
                         [](const ::testing::TestParamInfo<LanguageCase>& info) { return info.param.name; });

TEST_F(GameWindowTest, PlayIsClickedByItsEnglishLabel) {
  StoreLanguage(languages::EN);
  const fs::path script = WriteScript(
      "click \"PLAY\"\n"
      "wait 1\n"
      "dump game.json\n"
      "quit\n");
  const RunResult run = Run(GameArgs(script));
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const std::string game = ReadFile(shots / "game.json");
  EXPECT_EQ(JsonString(game, "scene"), "Game") << game;
  EXPECT_EQ(JsonInt(game, "language"), 1) << game;
}

TEST_F(GameWindowTest, WindowKeysWorkAndAreRemembered) {
  const fs::path script = WriteScript(
      "wait 0.5\n"
      "click @Canvas/howToPlay\n"
      "wait 0.1\n"
      "dump panel-open.json\n"
      "key Escape\n"
      "wait 0.1\n"
      "dump panel-closed.json\n"
      "key M\n"
      "key Ctrl+=\n"
      "key Ctrl+=\n"
      "key Ctrl+-\n"
      "key F11\n"
      "wait 0.3\n"
      "language 1\n"
      "wait 0.2\n"
      "screenshot fullscreen.png\n"
      "quit\n");
  const RunResult run = Run(GameArgs(script));
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_NE(ReadFile(shots / "panel-open.json").find("\"HowToPlay\""), std::string::npos);
  EXPECT_EQ(ReadFile(shots / "panel-closed.json").find("\"HowToPlay\""), std::string::npos);
  EXPECT_NE(run.err.find("audio: muted"), std::string::npos) << run.err;
  const std::string prefs = ReadFile(prefsDir / "prefs.txt");
  EXPECT_NE(prefs.find("ui.scale=110\n"), std::string::npos) << prefs;
  EXPECT_NE(prefs.find("window.fullscreen=1\n"), std::string::npos) << prefs;
  EXPECT_NE(prefs.find("currentLanguage=1\n"), std::string::npos) << prefs;
  ExpectRealPicture(shots / "fullscreen.png", 1280, 720);

  // The next start comes up in fullscreen by itself; --windowed wins over it for one run.
  const fs::path again = WriteScript("wait 0.3\nquit\n");
  EXPECT_EQ(Run({"--prefs-dir", prefsDir.string(), "--script", again.string(), "--windowed"}).exitCode, 0);
  EXPECT_NE(ReadFile(prefsDir / "prefs.txt").find("window.fullscreen=1\n"), std::string::npos);
}

// The unlock of work intensity asks for a rewarded video: the desktop host shows a short
// unlock moment over the paused game instead and then reports the video watched. The
// script's waits count real frame time, so they run on while the game is paused.
TEST_F(GameWindowTest, UnlockMomentUnlocksWorkIntensity) {
  const fs::path script = WriteScript(
      "click @Canvas/play\n"
      "wait 0.2\n"
      "# enough money to grow to size 5, where the unlock buttons come on\n"
      "wait-days 4 within 60\n"
      "wait 1\n"
      "dump unlockable.json\n"
      "click @Canvas/topButton\n"
      "# the instructions panel pauses the game shortly after it opens\n"
      "wait 1.5\n"
      "dump paused.json\n"
      "click \"播放\"\n"
      "wait 0.5\n"
      "screenshot unlock-moment.png\n"
      "dump moment.json\n"
      "wait 2\n"
      "dump unlocked.json\n"
      "screenshot unlocked.png\n"
      "quit\n");
  std::vector<std::string> args = GameArgs(script);
  args.insert(args.end(), {"--set", "GameStats.InitialMoney=100000"});
  const RunResult run = Run(args);
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_NE(ReadFile(shots / "unlockable.json").find("\"topButton\""), std::string::npos);
  const std::string paused = ReadFile(shots / "paused.json");
  EXPECT_NE(paused.find("\"instructions\""), std::string::npos) << paused;
  EXPECT_NE(paused.find("\"timeScale\":0.0"), std::string::npos) << paused;
  EXPECT_NE(run.err.find("showVideo(\"VexaSDK\", \"SDKCallBack\", \"C\")"), std::string::npos) << run.err;
  EXPECT_NE(run.err.find("host: rewarded video (group C) watched; VexaSDK.SDKCallBack sent"), std::string::npos)
      << run.err;
  const std::string unlocked = ReadFile(shots / "unlocked.json");
  EXPECT_NE(unlocked.find("\"topGameobject\""), std::string::npos) << unlocked;
  EXPECT_EQ(unlocked.find("\"instructions\""), std::string::npos) << unlocked;
  EXPECT_NE(unlocked.find("\"timeScale\":1.0"), std::string::npos) << unlocked;
  // The moment's card is on screen over the paused game.
  EXPECT_NE(ReadFile(shots / "moment.json").find("\"card\""), std::string::npos);
  ExpectRealPicture(shots / "unlock-moment.png", 1280, 720);
}

// The speed tiers: keys and buttons choose the speed, Space pauses and resumes, and a panel's
// own pause holds the game still whatever speed is chosen.
TEST_F(GameWindowTest, SpeedTiersAndTheirPauseGiveWayToThePanels) {
  const fs::path script = WriteScript(
      "click @Canvas/play\n"
      "wait 0.2\n"
      "wait-days 4 within 60\n"
      "key 3\n"
      "wait 0.3\n"
      "dump three.json\n"
      "screenshot three.png\n"
      "click \"2\u00D7\"\n"
      "wait 0.3\n"
      "dump two.json\n"
      "key Space\n"
      "wait 0.3\n"
      "dump paused.json\n"
      "wait 2\n"
      "dump still.json\n"
      "screenshot paused.png\n"
      "wait 0.1\n"
      "key Space\n"
      "wait 0.3\n"
      "dump resumed.json\n"
      "click @Canvas/topButton\n"
      "wait 1.5\n"
      "key 3\n"
      "wait 0.3\n"
      "dump panel.json\n"
      "quit\n");
  std::vector<std::string> args = GameArgs(script);
  args.insert(args.end(), {"--set", "GameStats.InitialMoney=100000"});
  const RunResult run = Run(args);
  ASSERT_EQ(run.exitCode, 0) << run.err;
  struct Expect {
    const char* dump;
    int speed;
    bool running;
  };
  const Expect expects[] = {{"three.json", 3, true},  {"two.json", 2, true},     {"paused.json", 2, false},
                            {"still.json", 2, false}, {"resumed.json", 2, true}, {"panel.json", 3, false}};
  for (const Expect& e : expects) {
    const std::string json = ReadFile(shots / e.dump);
    EXPECT_EQ(JsonInt(json, "speed"), e.speed) << e.dump << ": " << json;
    EXPECT_NE(json.find(e.running ? "\"timeScale\":1.0" : "\"timeScale\":0.0"), std::string::npos)
        << e.dump << ": " << json;
  }
  // No day passes while the player holds the game still.
  EXPECT_EQ(JsonInt(ReadFile(shots / "paused.json"), "daysPassed"),
            JsonInt(ReadFile(shots / "still.json"), "daysPassed"));
  EXPECT_NE(ReadFile(shots / "panel.json").find("\"instructions\""), std::string::npos);
  ExpectRealPicture(shots / "three.png", 1280, 720);
}

TEST_F(GameWindowTest, ScriptFailuresAtRunTimeMakeTheExitNonZero) {
  const fs::path script = WriteScript(
      "wait 0.3\n"
      "click @Canvas/nope\n"
      "click @Canvas\n"
      "click \"PLAY\"   # the menu is in Chinese\n"
      "wait-days 1\n"
      "click @Canvas/howToPlay\n"
      "wait 0.3\n"
      "click \"开始游戏\"   # under the open panel\n"
      "dump still-menu.json\n"
      "quit\n");
  const RunResult run = Run(GameArgs(script));
  EXPECT_EQ(run.exitCode, 1) << run.err;
  const std::string name = script.string();
  for (const char* line : {
           ":2: click: no object at Canvas/nope\n",
           ":3: click: Canvas is not a button\n",
           ":4: click: no visible button reads \"PLAY\"\n",
           ":5: wait-days: no game is running\n",
           ":8: click: Canvas/play is covered by Canvas/HowToPlay/bg\n",
       }) {
    EXPECT_NE(run.err.find("script " + name + line), std::string::npos) << line << run.err;
  }
  EXPECT_EQ(JsonString(ReadFile(shots / "still-menu.json"), "scene"), "MainMenu");
}

// With a seed and a fixed step, a scripted run plays the same game twice.
TEST_F(GameWindowTest, FixedStepRunsRepeatExactly) {
  const fs::path script = WriteScript(
      "click \"开始游戏\"\n"
      "wait 8\n"
      "dump game.json\n"
      "quit\n");
  std::vector<std::string> dumps;
  for (int run = 0; run < 2; ++run) {
    fs::remove_all(prefsDir);
    const RunResult result = Run(GameArgs(script));
    ASSERT_EQ(result.exitCode, 0) << result.err;
    dumps.push_back(ReadFile(shots / "game.json"));
  }
  EXPECT_EQ(JsonString(dumps[0], "scene"), "Game") << dumps[0];
  EXPECT_GE(JsonInt(dumps[0], "daysPassed").value_or(0), 5) << dumps[0];
  EXPECT_EQ(dumps[0], dumps[1]);
}

TEST_F(GameWindowTest, BenchmarkPrintsOneJsonLineAndQuits) {
  struct Case {
    const char* name;
    const char* script;  // nullptr: the menu
    int frames;
  };
  const Case cases[] = {{"menu", nullptr, 30}, {"game", "click @Canvas/play\n", 90}};
  for (const Case& c : cases) {
    std::vector<std::string> args = {"--prefs-dir", prefsDir.string(), "--benchmark-frames", std::to_string(c.frames)};
    if (c.script != nullptr) args.insert(args.end(), {"--script", WriteScript(c.script).string()});
    // No quit in the script: the benchmark ends the run.
    const RunResult run = Run(args);
    ASSERT_EQ(run.exitCode, 0) << c.name << ": " << run.err;
    std::smatch m;
    ASSERT_TRUE(std::regex_match(run.out, m,
                                 std::regex("\\{\"frames\":([0-9]+),\"medianMs\":([0-9.]+),\"p95Ms\":([0-9.]+),"
                                            "\"startupMs\":([0-9.]+),\"peakRssMb\":([0-9.]+)\\}\n")))
        << c.name << ": " << run.out;
    EXPECT_EQ(std::stoi(m[1].str()), c.frames) << c.name;
    const double median = std::stod(m[2].str());
    EXPECT_GT(median, 0.0) << c.name;
    EXPECT_GE(std::stod(m[3].str()), median) << c.name;
    EXPECT_GT(std::stod(m[4].str()), 0.0) << c.name;
    EXPECT_GT(std::stod(m[5].str()), 10.0) << c.name;
  }
}

// Mistakes on the command line or in a script stop the game before its window opens, with
// one line and exit code 2, and leave the player's settings alone.
TEST_F(GameWindowTest, BadInputStopsBeforeTheWindowWithOneLine) {
  const fs::path badScript = WriteScript("screenshot menu.png\nclick PLAY\n");
  struct Case {
    std::vector<std::string> args;
    std::string line;
  };
  const std::vector<Case> cases = {
      {{"--script", badScript.string()},
       "script " + badScript.string() + ":2: click needs a \"LABEL\" or an @Path/To/Object, not 'PLAY'\n"},
      {{"--width", "100"}, "cubiklo: --width: Value 100 not in range 320 to 16384\n"},
      {{"--fixed-dt", "0.5"}, "cubiklo: --fixed-dt: '0.5' is not a step in seconds above 0 and up to 0.1\n"},
      {{"--benchmark-frames", "0"}, "cubiklo: --benchmark-frames: Value 0 not in range 1 to 10000000\n"},
      {{"--frobnicate"}, "cubiklo: The following argument was not expected: --frobnicate\n"},
      {{"--set", "GameStats.DayDurationInSeconds=-1"}, ""},
      {{"--set", "nonsense"}, ""},
      {{"--tuning", (dir / "missing.toml").string()}, ""},
  };
  for (const Case& c : cases) {
    std::vector<std::string> args = {"--prefs-dir", prefsDir.string()};
    args.insert(args.end(), c.args.begin(), c.args.end());
    // No X server: the game must not even try to open a window.
    const RunResult run = Run(args, false);
    EXPECT_EQ(run.exitCode, 2) << c.args.back() << ": " << run.err;
    if (!c.line.empty()) {
      EXPECT_EQ(run.err, c.line);
    } else {
      EXPECT_EQ(run.err.rfind("cubiklo: ", 0), 0u) << run.err;
      EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
    }
    EXPECT_FALSE(fs::exists(prefsDir)) << c.args.back();
  }
}

TEST_F(GameWindowTest, HelpListsEveryFlag) {
  const RunResult run = Run({"--help"}, false);
  EXPECT_EQ(run.exitCode, 0);
  for (const char* flag :
       {"--seed", "--prefs-dir", "--tuning", "--set", "--width", "--height", "--fullscreen", "--ui-scale", "--script",
        "--screenshot-dir", "--stats", "--fixed-dt", "--benchmark-frames"}) {
    EXPECT_NE(run.out.find(flag), std::string::npos) << flag;
  }
}

// With a fixed step the script's wait is a frame count, so the report's count is known
// however busy the machine is.
TEST_F(GameWindowTest, StatsReportFrameTimesOfTheGameScene) {
  const fs::path script = WriteScript("click @Canvas/play\nwait 3\nquit\n");
  const RunResult run = Run(
      {"--seed", "3", "--prefs-dir", prefsDir.string(), "--script", script.string(), "--stats", "--fixed-dt", "0.05"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  std::smatch m;
  ASSERT_TRUE(std::regex_search(
      run.err, m,
      std::regex("stats: scene Game: ([0-9]+) frames in ([0-9.]+) s .*frame interval avg ([0-9.]+) ms.*first frame")))
      << run.err;
  // Sixty steps of 0.05 s, less the frame that loaded the scene (reported on its own).
  const int frames = std::stoi(m[1].str());
  EXPECT_GE(frames, 57) << run.err;
  EXPECT_LE(frames, 61) << run.err;
  const double seconds = std::stod(m[2].str());
  const double average = std::stod(m[3].str());
  EXPECT_NEAR(average * frames / 1e3, seconds, 0.1 + seconds * 0.02) << run.err;
  EXPECT_NE(run.err.find("stats: scene MainMenu: "), std::string::npos) << run.err;
}

}  // namespace

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  if (!kUseXvfb && !HaveDisplay()) {
    std::fprintf(stderr, "e2e: no display and no xvfb-run; skipping (scripts/install-deps installs it)\n");
    return kSkip;
  }
  return RUN_ALL_TESTS();
}
