// End-to-end: the menu, the pause menu, the window's keys, the script runner's contract and
// the first start, in the real game under a virtual X server.

#include "GameWindowFixture.h"

namespace {

using namespace e2e;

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
  for (const Shown& s : shown) ExpectTextsShown(shots / s.glyphs, language, s.keys);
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
  // A window that takes a larger UI; the full screen of the virtual display takes less, and
  // the choice stays stored for a window that takes it.
  std::vector<std::string> args = GameArgs(script);
  args.insert(args.end(), {"--width", "1920", "--height", "1080"});
  const RunResult run = Run(args);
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
      "click \"解锁\"\n"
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
      "click \"\x1b[2J\"\n"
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
           // Raw control characters never reach the terminal.
           ":9: click: no visible button reads \"\\x1B[2J\"\n",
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
    ASSERT_TRUE(
        std::regex_match(run.out, m,
                         std::regex("\\{\"frames\":([0-9]+),\"medianMs\":([0-9.]+),\"p95Ms\":([0-9.]+),"
                                    "\"cpuMs\":([0-9.]+),\"startupMs\":([0-9.]+),\"peakRssMb\":([0-9.]+)\\}\n")))
        << c.name << ": " << run.out;
    EXPECT_EQ(std::stoi(m[1].str()), c.frames) << c.name;
    const double median = std::stod(m[2].str());
    EXPECT_GT(median, 0.0) << c.name;
    EXPECT_GE(std::stod(m[3].str()), median) << c.name;
    EXPECT_GT(std::stod(m[4].str()), 0.0) << c.name << ": drawing takes some CPU time";
    EXPECT_GT(std::stod(m[5].str()), 0.0) << c.name;
    EXPECT_GT(std::stod(m[6].str()), 10.0) << c.name;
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
      {{"--fixed-dt", "0.5"}, "cubiklo: --fixed-dt: '0.5' is not a step in seconds from 0.0001 to 0.1\n"},
      // A step that is nothing as a float would hold every wait for ever.
      {{"--fixed-dt", "1e-300"}, "cubiklo: --fixed-dt: '1e-300' is not a step in seconds from 0.0001 to 0.1\n"},
      {{"--fixed-dt", "nan"}, "cubiklo: --fixed-dt: 'nan' is not a step in seconds from 0.0001 to 0.1\n"},
      {{"--seed", "-1"}, "cubiklo: --seed: '-1' is not a whole number from 0 to 18446744073709551615\n"},
      {{"--seed", "1e23"}, "cubiklo: --seed: '1e23' is not a whole number from 0 to 18446744073709551615\n"},
      {{"--script", "/dev/zero"}, "script /dev/zero: is larger than 1 MiB, more than such a file ever needs\n"},
      {{"--script", dir.string()}, "script " + dir.string() + ": is a directory, not a file\n"},
      {{"--tuning", dir.string()}, "cubiklo: " + dir.string() + ": is a directory, not a file\n"},
      {{"--tuning", "/dev/zero"}, "cubiklo: /dev/zero: is larger than 1 MiB, more than such a file ever needs\n"},
      {{"--set", "GameStats.DayDurationInSeconds=0"},
       "cubiklo: --set GameStats.DayDurationInSeconds: must be between 1 and 86400 (got 0)\n"},
      {{"--set", "StateGraph.startState=\"st\\u0000art\""},
       "cubiklo: --set StateGraph.startState: unknown state \"st\\x00art\"\n"},
      {{"--set", "StateGraph.startState=\"\\u001b[2J\""},
       "cubiklo: --set StateGraph.startState: unknown state \"\\x1b[2J\"\n"},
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

// An empty folder for the settings is refused, never taken for the player's real ones: the
// real data folder (under this HOME) stays untouched.
TEST_F(GameWindowTest, AnEmptyPrefsFolderIsRefused) {
  const RunResult run = Run({"--prefs-dir", ""}, false, "HOME=" + Quote(dir.string()) + " XDG_DATA_HOME= GAME");
  EXPECT_EQ(run.exitCode, 2);
  EXPECT_EQ(run.err, "cubiklo: --prefs-dir: an empty folder name; leave the flag out to use the user's data folder\n");
  EXPECT_FALSE(fs::exists(dir / ".local"));
}

// With no display and no driver asked for, one line instead of a game nobody sees; the
// settings are not even opened.
TEST_F(GameWindowTest, NoDisplayStopsWithOneLine) {
  const RunResult run = Run({"--prefs-dir", prefsDir.string()}, false,
                            "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER XDG_RUNTIME_DIR=/nonexistent GAME");
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_EQ(run.err,
            "cubiklo: no display to open the window on (DISPLAY and WAYLAND_DISPLAY are not set); SDL_VIDEODRIVER=NAME "
            "picks a video driver anyway\n");
  EXPECT_FALSE(fs::exists(prefsDir));
}

// A script cut short by SIGTERM: the exit code says so, and so does the line it reached.
TEST_F(GameWindowTest, ASignalDuringAScriptNamesTheLineReached) {
  const fs::path script = WriteScript(
      "dump started.json\n"
      "wait 600\n"
      "dump never.json\n"
      "quit\n");
  const std::string started = Quote((shots / "started.json").string());
  const RunResult run = Run(GameArgs(script), true,
                            "GAME & game=$!; while [ ! -e " + started +
                                " ] && kill -0 $game 2>/dev/null; do sleep 0.1; "
                                "done; kill -TERM $game; wait $game");
  EXPECT_EQ(run.exitCode, 128 + 15) << run.err;
  EXPECT_NE(run.err.find("script " + script.string() +
                         ":2: stopped by SIGTERM at this line; 3 commands from here on did not run\n"),
            std::string::npos)
      << run.err;
  EXPECT_FALSE(fs::exists(shots / "never.json"));
}

// Right after the click on PLAY the game is still loading: wait-days waits for it. The
// script starts with the byte-order mark some editors write.
TEST_F(GameWindowTest, WaitDaysRightAfterPlayWaitsForTheGame) {
  const fs::path script = WriteScript(
      "\xEF\xBB\xBF"
      "click @Canvas/play\n"
      "wait-days 2 within 60\n"
      "dump game.json\n"
      "quit\n");
  const RunResult run = Run(GameArgs(script));
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const std::string game = ReadFile(shots / "game.json");
  EXPECT_EQ(JsonString(game, "scene"), "Game") << game;
  EXPECT_GE(JsonInt(game, "daysPassed").value_or(-1), 2) << game;
}

struct DiskCase {
  const char* name;
  testsupport::DiskTrouble trouble;
  const char* reason;
};
void PrintTo(const DiskCase& c, std::ostream* os) { *os << c.name; }

class GameOnATroubledDisk : public GameWindowTest, public ::testing::WithParamInterface<DiskCase> {};

// Settings, screenshots and dumps on a disk that refuses writes: one warning for the
// settings however many changes, each failed output named with the real reason, exit 1,
// and the settings file as it was.
TEST_P(GameOnATroubledDisk, ReportsEveryFailedWriteAndKeepsTheSettings) {
  const fs::path disk = dir / "disk";
  fs::create_directories(disk);
  const fs::path script = WriteScript(
      "key Ctrl+=\n"
      "key Ctrl+=\n"
      "language 1\n"
      "screenshot menu.png\n"
      "dump menu.json\n"
      "wait 0.2\n"
      "quit\n");
  const std::string prefs = (disk / "prefs").string();
  const std::string shotsOnDisk = (disk / "shots").string();
  const std::string wrap = testsupport::TroubledDiskShell(
      disk, GetParam().trouble,
      "mkdir -p " + prefs + " " + shotsOnDisk + " && printf '# cubiklo prefs 1\\ncurrentLanguage=2\\n' > " + prefs +
          "/prefs.txt",
      "GAME; code=$?; cat " + prefs + "/prefs.txt; ls " + prefs + " " + shotsOnDisk + "; exit $code");
  if (wrap.empty()) GTEST_SKIP() << "no user namespaces here to mount a disk of the test's own";
  const RunResult run =
      Run({"--prefs-dir", prefs, "--screenshot-dir", shotsOnDisk, "--script", script.string()}, true, wrap);
  EXPECT_EQ(run.exitCode, 1) << run.err;
  const std::string reason = GetParam().reason;
  const std::string name = script.string();
  for (const std::string& line : {
           "warning: prefs: cannot save " + prefs + "/prefs.txt: " + reason +
               "; changes made in this run may not be kept\n",
           "script " + name + ":4: screenshot: cannot write " + shotsOnDisk + "/menu.png: " + reason + "\n",
           "script " + name + ":5: dump: cannot write " + shotsOnDisk + "/menu.json: " + reason + "\n",
       }) {
    EXPECT_NE(run.err.find(line), std::string::npos) << line << run.err;
  }
  int prefsWarnings = 0;
  for (std::size_t at = run.err.find("prefs: "); at != std::string::npos; at = run.err.find("prefs: ", at + 1)) {
    ++prefsWarnings;
  }
  EXPECT_EQ(prefsWarnings, 1) << "one warning for the settings, however many changes: " << run.err;
  EXPECT_EQ(run.err.find("screenshot: " + shotsOnDisk), std::string::npos) << "no success logged: " << run.err;
  // What the disk held afterwards: the settings as they were, no temporary file.
  EXPECT_EQ(run.out, "# cubiklo prefs 1\ncurrentLanguage=2\n" + prefs + ":\nprefs.txt\n\n" + shotsOnDisk + ":\n")
      << run.out;
}

INSTANTIATE_TEST_SUITE_P(Disks, GameOnATroubledDisk,
                         ::testing::Values(DiskCase{"ReadOnly", testsupport::DiskTrouble::ReadOnly,
                                                    "Read-only file system"},
                                           DiskCase{"Full", testsupport::DiskTrouble::Full, "No space left on device"}),
                         [](const ::testing::TestParamInfo<DiskCase>& info) { return info.param.name; });

TEST_F(GameWindowTest, ABenchmarkLineThatCannotBeWrittenFails) {
  const RunResult run = Run({"--prefs-dir", prefsDir.string(), "--benchmark-frames", "5"}, true, "GAME > /dev/full");
  EXPECT_EQ(run.exitCode, 1) << run.err;
  EXPECT_NE(run.err.find("cubiklo: cannot write the benchmark line: stdout: No space left on device\n"),
            std::string::npos)
      << run.err;
}

TEST_F(GameWindowTest, HelpListsEveryFlag) {
  const RunResult run = Run({"--help"}, false);
  EXPECT_EQ(run.exitCode, 0);
  for (const char* flag :
       {"--seed", "--prefs-dir", "--tuning", "--set", "--width", "--height", "--fullscreen", "--ui-scale", "--script",
        "--screenshot-dir", "--stats", "--fixed-dt", "--benchmark-frames", "--staffed"}) {
    EXPECT_NE(run.out.find(flag), std::string::npos) << flag;
  }
  EXPECT_NE(run.out.find("--script FILE "), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("CUBIKLO_ASSETS=DIR "), std::string::npos) << run.out;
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

struct LocaleCase {
  const char* name;
  const char* environment;  // what the system says the player reads
  int language;
};
void PrintTo(const LocaleCase& c, std::ostream* os) { *os << c.name; }

class FirstStartLanguage : public GameWindowTest, public ::testing::WithParamInterface<LocaleCase> {};

// With no stored language the menu comes up in the system's preferred one, and nothing is
// stored until the player picks one on the language button.
TEST_P(FirstStartLanguage, FollowsTheSystemsLocaleAndStoresNothing) {
  const fs::path script = WriteScript("wait 0.3\ndump menu.json\nquit\n");
  const std::string wrap =
      std::string("env -u LANG -u LANGUAGE -u LC_ALL -u LC_MESSAGES ") + GetParam().environment + " GAME";
  const RunResult run = Run(GameArgs(script), true, wrap);
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const std::string menu = ReadFile(shots / "menu.json");
  EXPECT_EQ(JsonInt(menu, "language"), GetParam().language) << menu;
  EXPECT_EQ(ReadFile(prefsDir / "prefs.txt").find("currentLanguage"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Locales, FirstStartLanguage,
                         ::testing::Values(LocaleCase{"SimplifiedChina", "LANG=zh_CN.UTF-8", languages::CN},
                                           LocaleCase{"SimplifiedSingapore", "LANG=zh_SG.UTF-8", languages::CN},
                                           LocaleCase{"TraditionalTaiwan", "LANG=zh_TW.UTF-8", languages::TW},
                                           LocaleCase{"TraditionalHongKong", "LANG=zh_HK.UTF-8", languages::TW},
                                           LocaleCase{"LanguageList", "LANGUAGE=zh_TW:en_US", languages::TW},
                                           LocaleCase{"English", "LANG=en_US.UTF-8", languages::EN},
                                           LocaleCase{"German", "LANG=de_DE.UTF-8", languages::EN},
                                           LocaleCase{"Posix", "LANG=C", languages::EN},
                                           LocaleCase{"NoLocale", "", languages::EN}),
                         [](const ::testing::TestParamInfo<LocaleCase>& info) { return info.param.name; });

// A stored choice wins over the system's locale.
TEST_F(GameWindowTest, AStoredLanguageWinsOverTheSystems) {
  StoreLanguage(languages::CN);
  const fs::path script = WriteScript("wait 0.3\ndump menu.json\nquit\n");
  const RunResult run = Run(GameArgs(script), true, "env -u LANGUAGE LANG=en_US.UTF-8 GAME");
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(JsonInt(ReadFile(shots / "menu.json"), "language"), languages::CN);
}

}  // namespace
