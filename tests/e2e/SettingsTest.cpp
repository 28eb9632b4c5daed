// The pause menu's and the main menu's settings, end to end: what they look like in each
// language, that every change is kept for the next start, the keyboard's way through them,
// the UI scale held to what the window takes, and the notes of the sound and scale keys.

#include <map>
#include <regex>

#include "GameWindowFixture.h"
#include "engine/PlayerSettings.h"

namespace e2e {
namespace {

using cubiklo::languages;
using engine::PlayerSettings;

struct Box {
  double x, y, w, h;
};

// The rectangles of the shown panels of one root canvas, from a state dump.
std::map<std::string, Box> PanelsOf(const std::string& dump, const std::string& canvas) {
  std::map<std::string, Box> panels;
  const std::string head = "\"" + canvas + "\":{\"size\":";
  const std::size_t at = dump.find(head);
  if (at == std::string::npos) return panels;
  const std::size_t from = dump.find("\"panels\":{", at);
  const std::size_t to = dump.find('}', from);
  const std::string body = dump.substr(from, to - from);
  const std::regex entry("\"([^\"]+)\":\\[(-?[0-9.]+),(-?[0-9.]+),(-?[0-9.]+),(-?[0-9.]+)\\]");
  for (std::sregex_iterator it(body.begin(), body.end(), entry), end; it != end; ++it) {
    panels[(*it)[1].str()] = {std::stod((*it)[2].str()), std::stod((*it)[3].str()), std::stod((*it)[4].str()),
                              std::stod((*it)[5].str())};
  }
  return panels;
}

bool Overlap(const Box& a, const Box& b) {
  return a.x + 0.01 < b.x + b.w && b.x + 0.01 < a.x + a.w && a.y + 0.01 < b.y + b.h && b.y + 0.01 < a.y + a.h;
}

std::string Label(int language, const char* key) { return "\"" + languages::getText(language, key) + "\""; }

struct LanguageCase {
  int language;
  const char* name;
};

class SettingsInEachLanguage : public GameWindowTest, public ::testing::WithParamInterface<LanguageCase> {};

// Esc in a game brings up the pause menu with Settings on it; the settings open over it,
// every row reads in the player's language with no missing glyph, and Esc goes back the
// way it came.
TEST_P(SettingsInEachLanguage, OpenFromThePauseMenuAndReadInTheLanguage) {
  const int language = GetParam().language;
  StoreLanguage(language);
  const fs::path script = WriteScript(
      "click @Canvas/play\n"
      "wait 0.5\n"
      "key Escape\n"
      "wait 0.3\n"
      "screenshot pause-menu.png\n"
      "wait 0.1\n"
      "check-glyphs menu-glyphs.json\n"
      "click " +
      Label(language, "settings") +
      "\n"
      "wait 0.3\n"
      "dump settings.json\n"
      "screenshot settings.png\n"
      "wait 0.1\n"
      "check-glyphs settings-glyphs.json\n"
      "key Escape\n"
      "wait 0.1\n"
      "dump settings-closed.json\n"
      "key Escape\n"
      "wait 0.3\n"
      "dump resumed.json\n"
      "click @Canvas/pause\n"
      "quit\n");
  const RunResult run = Run(GameArgs(script));
  ASSERT_EQ(run.exitCode, 0) << run.err;

  const std::string open = ReadFile(shots / "settings.json");
  EXPECT_NE(open.find("\"settings\""), std::string::npos) << open;
  EXPECT_NE(open.find("\"pauseMenu\""), std::string::npos) << open;
  EXPECT_NE(open.find("\"timeScale\":0.0"), std::string::npos) << open;
  const std::string closed = ReadFile(shots / "settings-closed.json");
  EXPECT_EQ(closed.find("\"settings\""), std::string::npos) << closed;
  EXPECT_NE(closed.find("\"pauseMenu\""), std::string::npos) << closed;
  EXPECT_NE(ReadFile(shots / "resumed.json").find("\"timeScale\":1.0"), std::string::npos);

  struct Shown {
    const char* glyphs;
    std::vector<const char*> keys;
  };
  const Shown shown[] = {
      {"menu-glyphs.json", {"pauseTitle", "resume", "settings", "keys", "quitToMenu", "quitGame"}},
      {"settings-glyphs.json",
       {"settings", "setVolume", "setMusic", "setEffects", "setMute", "setFullscreen", "setScale", "setLanguage", "off",
        "languageFull", "back"}},
  };
  for (const Shown& s : shown) ExpectTextsShown(shots / s.glyphs, language, s.keys);
  ExpectRealPicture(shots / "pause-menu.png", 1280, 720);
  ExpectRealPicture(shots / "settings.png", 1280, 720);
}

INSTANTIATE_TEST_SUITE_P(Languages, SettingsInEachLanguage,
                         ::testing::Values(LanguageCase{languages::CN, "CN"}, LanguageCase{languages::EN, "EN"},
                                           LanguageCase{languages::TW, "TW"}),
                         [](const auto& info) { return std::string(info.param.name); });

// The main menu's settings worked with the keyboard alone (arrows move and change, Enter
// presses) on a window that takes 150 %; the next start comes up with every change, and its
// settings panel shows them.
TEST_F(GameWindowTest, SettingsChangedByKeyboardAreKeptForTheNextStart) {
  StoreLanguage(languages::EN);
  const fs::path script = WriteScript(
      "wait 0.3\n"
      "click \"Settings\"\n"
      "wait 0.2\n"
      "key Left\n"  // volume 90
      "key Down\n"
      "key Left\n"
      "key Left\n"
      "key Left\n"  // music 70
      "key Down\n"
      "key Left\n"
      "key Left\n"  // effects 80
      "key Down\n"
      "key Return\n"  // mute
      "key Down\n"
      "key Down\n"
      "key Right\n"
      "key Right\n"
      "key Right\n"  // scale 130
      "key Down\n"
      "key Return\n"  // the next language: traditional Chinese
      "wait 0.3\n"
      "dump changed.json\n"
      "screenshot changed.png\n"
      "wait 0.1\n"
      "key Down\n"
      "key Return\n"  // Back
      "wait 0.2\n"
      "dump closed.json\n"
      "quit\n");
  std::vector<std::string> args = GameArgs(script);
  args.insert(args.end(), {"--width", "1920", "--height", "1080"});
  RunResult run = Run(args);
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(ReadFile(shots / "closed.json").find("\"settings\""), std::string::npos);
  const std::string prefs = ReadFile(prefsDir / "prefs.txt");
  for (const std::string line : {"audio.volume=90", "audio.music=70", "audio.effects=80", "audio.muted=1",
                                 "ui.scale=130", "currentLanguage=2"}) {
    EXPECT_NE(prefs.find(line + "\n"), std::string::npos) << line << " in\n" << prefs;
  }
  const std::string changed = ReadFile(shots / "changed.json");
  EXPECT_EQ(JsonInt(changed, "applied"), 130) << changed;
  EXPECT_EQ(JsonInt(changed, "largest"), 150) << changed;

  const fs::path again = WriteScript(
      "wait 0.3\n"
      "click @Canvas/openSettings\n"
      "wait 0.3\n"
      "dump again.json\n"
      "screenshot again.png\n"
      "wait 0.1\n"
      "quit\n");
  args = GameArgs(again);
  args.insert(args.end(), {"--width", "1920", "--height", "1080"});
  run = Run(args);
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const std::string dump = ReadFile(shots / "again.json");
  EXPECT_EQ(JsonInt(dump, "language"), languages::TW) << dump;
  EXPECT_EQ(JsonInt(dump, "scale"), 130) << dump;
  EXPECT_EQ(JsonInt(dump, "applied"), 130) << dump;
  const int tw = languages::TW;
  const std::map<std::string, std::string> rows = {
      {"row0/value", "90 %"},
      {"row1/value", "70 %"},
      {"row2/value", "80 %"},
      {"row3/button/Text", languages::getText(tw, "on")},
      {"row4/button/Text", languages::getText(tw, "off")},
      {"row5/value", "130 %"},
      {"row6/button/Text", languages::getText(tw, "languageFull")},
  };
  for (const auto& [row, text] : rows) {
    EXPECT_EQ(JsonString(dump, "Canvas/settings/bg/" + row), text) << row;
  }
  ExpectRealPicture(shots / "again.png", 1920, 1080);
}

// A 720-pixel window takes less than the 200 % a bigger one was left at: the game applies
// the most it takes, keeps the stored choice, and no two of its panels overlap, the edge
// controls of a size-5 office and the candidate panel included. A larger scale key says
// that this is the most.
TEST_F(GameWindowTest, TheUiScaleIsCappedOnA720PixelWindow) {
  StoreLanguage(languages::EN);
  std::ofstream(prefsDir / "prefs.txt", std::ios::app) << "ui.scale=200\n";
  const fs::path script = WriteScript(
      "click @Canvas/play\n"
      "wait-days 2\n"
      "dump game.json\n"
      "screenshot game.png\n"
      "wait 0.1\n"
      "key Ctrl+=\n"
      "wait 0.1\n"
      "dump larger.json\n"
      "screenshot larger.png\n"
      "wait 0.1\n"
      "quit\n");
  std::vector<std::string> args = GameArgs(script);
  args.insert(args.end(), {"--set", "GameStats.OfficeInitialSize=5"});
  const RunResult run = Run(args);
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const std::string game = ReadFile(shots / "game.json");
  const std::optional<long long> largest = JsonInt(game, "largest");
  ASSERT_TRUE(largest) << game;
  EXPECT_GE(*largest, PlayerSettings::kMinUiScale);
  EXPECT_LT(*largest, PlayerSettings::kMaxUiScale);
  EXPECT_EQ(JsonInt(game, "applied"), largest);
  EXPECT_EQ(JsonInt(game, "scale"), 200);

  const std::map<std::string, Box> panels = PanelsOf(game, "Canvas");
  // What a size-5 office shows by the second day.
  for (const char* name : {"Canvas/money", "Canvas/days", "Canvas/pause", "Canvas/speed", "Canvas/topButton",
                           "Canvas/bottomButton", "Canvas/leftButton", "Canvas/cv"}) {
    EXPECT_TRUE(panels.contains(name)) << name << " in " << game;
  }
  for (auto a = panels.begin(); a != panels.end(); ++a) {
    for (auto b = std::next(a); b != panels.end(); ++b) {
      EXPECT_FALSE(Overlap(a->second, b->second)) << a->first << " overlaps " << b->first;
    }
  }
  const std::string larger = ReadFile(shots / "larger.json");
  EXPECT_EQ(JsonInt(larger, "applied"), largest);
  EXPECT_EQ(JsonString(larger, "Notes/noteArea/note/Text"),
            "UI scale " + std::to_string(*largest) + " % (largest for this window)");
  EXPECT_NE(ReadFile(prefsDir / "prefs.txt").find("ui.scale=200\n"), std::string::npos);
  ExpectRealPicture(shots / "game.png", 1280, 720);
}

// The cap is found again when the window changes size: a stored 150 % applies on a
// 1080-pixel window, gives way on a 720-pixel one and comes back when the window grows
// again, and it stays stored all along.
TEST_F(GameWindowTest, TheUiScaleFollowsTheWindowsSize) {
  StoreLanguage(languages::EN);
  std::ofstream(prefsDir / "prefs.txt", std::ios::app) << "ui.scale=150\n";
  const fs::path script = WriteScript(
      "click @Canvas/play\n"
      "wait 0.5\n"
      "dump big.json\n"
      "window 1280 720\n"
      "wait 0.5\n"
      "dump small.json\n"
      "screenshot small.png\n"
      "wait 0.1\n"
      "window 1920 1080\n"
      "wait 0.5\n"
      "dump again.json\n"
      "quit\n");
  std::vector<std::string> args = GameArgs(script);
  args.insert(args.end(), {"--width", "1920", "--height", "1080"});
  const RunResult run = Run(args);
  ASSERT_EQ(run.exitCode, 0) << run.err;
  struct Seen {
    const char* dump;
    int applied;
    int largest;
    const char* window;
  };
  const Seen seen[] = {{"big.json", 150, 150, "{\"width\":1920,\"height\":1080}"},
                       {"small.json", 100, 100, "{\"width\":1280,\"height\":720}"},
                       {"again.json", 150, 150, "{\"width\":1920,\"height\":1080}"}};
  for (const Seen& s : seen) {
    const std::string dump = ReadFile(shots / s.dump);
    EXPECT_EQ(JsonInt(dump, "scale"), 150) << s.dump;
    EXPECT_EQ(JsonInt(dump, "applied"), s.applied) << s.dump;
    EXPECT_EQ(JsonInt(dump, "largest"), s.largest) << s.dump;
    EXPECT_NE(dump.find(std::string("\"window\":") + s.window), std::string::npos) << s.dump << ": " << dump;
  }
  EXPECT_NE(ReadFile(prefsDir / "prefs.txt").find("ui.scale=150\n"), std::string::npos);
  ExpectRealPicture(shots / "small.png", 1280, 720);
}

// The volume and mute keys answer with a note in the player's language, over a paused
// game too, and the note goes after a moment.
TEST_F(GameWindowTest, TheSoundKeysSayWhatTheyDid) {
  StoreLanguage(languages::CN);
  const fs::path script = WriteScript(
      "click @Canvas/play\n"
      "wait 0.5\n"
      "key Escape\n"
      "key [\n"
      "key [\n"
      "wait 0.1\n"
      "dump softer.json\n"
      "screenshot softer.png\n"
      "wait 0.1\n"
      "key F8\n"
      "wait 0.1\n"
      "dump muted.json\n"
      "wait 2\n"
      "dump later.json\n"
      "quit\n");
  const RunResult run = Run(GameArgs(script));
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const auto note = [this](const char* dump) { return JsonString(ReadFile(shots / dump), "Notes/noteArea/note/Text"); };
  EXPECT_EQ(note("softer.json"), "音量 80 %");
  EXPECT_EQ(note("muted.json"), languages::getText(languages::CN, "noteMuted"));
  EXPECT_EQ(note("later.json"), std::nullopt);
  const std::string prefs = ReadFile(prefsDir / "prefs.txt");
  EXPECT_NE(prefs.find("audio.volume=80\n"), std::string::npos) << prefs;
  EXPECT_NE(prefs.find("audio.muted=1\n"), std::string::npos) << prefs;
  ExpectRealPicture(shots / "softer.png", 1280, 720);
}

}  // namespace
}  // namespace e2e
