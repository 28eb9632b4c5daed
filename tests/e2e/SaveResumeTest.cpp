// End-to-end: the run kept beside the settings (saved at a day and by every way out of the
// game, offered on the menu, continued where it stood, replaced only when the player says so,
// kept aside when damaged) and the first window (three quarters of the screen, its place
// remembered and checked, the globe on the language button), in the real game under a
// virtual X server.

#include "GameWindowFixture.h"
#include "game/save/SaveFile.h"

namespace {

using namespace e2e;
using cubiklo::SaveFile;
using cubiklo::SaveSummary;

class SaveResumeTest : public GameWindowTest {
 protected:
  [[nodiscard]] fs::path RunFile() const { return prefsDir / "run.toml"; }
  [[nodiscard]] SaveSummary Saved() const {
    const cubiklo::LoadedSummary loaded = SaveFile::Summary(RunFile());
    EXPECT_TRUE(loaded.summary) << loaded.error;
    return loaded.summary.value_or(SaveSummary{-1, -1, -1});
  }
  // A staffed office whose employees earn nothing, so that its money moves only at the day's
  // bill: a resumed run must show the very figures it was saved with.
  std::vector<std::string> StillArgs(const fs::path& script) const {
    std::vector<std::string> args = GameArgs(script);
    args.insert(args.end(),
                {"--staffed", "--set", "EmployeeStats.MoneyGenerated=0", "--set", "GameStats.InitialMoney=100000"});
    return args;
  }
  // An empty office with money for a long run: the lighter game for what needs no staff.
  std::vector<std::string> QuietArgs(const fs::path& script) const {
    std::vector<std::string> args = GameArgs(script);
    args.insert(args.end(), {"--set", "GameStats.InitialMoney=100000"});
    return args;
  }
  // A run of an empty office saved two days in, on the way out.
  void PlayAndSave() {
    const fs::path script = WriteScript(
        "click @Canvas/play\n"
        "wait-days 2 within 60\n"
        "quit\n");
    const RunResult run = Run(QuietArgs(script));
    ASSERT_EQ(run.exitCode, 0) << run.err;
    ASSERT_TRUE(fs::exists(RunFile())) << run.err;
  }
};

int Count(const std::string& text, const std::string& part) {
  int n = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

std::string Label(int language, const char* key) { return "\"" + languages::getText(language, key) + "\""; }

// Saved at a day, quit, started again: the menu says which day and how much, and Continue
// brings back that day, that money and those employees on screen.
TEST_F(SaveResumeTest, ContinuePlaysOnFromTheSavedDay) {
  const fs::path first = WriteScript(
      "click @Canvas/play\n"
      "wait-days 3 within 60\n"
      "key Space   # held still while it is looked at\n"
      "wait 0.2\n"
      "save\n"
      "dump saved.json\n"
      "screenshot saved.png\n"
      "wait 0.1\n"
      "quit\n");
  const RunResult played = Run(StillArgs(first));
  ASSERT_EQ(played.exitCode, 0) << played.err;
  const std::string saved = ReadFile(shots / "saved.json");
  const long long day = JsonInt(saved, "daysPassed").value_or(-1);
  const long long money = JsonInt(saved, "money").value_or(-1);
  const long long employees = JsonInt(saved, "employees").value_or(-1);
  ASSERT_GE(day, 3) << saved;
  ASSERT_GT(employees, 0) << saved;
  EXPECT_NE(played.err.find("save: day " + std::to_string(day) + ", $" + std::to_string(money) + " saved to " +
                            RunFile().string() + " (asked by the script)\n"),
            std::string::npos)
      << played.err;
  EXPECT_NE(played.err.find("(quitting)\n"), std::string::npos) << played.err;
  EXPECT_EQ(Saved().day, day);
  EXPECT_EQ(Saved().money, money);
  EXPECT_EQ(Saved().employees, employees);

  const fs::path second = WriteScript(
      "wait 0.5\n"
      "dump menu.json\n"
      "screenshot menu.png\n"
      "click \"继续游戏\"\n"
      "wait 0.02   # the scene is built, then the run put back\n"
      "dump resumed.json\n"
      "screenshot resumed.png\n"
      "wait 0.1\n"
      "quit\n");
  const RunResult resumed = Run(StillArgs(second));
  ASSERT_EQ(resumed.exitCode, 0) << resumed.err;
  const std::string menu = ReadFile(shots / "menu.json");
  EXPECT_NE(menu.find("\"continue\""), std::string::npos) << menu;
  EXPECT_NE(
      menu.find("\"Canvas/continue/detail\":\"第 " + std::to_string(day) + " 天 · $ " + std::to_string(money) + "\""),
      std::string::npos)
      << menu;
  const std::string game = ReadFile(shots / "resumed.json");
  EXPECT_EQ(JsonString(game, "scene"), "Game") << game;
  EXPECT_EQ(JsonInt(game, "daysPassed"), day) << game;
  EXPECT_EQ(JsonInt(game, "money"), money) << game;
  EXPECT_EQ(JsonInt(game, "employees"), employees) << game;
  // What the player reads: the account and the calendar.
  EXPECT_NE(game.find("\"Canvas/money/Text\":\"$ " + std::to_string(money) + "\""), std::string::npos) << game;
  EXPECT_NE(game.find("\"Canvas/days/Text\":\"" + std::to_string(day) + "\""), std::string::npos) << game;
  for (const char* png : {"saved.png", "menu.png", "resumed.png"}) ExpectRealPicture(shots / png, 1280, 720);
}

struct WayOut {
  const char* name;
  const char* script;  // what follows the game's first days; empty: the wrapper ends it
  const char* wrap;    // how the game is ended from outside, or nullptr
  int exitCode;
  const char* why;  // the occasion the save names
};
void PrintTo(const WayOut& c, std::ostream* os) { *os << c.name; }

class EveryWayOut : public SaveResumeTest, public ::testing::WithParamInterface<WayOut> {};

// Whichever way the game is left, the run is saved as it stood when it was left.
TEST_P(EveryWayOut, LeavesTheRunSaved) {
  const WayOut& c = GetParam();
  const fs::path script = WriteScript(std::string("click @Canvas/play\n"
                                                  "wait-days 2 within 60\n"
                                                  "key Space\n"
                                                  "wait 0.2\n"
                                                  "dump before.json\n") +
                                      c.script);
  const std::string before = Quote((shots / "before.json").string());
  std::string wrap;
  if (c.wrap != nullptr) {
    std::string end = c.wrap;
    if (const std::size_t at = end.find("CLOSE"); at != std::string::npos)
      end.replace(at, 5, Quote(CUBIKLO_CLOSE_WINDOW));
    wrap = "GAME & game=$!; while [ ! -e " + before +
           " ] && kill -0 $game 2>/dev/null; do sleep 0.1; done; sleep 0.3; " + end + "; wait $game";
  }
  const RunResult run = Run(QuietArgs(script), true, wrap);
  EXPECT_EQ(run.exitCode, c.exitCode) << run.err;
  const std::string dump = ReadFile(shots / "before.json");
  ASSERT_TRUE(fs::exists(RunFile())) << run.err;
  EXPECT_EQ(Saved().day, JsonInt(dump, "daysPassed")) << dump;
  EXPECT_EQ(Saved().money, JsonInt(dump, "money")) << dump;
  EXPECT_NE(run.err.find(std::string("saved to ") + RunFile().string() + " (" + c.why + ")\n"), std::string::npos)
      << run.err;
}

INSTANTIATE_TEST_SUITE_P(
    Ways, EveryWayOut,
    ::testing::Values(WayOut{"CloseButton", "wait 600\n", "CLOSE Cubiklo", 1, "the window was closed"},
                      WayOut{"Sigterm", "wait 600\n", "kill -TERM $game", 128 + 15, "stopped by SIGTERM"},
                      WayOut{"Sigint", "wait 600\n", "kill -INT $game", 128 + 2, "stopped by SIGINT"},
                      WayOut{"PauseMenuQuit", "key Escape\nwait 0.2\nclick \"退出游戏\"\nwait 600\n", nullptr, 0,
                             "quitting"},
                      WayOut{"PauseMenuMainMenu", "key Escape\nwait 0.2\nclick \"返回主菜单\"\nwait 0.5\nquit\n",
                             nullptr, 0, "leaving the game"}),
    [](const ::testing::TestParamInfo<WayOut>& info) { return info.param.name; });

// A file that is no saved run: kept aside byte for byte with one line, the menu says so in a
// short line and offers a new game only, and the settings are untouched.
TEST_F(SaveResumeTest, ADamagedSaveIsKeptAsideAndTheMenuOffersANewGame) {
  StoreLanguage(languages::EN);
  const std::string damaged = "version = 1\nday = \"three\"\n";
  std::ofstream(RunFile()) << damaged;
  const std::string prefsBefore = ReadFile(prefsDir / "prefs.txt");
  const fs::path script = WriteScript(
      "wait 0.5\n"
      "dump menu.json\n"
      "screenshot menu.png\n"
      "check-glyphs glyphs.json\n"
      "click \"PLAY\"\n"
      "wait 0.5\n"
      "dump game.json\n"
      "quit\n");
  const RunResult run = Run(GameArgs(script));
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const fs::path kept = prefsDir / "run.toml.damaged-1";
  EXPECT_EQ(ReadFile(kept), damaged);
  std::smatch line;
  ASSERT_TRUE(std::regex_search(run.err, line, std::regex("warning: save: [^\n]*\n"))) << run.err;
  EXPECT_NE(line.str().find(RunFile().string() + ": damaged saved game: "), std::string::npos) << line.str();
  EXPECT_NE(line.str().find("kept aside as " + kept.string()), std::string::npos) << line.str();
  EXPECT_EQ(Count(run.err, "warning: save:"), 1) << "one line: " << run.err;
  const std::string menu = ReadFile(shots / "menu.json");
  EXPECT_EQ(menu.find("\"continue\""), std::string::npos) << menu;
  EXPECT_NE(menu.find("\"Canvas/saveProblem/Text\":\"The saved game could not be read; it was kept as "
                      "run.toml.damaged-1\""),
            std::string::npos)
      << menu;
  EXPECT_EQ(JsonInt(ReadFile(shots / "glyphs.json"), "missing"), 0);
  // PLAY starts at once: there is nothing to replace.
  EXPECT_EQ(JsonString(ReadFile(shots / "game.json"), "scene"), "Game");
  EXPECT_EQ(ReadFile(prefsDir / "prefs.txt"), prefsBefore);
  ExpectRealPicture(shots / "menu.png", 1280, 720);
}

// PLAY over a saved run asks first: Esc and Back keep the run, Replace starts a new one.
TEST_F(SaveResumeTest, PlayAsksBeforeReplacingTheSavedRun) {
  PlayAndSave();
  const SaveSummary saved = Saved();
  const fs::path script = WriteScript(
      "wait 0.5\n"
      "click \"开始游戏\"\n"
      "wait 0.3\n"
      "dump asked.json\n"
      "screenshot asked.png\n"
      "key Escape\n"
      "wait 0.3\n"
      "dump kept.json\n"
      "click \"开始游戏\"\n"
      "wait 0.3\n"
      "click \"返回\"\n"
      "wait 0.3\n"
      "dump back.json\n"
      "click \"开始游戏\"\n"
      "wait 0.3\n"
      "click \"替换\"\n"
      "wait 0.5\n"
      "dump replaced.json\n"
      "quit\n");
  const RunResult run = Run(GameArgs(script));
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const std::string asked = ReadFile(shots / "asked.json");
  EXPECT_EQ(JsonString(asked, "scene"), "MainMenu") << asked;
  EXPECT_NE(asked.find("\"ReplaceRun\""), std::string::npos) << asked;
  EXPECT_NE(asked.find("存档（第 " + std::to_string(saved.day) + " 天 · $ " + std::to_string(saved.money) +
                       "）将被新游戏替换。"),
            std::string::npos)
      << asked;
  for (const char* kept : {"kept.json", "back.json"}) {
    const std::string json = ReadFile(shots / kept);
    EXPECT_EQ(JsonString(json, "scene"), "MainMenu") << kept << json;
    EXPECT_EQ(json.find("\"ReplaceRun\""), std::string::npos) << kept << json;
  }
  const std::string replaced = ReadFile(shots / "replaced.json");
  EXPECT_EQ(JsonString(replaced, "scene"), "Game") << replaced;
  EXPECT_EQ(JsonInt(replaced, "daysPassed"), 0) << replaced;
  EXPECT_NE(run.err.find("save: removed " + RunFile().string() + " (a new game replaces it)\n"), std::string::npos)
      << run.err;
  ExpectRealPicture(shots / "asked.png", 1280, 720);
}

struct LookCase {
  const char* name;
  int language;
  int width;
  int height;
};
void PrintTo(const LookCase& c, std::ostream* os) { *os << c.name; }

class MenuWithASavedRun : public SaveResumeTest, public ::testing::WithParamInterface<LookCase> {};

// The menu with Continue, and the confirmation, in each language at three window sizes:
// every text in the fonts, the pictures kept for people to look at.
TEST_P(MenuWithASavedRun, ReadsInEachLanguageAndSize) {
  const LookCase& c = GetParam();
  PlayAndSave();
  StoreLanguage(c.language);
  const fs::path script = WriteScript(
      "wait 0.5\n"
      "screenshot continue.png\n"
      "wait 0.1\n"
      "check-glyphs continue-glyphs.json\n"
      "click " +
      Label(c.language, "play") +
      "\n"
      "wait 0.3\n"
      "screenshot confirm.png\n"
      "wait 0.1\n"
      "check-glyphs confirm-glyphs.json\n"
      "quit\n");
  std::vector<std::string> args = GameArgs(script);
  args.insert(args.end(), {"--width", std::to_string(c.width), "--height", std::to_string(c.height)});
  const RunResult run = Run(args);
  ASSERT_EQ(run.exitCode, 0) << run.err;
  struct Shown {
    const char* glyphs;
    std::vector<const char*> keys;
  };
  for (const Shown& s : {Shown{"continue-glyphs.json", {"continue", "play", "languageName"}},
                         Shown{"confirm-glyphs.json", {"replaceTitle", "replace", "back"}}}) {
    ExpectTextsShown(shots / s.glyphs, c.language, s.keys);
  }
  ExpectRealPicture(shots / "continue.png", c.width, c.height);
  ExpectRealPicture(shots / "confirm.png", c.width, c.height);
}

INSTANTIATE_TEST_SUITE_P(
    Looks, MenuWithASavedRun,
    ::testing::Values(LookCase{"CN800", languages::CN, 800, 600}, LookCase{"EN800", languages::EN, 800, 600},
                      LookCase{"TW800", languages::TW, 800, 600}, LookCase{"CN1280", languages::CN, 1280, 720},
                      LookCase{"EN1280", languages::EN, 1280, 720}, LookCase{"TW1280", languages::TW, 1280, 720},
                      LookCase{"CN1920", languages::CN, 1920, 1080}, LookCase{"EN1920", languages::EN, 1920, 1080},
                      LookCase{"TW1920", languages::TW, 1920, 1080}),
    [](const ::testing::TestParamInfo<LookCase>& info) { return info.param.name; });

// A first start, with no size asked for: the seeded game in the window the game picks itself.
std::vector<std::string> FirstStartArgs(const fs::path& prefs, const fs::path& shots, const fs::path& script) {
  return {"--seed",       "7",        "--prefs-dir",   prefs.string(), "--screenshot-dir",
          shots.string(), "--script", script.string(), "--fixed-dt",   "0.0166666667"};
}

std::string WindowLine(const std::string& err) {
  std::smatch m;
  return std::regex_search(err, m, std::regex("cubiklo: window [^\n]*")) ? m.str() : "(no window line)";
}

// The first start takes three quarters of the screen's area, centred; where the player puts
// the window and how large it is come back at the next start.
TEST_F(SaveResumeTest, TheWindowsPlaceIsRememberedAcrossARestart) {
  const fs::path first = WriteScript(
      "wait 0.3\n"
      "screenshot first.png\n"
      "move-window 200 100 900 560\n"
      "wait 0.3\n"
      "screenshot moved.png\n"
      "quit\n");
  const RunResult run = Run(FirstStartArgs(prefsDir, shots, first));
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_NE(WindowLine(run.err).find("window 1109x624 px at 85,48, UI scale 100 %"), std::string::npos) << run.err;
  const std::string prefs = ReadFile(prefsDir / "prefs.txt");
  for (const char* line :
       {"window.x=200\n", "window.y=100\n", "window.width=900\n", "window.height=560\n", "window.maximized=0\n"}) {
    EXPECT_NE(prefs.find(line), std::string::npos) << line << prefs;
  }
  ExpectRealPicture(shots / "first.png", 1109, 624);
  ExpectRealPicture(shots / "moved.png", 900, 560);

  const fs::path again = WriteScript("wait 0.3\nscreenshot again.png\nquit\n");
  const RunResult second = Run(FirstStartArgs(prefsDir, shots, again));
  ASSERT_EQ(second.exitCode, 0) << second.err;
  EXPECT_NE(WindowLine(second.err).find("window 900x560 px at 200,100,"), std::string::npos) << second.err;
  ExpectRealPicture(shots / "again.png", 900, 560);
}

struct PlaceCase {
  const char* name;
  const char* stored;  // the window's lines of the settings file
  const char* opens;   // how the window line reads
};
void PrintTo(const PlaceCase& c, std::ostream* os) { *os << c.name; }

class StoredPlace : public SaveResumeTest, public ::testing::WithParamInterface<PlaceCase> {};

// What the last run left is checked against the display there is now (the virtual screen
// is 1280 x 720).
TEST_P(StoredPlace, IsCheckedAgainstTheDisplay) {
  fs::create_directories(prefsDir);
  std::ofstream(prefsDir / "prefs.txt") << "# cubiklo prefs 1\n" << GetParam().stored;
  const fs::path script = WriteScript("wait 0.3\nquit\n");
  const RunResult run = Run(FirstStartArgs(prefsDir, shots, script));
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_NE(WindowLine(run.err).find(GetParam().opens), std::string::npos) << WindowLine(run.err);
}

INSTANTIATE_TEST_SUITE_P(
    Places, StoredPlace,
    ::testing::Values(PlaceCase{"OnTheDisplay", "window.x=40\nwindow.y=30\nwindow.width=800\nwindow.height=600\n",
                                "window 800x600 px at 40,30,"},
                      PlaceCase{"OffEveryDisplay", "window.x=5000\nwindow.y=100\nwindow.width=900\nwindow.height=560\n",
                                "window 1109x624 px at 85,48,"},
                      PlaceCase{"LargerThanTheDisplay",
                                "window.x=10\nwindow.y=10\nwindow.width=3000\nwindow.height=2000\n",
                                "window 1280x720 px at 0,0,"},
                      // Settings from before the place was kept: the size, centred.
                      PlaceCase{"SizeOnly", "window.width=1000\nwindow.height=600\n", "window 1000x600 px at 140,60,"}),
    [](const ::testing::TestParamInfo<PlaceCase>& info) { return info.param.name; });

class GlobeMark : public SaveResumeTest, public ::testing::WithParamInterface<int> {};

// Beside 简, EN or 繁 the language button shows a globe, white on the button's coral, so that a
// reader of none of them sees what the button does.
TEST_P(GlobeMark, ShowsBesideEachLanguagesMark) {
  StoreLanguage(GetParam());
  const fs::path script = WriteScript("wait 0.5\nscreenshot menu.png\ndump menu.json\nquit\n");
  const RunResult run = Run(GameArgs(script));
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_NE(ReadFile(shots / "menu.json")
                .find("\"Canvas/language/Text\":\"" + languages::getText(GetParam(), "languageName") + "\""),
            std::string::npos);
  int w = 0;
  int h = 0;
  int channels = 0;
  unsigned char* pixels = stbi_load((shots / "menu.png").c_str(), &w, &h, &channels, 4);
  ASSERT_NE(pixels, nullptr);
  ASSERT_EQ(w, 1280);
  // The globe's square: 50 units at the button's left, 1 unit a pixel at 1280 x 720.
  int white = 0;
  int coral = 0;
  for (int y = 612; y < 662; ++y) {
    for (int x = 1115; x < 1165; ++x) {
      const unsigned char* p = pixels + (static_cast<std::size_t>(y) * w + x) * 4;
      if (p[0] > 235 && p[1] > 235 && p[2] > 235) ++white;
      if (p[0] > 200 && p[1] > 90 && p[1] < 150 && p[2] > 70 && p[2] < 130) ++coral;
    }
  }
  stbi_image_free(pixels);
  EXPECT_GT(white, 400) << "the globe's lines";
  EXPECT_GT(coral, 400) << "the button between them";
}

INSTANTIATE_TEST_SUITE_P(Languages, GlobeMark, ::testing::Values(languages::CN, languages::EN, languages::TW),
                         [](const ::testing::TestParamInfo<int>& info) {
                           return std::string(info.param == languages::CN   ? "CN"
                                              : info.param == languages::EN ? "EN"
                                                                            : "TW");
                         });

}  // namespace
