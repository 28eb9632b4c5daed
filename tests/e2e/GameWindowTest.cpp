// End-to-end: the real cubiklo binary in a window on a virtual X server, driven by scripts.
// What a script saw is checked through its state dumps and screenshots; the screenshots of
// the last run are kept for people to look at.

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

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

struct RunResult {
  int exitCode = -1;
  std::string err;
};

// One private folder per test: prefs, scripts and whatever the game writes.
class GameWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/cubiklo-e2e-XXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    dir = pattern;
    prefsDir = dir / "prefs";
    const std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    shots = fs::path(CUBIKLO_E2E_SCREENSHOTS) / name;
    fs::remove_all(shots);
  }
  void TearDown() override {
    std::error_code ec;
    if (!HasFailure()) fs::remove_all(dir, ec);
  }

  fs::path WriteScript(const std::string& text) {
    const fs::path path = dir / "run.txt";
    std::ofstream(path) << text;
    return path;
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
    if (windowed) command += "env -u SDL_VIDEODRIVER xvfb-run -a -s '-screen 0 1280x720x24' ";
    command += Quote(CUBIKLO_BINARY);
    for (const std::string& a : args) command += " " + Quote(a);
    const fs::path errFile = dir / "stderr.txt";
    command += " > " + Quote((dir / "stdout.txt").string()) + " 2> " + Quote(errFile.string());
    const int status = std::system(command.c_str());
    RunResult result;
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    result.err = ReadFile(errFile);
    return result;
  }

  std::vector<std::string> GameArgs(const fs::path& script) const {
    return {"--seed",       "7",        "--prefs-dir",   prefsDir.string(), "--screenshot-dir",
            shots.string(), "--script", script.string(), "--set",           "GameStats.DayDurationInSeconds=1"};
  }

  fs::path dir;
  fs::path prefsDir;
  fs::path shots;
};

// A whole number the dump holds under `key`, or nothing.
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

TEST_F(GameWindowTest, PlaysFromTheMenuIntoTheGameAndCountsDays) {
  const fs::path script = WriteScript(
      "# from the menu into a game, a few days, and out\n"
      "at 0.8 screenshot menu.png\n"
      "at 0.8 dump menu.json\n"
      "at 1 click Canvas/play\n"
      "at 2 screenshot game.png\n"
      "at 2 wait-days 3 within 60\n"
      "at 2 dump game.json\n"
      "at 2 screenshot game-later.png\n"
      "at 2 quit\n");
  const RunResult run = Run(GameArgs(script));
  ASSERT_EQ(run.exitCode, 0) << run.err;

  const std::string menu = ReadFile(shots / "menu.json");
  EXPECT_EQ(JsonString(menu, "scene"), "MainMenu") << menu;
  EXPECT_NE(menu.find("\"play\""), std::string::npos) << menu;
  EXPECT_FALSE(JsonInt(menu, "days")) << menu;

  const std::string game = ReadFile(shots / "game.json");
  EXPECT_EQ(JsonString(game, "scene"), "Game") << game;
  EXPECT_GE(JsonInt(game, "days").value_or(-1), 3) << game;
  EXPECT_TRUE(JsonInt(game, "money")) << game;
  EXPECT_TRUE(JsonInt(game, "officeSize")) << game;

  for (const char* png : {"menu.png", "game.png", "game-later.png"}) ExpectRealPicture(shots / png, 1280, 720);
  // Nothing was changed by the player, so nothing about the window was stored.
  EXPECT_EQ(ReadFile(prefsDir / "prefs.txt").find("window."), std::string::npos);
}

TEST_F(GameWindowTest, WindowKeysWorkAndAreRemembered) {
  const fs::path script = WriteScript(
      "at 0.5 click Canvas/howToPlay\n"
      "at 0.6 dump panel-open.json\n"
      "at 0.7 key Escape\n"
      "at 0.8 dump panel-closed.json\n"
      "at 0.9 key M\n"
      "at 1.0 key Ctrl+=\n"
      "at 1.1 key Ctrl+=\n"
      "at 1.2 key Ctrl+-\n"
      "at 1.3 key F11\n"
      "at 1.6 language 1\n"
      "at 1.8 screenshot fullscreen.png\n"
      "at 1.9 quit\n");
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
  const fs::path again = WriteScript("at 0.3 quit\n");
  EXPECT_EQ(Run({"--prefs-dir", prefsDir.string(), "--script", again.string(), "--windowed"}).exitCode, 0);
  EXPECT_NE(ReadFile(prefsDir / "prefs.txt").find("window.fullscreen=1\n"), std::string::npos);
}

