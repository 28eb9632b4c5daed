// The end-to-end tests' common ground: the real cubiklo binary in a window on a virtual X
// server, driven by scripts, one private folder per test. What a script saw is checked through
// its state dumps, glyph reports and screenshots; the screenshots of the last run are kept for
// people to look at.

#pragma once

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
#include "support/ScratchDisk.h"

#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wunused-parameter"
#pragma GCC diagnostic ignored "-Wunused-function"
#endif
#include <stb_image.h>
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

namespace e2e {

namespace fs = std::filesystem;
using cubiklo::languages;

// CTest reads this exit code as "skipped".
inline constexpr int kSkip = 77;

inline std::string Quote(const std::string& s) {
  std::string out = "'";
  for (const char c : s) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return out + "'";
}

inline std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream buffer;
  buffer << in.rdbuf();
  return buffer.str();
}

inline bool HaveXvfbRun() { return std::system("command -v xvfb-run > /dev/null 2>&1") == 0; }

inline bool HaveDisplay() {
  const char* display = std::getenv("DISPLAY");
  return display != nullptr && *display != '\0';
}

// A virtual X server of a known size whenever there is one, so that runs side by side do
// not share a screen and no window pops up on the developer's; else the display there is.
inline const bool kUseXvfb = HaveXvfbRun();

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

  // Runs the game with the words given; `windowed` puts it on a virtual X server. `wrap`,
  // when given, is a shell command run in the game's place with GAME standing for the game
  // and its words (so it can signal the game, or run it on a disk of its own).
  RunResult Run(const std::vector<std::string>& args, bool windowed = true, const std::string& wrap = {}) {
    // Under the sanitizers the game's exit code counts its leaks too; those of the system's
    // GL, font and window libraries are suppressed by library, as everywhere.
    std::string command = "cd " + Quote(dir.string()) +
                          " && ASAN_OPTIONS=\"${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=1\" LSAN_OPTIONS=" +
                          Quote("suppressions=" + std::string(CUBIKLO_LSAN_SUPPRESSIONS) + ":print_suppressions=0") +
                          " SDL_AUDIODRIVER=dummy timeout -k 5 240 ";
    // A test environment may have picked the dummy video driver, which has no OpenGL.
    if (windowed) command += "env -u SDL_VIDEODRIVER ";
    // The player of these tests reads simplified Chinese unless a test says otherwise: a
    // first start follows the system's locale.
    command += "env -u LANGUAGE -u LC_ALL -u LC_MESSAGES LANG=zh_CN.UTF-8 ";
    if (windowed && kUseXvfb) command += "xvfb-run -a -s '-screen 0 " + screen + "' ";
    std::string game = Quote(CUBIKLO_BINARY);
    for (const std::string& a : args) game += " " + Quote(a);
    if (wrap.empty()) {
      command += game;
    } else {
      std::string shell = wrap;
      shell.replace(shell.find("GAME"), 4, game);
      command += "sh -c " + Quote(shell);
    }
    const fs::path errFile = dir / "stderr.txt";
    command += " > " + Quote((dir / "stdout.txt").string()) + " 2> " + Quote(errFile.string());
    const int status = std::system(command.c_str());
    RunResult result;
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    result.err = ReadFile(errFile);
    result.out = ReadFile(dir / "stdout.txt");
    return result;
  }

  // A seeded game with one-second days, stepped 1/60 s a frame so that waits are frame counts,
  // in a window as large as the virtual screen (a first start would take less of it; a later
  // --width or --height wins).
  std::vector<std::string> GameArgs(const fs::path& script) const {
    return {"--width",
            "1280",
            "--height",
            "720",
            "--seed",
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
  // The virtual X server's screen, as xvfb-run's -screen takes it: room for the largest window
  // a test asks for.
  std::string screen = "1280x720x24";
};

// A whole number the dump holds under `key`, or nothing (also for null).
inline std::optional<long long> JsonInt(const std::string& json, const std::string& key) {
  std::smatch m;
  if (!std::regex_search(json, m, std::regex("\"" + key + "\":(-?[0-9]+)"))) return std::nullopt;
  return std::stoll(m[1].str());
}

inline std::optional<std::string> JsonString(const std::string& json, const std::string& key) {
  std::smatch m;
  if (!std::regex_search(json, m, std::regex("\"" + key + "\":\"([^\"]*)\""))) return std::nullopt;
  return m[1].str();
}

inline bool JsonNull(const std::string& json, const std::string& key) {
  return json.find("\"" + key + "\":null") != std::string::npos;
}

// A script's glyph report (check-glyphs) of a screen that reads in `language`: no glyph is
// missing and the text of every one of `keys` is shown.
inline void ExpectTextsShown(const fs::path& report, int language, const std::vector<const char*>& keys) {
  const std::string glyphs = ReadFile(report);
  EXPECT_EQ(JsonInt(glyphs, "missing"), 0) << report << ": " << glyphs;
  for (const char* key : keys) {
    const std::string text = languages::getText(language, key);
    EXPECT_NE(glyphs.find("\"text\":\"" + text + "\""), std::string::npos) << report << " " << key << " " << text;
  }
}

// A picture of the game has many colours; a blank or cleared window has one or two.
inline void ExpectRealPicture(const fs::path& png, int width, int height) {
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

}  // namespace e2e
