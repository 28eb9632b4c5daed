/*
 * Feeds scripts to Script::Parse and checks the commands it makes or the exact error it gives. Two
 * tables drive parameterised tests, one of lines that parse and one of lines that are refused. The
 * plain tests after them cover key modifiers, wait limits, line numbers, rules that span several
 * lines, and loading from disk. Each case creates its own script and error string, so nothing
 * carries over from one to the next.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include "desktop/app/Script.h"

namespace cubiklo::desktop {
namespace {

// One accepted line and the command it must give. An action that takes no text leaves argument
// empty, and one that takes no number leaves number at 0.
struct GoodLine {
  const char* text;
  double at;
  ScriptAction action;
  const char* argument;
  int number;
};

class ScriptGoodLine : public ::testing::TestWithParam<GoodLine> {};

TEST_P(ScriptGoodLine, ParsesIntoOneCommand) {
  const GoodLine& c = GetParam();
  Script script;
  std::string error;
  ASSERT_TRUE(Script::Parse(c.text, "t.txt", script, error)) << error;
  // Asserted rather than expected, because the reads of commands()[0] below would run past the end
  // of an empty list.
  ASSERT_EQ(script.commands().size(), 1u);
  const ScriptCommand& command = script.commands()[0];
  EXPECT_EQ(command.line, 1);
  EXPECT_DOUBLE_EQ(command.at, c.at);
  EXPECT_EQ(command.action, c.action);
  EXPECT_EQ(command.argument, c.argument);
  EXPECT_EQ(command.number, c.number);
}

// The rows also fix how spacing is read: a run of blanks separates words like a single one, blanks
// at either end are dropped, a carriage return left by a Windows line end is ignored, and a '#'
// after a blank starts a comment.
INSTANTIATE_TEST_SUITE_P(
    Lines, ScriptGoodLine,
    ::testing::Values(GoodLine{"at 1.5 click Canvas/play", 1.5, ScriptAction::Click, "Canvas/play", 0},
                      // Object names may hold spaces: the path is the rest of the line.
                      GoodLine{"at 0 click Camera Pivot/Main Camera", 0, ScriptAction::Click,
                               "Camera Pivot/Main Camera", 0},
                      GoodLine{"  at   2   key   F11  ", 2, ScriptAction::Key, "F11", 0},
                      GoodLine{"at 3 screenshot menu.png", 3, ScriptAction::Screenshot, "menu.png", 0},
                      GoodLine{"at 3 dump state.json # after the menu", 3, ScriptAction::Dump, "state.json", 0},
                      GoodLine{"at 4 language 2", 4, ScriptAction::Language, "", 2},
                      GoodLine{"at 5 wait-days 3", 5, ScriptAction::WaitDays, "", 3},
                      GoodLine{"at 6 quit", 6, ScriptAction::Quit, "", 0},
                      GoodLine{"at 6 quit\r", 6, ScriptAction::Quit, "", 0},
                      // A '#' inside a word is no comment.
                      GoodLine{"at 1 click Canvas/list#2", 1, ScriptAction::Click, "Canvas/list#2", 0}));

struct BadLine {
  const char* text;
  const char* message;
};

class ScriptBadLine : public ::testing::TestWithParam<BadLine> {};

TEST_P(ScriptBadLine, StopsWithOneExactMessage) {
  Script script;
  std::string error;
  EXPECT_FALSE(Script::Parse(GetParam().text, "run.txt", script, error));
  // The whole text is compared, so the file name, the line number and the wording are all part of
  // what Parse promises.
  EXPECT_EQ(error, GetParam().message);
  EXPECT_TRUE(script.commands().empty());
}

INSTANTIATE_TEST_SUITE_P(
    Lines, ScriptBadLine,
    ::testing::Values(
        BadLine{"click Canvas/play", "script run.txt:1: expected 'at SECONDS COMMAND ...'"},
        BadLine{"at", "script run.txt:1: expected a time in seconds after 'at'"},
        BadLine{"at soon quit", "script run.txt:1: 'soon' is not a time in seconds (a number, 0 or more)"},
        BadLine{"at -1 quit", "script run.txt:1: '-1' is not a time in seconds (a number, 0 or more)"},
        BadLine{"at inf quit", "script run.txt:1: 'inf' is not a time in seconds (a number, 0 or more)"},
        BadLine{"at 1", "script run.txt:1: expected a command after the time"},
        BadLine{"at 1 jump",
                "script run.txt:1: unknown command 'jump' (click, key, screenshot, dump, language, wait-days, quit)"},
        BadLine{"at 1 click", "script run.txt:1: click needs a control path, like Canvas/play"},
        BadLine{"at 1 key", "script run.txt:1: key needs a key name, like F11, Escape or Ctrl+="},
        BadLine{"at 1 key Hyper", "script run.txt:1: unknown key 'Hyper'"},
        BadLine{"at 1 key Ctrl+Nope", "script run.txt:1: unknown key 'Nope'"},
        BadLine{"at 1 screenshot", "script run.txt:1: screenshot needs a file name ending in .png"},
        BadLine{"at 1 screenshot menu.jpg",
                "script run.txt:1: screenshot needs a file name ending in .png, not 'menu.jpg'"},
        BadLine{"at 1 screenshot a b.png", "script run.txt:1: screenshot takes one file name"},
        BadLine{"at 1 screenshot ../menu.png",
                "script run.txt:1: screenshot name '../menu.png' must be a plain file name"},
        BadLine{"at 1 dump out/state.json", "script run.txt:1: dump name 'out/state.json' must be a plain file name"},
        BadLine{"at 1 dump .json", "script run.txt:1: dump needs a file name ending in .json, not '.json'"},
        BadLine{"at 1 language", "script run.txt:1: language needs 0 (CN), 1 (EN) or 2 (TW)"},
        BadLine{"at 1 language 3", "script run.txt:1: language needs 0 (CN), 1 (EN) or 2 (TW), not '3'"},
        BadLine{"at 1 wait-days", "script run.txt:1: wait-days needs a whole number of days from 1 to 100000"},
        BadLine{"at 1 wait-days 0",
                "script run.txt:1: wait-days needs a whole number of days from 1 to 100000, not '0'"},
        BadLine{"at 1 wait-days 2.5",
                "script run.txt:1: wait-days needs a whole number of days from 1 to 100000, not '2.5'"},
        BadLine{"at 1 wait-days 2 within",
                "script run.txt:1: after the days, wait-days takes only 'within SECONDS' (a real-time limit above 0)"},
        BadLine{"at 1 wait-days 2 within 0",
                "script run.txt:1: after the days, wait-days takes only 'within SECONDS' (a real-time limit above 0)"},
        BadLine{"at 1 wait-days 2 for 9",
                "script run.txt:1: after the days, wait-days takes only 'within SECONDS' (a real-time limit above 0)"},
        BadLine{"at 1 quit now", "script run.txt:1: quit takes nothing after it"}));

TEST(Script, KeysCarryTheirModifiers) {
  struct Case {
    const char* text;
    SDL_Keycode key;
    std::uint16_t modifiers;
  };
  // Modifier names match in either letter case, as ctrl shows, and give the left-hand key's bit
  // alone. KMOD_CTRL covers both sides, so it would not compare equal here. Several modifiers are
  // combined with OR: Ctrl+Shift+F11 gives 0x0040 | 0x0001 = 0x0041.
  const Case cases[] = {{"at 0 key Escape", SDLK_ESCAPE, 0},
                        {"at 0 key m", SDLK_m, 0},
                        {"at 0 key Ctrl+=", SDLK_EQUALS, KMOD_LCTRL},
                        {"at 0 key ctrl+-", SDLK_MINUS, KMOD_LCTRL},
                        {"at 0 key Alt+Return", SDLK_RETURN, KMOD_LALT},
                        {"at 0 key Ctrl+Shift+F11", SDLK_F11, KMOD_LCTRL | KMOD_LSHIFT}};
  for (const Case& c : cases) {
    Script script;
    std::string error;
    ASSERT_TRUE(Script::Parse(c.text, "k.txt", script, error)) << c.text << ": " << error;
    EXPECT_EQ(script.commands()[0].key, c.key) << c.text;
    EXPECT_EQ(script.commands()[0].keyModifiers, c.modifiers) << c.text;
  }
}

TEST(Script, WaitDaysHasARealTimeLimit) {
  Script script;
  std::string error;
  ASSERT_TRUE(Script::Parse("at 0 wait-days 2\nat 0 wait-days 1 within 7.5\n", "w.txt", script, error)) << error;
  // A wait without 'within' takes the default limit. The 7.5 on the next line shows that fractions
  // are accepted and that a limit belongs to its own command.
  EXPECT_DOUBLE_EQ(script.commands()[0].timeoutSeconds, Script::kDefaultWaitTimeoutSeconds);
  EXPECT_DOUBLE_EQ(script.commands()[1].timeoutSeconds, 7.5);
}

TEST(Script, SkipsCommentsAndBlankLinesButCountsThem) {
  const char* text =
      "# a menu tour\n"
      "\n"
      "at 0.5 screenshot menu.png\n"
      "   # indented comment\n"
      "at 1 click Canvas/play\n"
      "at 1 quit";  // no final newline
  Script script;
  std::string error;
  ASSERT_TRUE(Script::Parse(text, "tour.txt", script, error)) << error;
  ASSERT_EQ(script.commands().size(), 3u);
  EXPECT_EQ(script.commands()[0].line, 3);
  EXPECT_EQ(script.commands()[1].line, 5);
  EXPECT_EQ(script.commands()[2].line, 6);
  EXPECT_EQ(script.fileName(), "tour.txt");
}

TEST(Script, LineOrderRulesNameTheLine) {
  struct Case {
    const char* text;
    const char* message;
  };
  const Case cases[] = {
      {"at 2 dump a.json\n\nat 1 quit\n", "script s.txt:3: time 1 comes before the previous command's"},
      {"at 1 quit\n# done\nat 2 dump a.json\n", "script s.txt:3: nothing runs after quit (line 1)"},
  };
  for (const Case& c : cases) {
    Script script;
    std::string error;
    EXPECT_FALSE(Script::Parse(c.text, "s.txt", script, error));
    EXPECT_EQ(error, c.message);
  }
}

TEST(Script, EmptyScriptIsFine) {
  Script script;
  std::string error;
  // Success does not promise a command: a script of comments and blank lines parses to an empty
  // list.
  EXPECT_TRUE(Script::Parse("# nothing yet\n\n", "e.txt", script, error));
  EXPECT_TRUE(script.commands().empty());
}

TEST(Script, UnreadableFileIsAnError) {
  Script script;
  std::string error;
  // The message carries the path but no line number, since the failure concerns the file as a
  // whole.
  EXPECT_FALSE(Script::Load("/nonexistent/run.txt", script, error));
  EXPECT_EQ(error, "script /nonexistent/run.txt: cannot be read");
}

}  // namespace
}  // namespace cubiklo::desktop