// The unlock of work intensity asks for a rewarded video: the desktop host shows its
// placeholder over the paused game and, after a few real seconds, reports the video watched.
TEST_F(GameWindowTest, RewardedVideoPlaceholderUnlocksWorkIntensity) {
  const fs::path script = WriteScript(
      "at 1 click Canvas/play\n"
      "# enough money to grow to size 5, where the unlock buttons come on\n"
      "at 1.2 wait-days 4 within 60\n"
      "at 6 dump unlockable.json\n"
      "at 6 click Canvas/topButton\n"
      "# the instructions panel pauses the game shortly after it opens\n"
      "at 7.5 click Canvas/instructions/bg/playVideo\n"
      "at 8 screenshot advertisement.png\n"
      "at 12 dump unlocked.json\n"
      "at 12 screenshot unlocked.png\n"
      "at 12.1 quit\n");
  std::vector<std::string> args = GameArgs(script);
  args.insert(args.end(), {"--set", "GameStats.InitialMoney=100000"});
  const RunResult run = Run(args);
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_NE(ReadFile(shots / "unlockable.json").find("\"topButton\""), std::string::npos);
  EXPECT_NE(run.err.find("showVideo(\"VexaSDK\", \"SDKCallBack\", \"C\")"), std::string::npos) << run.err;
  EXPECT_NE(run.err.find("host: rewarded video (group C) watched; VexaSDK.SDKCallBack sent"), std::string::npos)
      << run.err;
  const std::string unlocked = ReadFile(shots / "unlocked.json");
  EXPECT_NE(unlocked.find("\"topGameobject\""), std::string::npos) << unlocked;
  EXPECT_EQ(unlocked.find("\"instructions\""), std::string::npos) << unlocked;
  EXPECT_EQ(JsonInt(unlocked, "timeScale"), 1) << unlocked;
  ExpectRealPicture(shots / "advertisement.png", 1280, 720);
}

TEST_F(GameWindowTest, ScriptFailuresAtRunTimeMakeTheExitNonZero) {
  const fs::path script = WriteScript(
      "at 0.3 click Canvas/nope\n"
      "at 0.3 click Canvas\n"
      "at 0.3 wait-days 1\n"
      "at 0.4 quit\n");
  const RunResult run = Run(GameArgs(script));
  EXPECT_EQ(run.exitCode, 1) << run.err;
  const std::string name = script.string();
  EXPECT_NE(run.err.find("script " + name + ":1: click: no object at Canvas/nope\n"), std::string::npos) << run.err;
  EXPECT_NE(run.err.find("script " + name + ":2: click: Canvas is not a button\n"), std::string::npos) << run.err;
  EXPECT_NE(run.err.find("script " + name + ":3: wait-days: no game is running\n"), std::string::npos) << run.err;
}

// Mistakes on the command line or in a script stop the game before its window opens, with
// one line and exit code 2, and leave the player's settings alone.
TEST_F(GameWindowTest, BadInputStopsBeforeTheWindowWithOneLine) {
  const fs::path badScript = WriteScript("at 0 screenshot menu.png\nat 1 jump\n");
  struct Case {
    std::vector<std::string> args;
    std::string line;
  };
  const std::vector<Case> cases = {
      {{"--script", badScript.string()},
       "script " + badScript.string() +
           ":2: unknown command 'jump' (click, key, screenshot, dump, language, wait-days, quit)\n"},
      {{"--width", "100"}, "cubiklo: --width: Value 100 not in range 320 to 16384\n"},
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
  const std::string help = ReadFile(dir / "stdout.txt");
  for (const char* flag : {"--seed", "--prefs-dir", "--tuning", "--set", "--width", "--height", "--fullscreen",
                           "--ui-scale", "--script", "--screenshot-dir", "--stats"}) {
    EXPECT_NE(help.find(flag), std::string::npos) << flag;
  }
}

TEST_F(GameWindowTest, StatsReportFrameTimesOfTheGameScene) {
  const fs::path script = WriteScript("at 0.5 click Canvas/play\nat 3.5 quit\n");
  const RunResult run = Run({"--seed", "3", "--prefs-dir", prefsDir.string(), "--script", script.string(), "--stats"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  std::smatch m;
  ASSERT_TRUE(
      std::regex_search(run.err, m, std::regex("stats: scene Game: ([0-9]+) frames .*frame interval avg ([0-9.]+) ms")))
      << run.err;
  // Three seconds of play: far more than a handful of frames, and none wildly slow on average.
  EXPECT_GE(std::stoi(m[1].str()), 60) << run.err;
  EXPECT_LT(std::stod(m[2].str()), 100.0) << run.err;
}

}  // namespace

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  if (!HaveXvfbRun()) {
    std::fprintf(stderr, "e2e: xvfb-run not found; skipping (scripts/install-deps installs it)\n");
    return kSkip;
  }
  return RUN_ALL_TESTS();
}
