/*
 * Checks how script text becomes a list of commands, or is refused with one exact message. Nearly
 * all tests hand a string and a made-up file name to Script::Parse with a fresh Script and error
 * string, then read commands() after success or compare the error after failure; the last test
 * goes through Script::Load and real paths instead. Three tables drive the parameterised tests for
 * accepted lines, window placement and refused lines. The plain tests below them cover what a
 * one-line table can't show: line counting, line ends, key modifiers, escapes in messages and
 * which of several faults is reported.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <string>

#include "desktop/script/Script.h"

namespace cubiklo::desktop {
namespace {

// One accepted line and the values its command must hold. Fields that a command doesn't use are
// listed as "" or 0 and are compared too, so a row also proves that parsing leaves them at those
// defaults.
struct GoodLine {
  const char* text;
  ScriptAction action;
  const char* argument;
  // Holds whichever whole number the action takes first: the language, the days to wait, the width
  // of a window or the row to click. The height of a window has no place here and is checked by
  // AWindowCarriesItsHeight.
  int number;
  // The pause for a wait line, but the time limit for wait-days. Other actions expect 0.
  double seconds;
};

class ScriptGoodLine : public ::testing::TestWithParam<GoodLine> {};

// Runs once per table row. The checks that must hold before commands()[0] may be read are ASSERTs,
// which leave the test at once; the rest are EXPECTs, so one run shows each field that differs.
TEST_P(ScriptGoodLine, ParsesIntoOneCommand) {
  const GoodLine& c = GetParam();
  Script script;
  std::string error;
  ASSERT_TRUE(Script::Parse(c.text, "t.txt", script, error)) << error;
  ASSERT_EQ(script.commands().size(), 1u);
  const ScriptCommand& command = script.commands()[0];
  // Lines are counted from 1, as in the error messages.
  EXPECT_EQ(command.line, 1);
  EXPECT_EQ(command.action, c.action);
  EXPECT_EQ(command.argument, c.argument);
  EXPECT_EQ(command.number, c.number);
  EXPECT_DOUBLE_EQ(command.seconds, c.seconds);
}

INSTANTIATE_TEST_SUITE_P(
    Lines, ScriptGoodLine,
    ::testing::Values(
        GoodLine{"wait 1.5", ScriptAction::Wait, "", 0, 1.5}, GoodLine{"wait 0", ScriptAction::Wait, "", 0, 0.0},
        GoodLine{"click \"PLAY\"", ScriptAction::ClickText, "PLAY", 0, 0},
        GoodLine{"click \"开始游戏\"", ScriptAction::ClickText, "开始游戏", 0, 0},
        // Labels are compared trimmed, so the script's blanks do not count either.
        GoodLine{"click \"  PLAY AGAIN \"  ", ScriptAction::ClickText, "PLAY AGAIN", 0, 0},
        // Inside quotes '#' is text, and \" a quote.
        GoodLine{"click \"#1 say \\\"hi\\\" \\\\o/\" # not this", ScriptAction::ClickText, "#1 say \"hi\" \\o/", 0, 0},
        GoodLine{"click @Canvas/play", ScriptAction::ClickPath, "Canvas/play", 0, 0},
        // Object names may hold blanks: the path is the rest of the line.
        GoodLine{"click @ Camera Pivot/Main Camera ", ScriptAction::ClickPath, "Camera Pivot/Main Camera", 0, 0},
        GoodLine{"  key   F11  ", ScriptAction::Key, "F11", 0, 0},
        GoodLine{"screenshot menu.png", ScriptAction::Screenshot, "menu.png", 0, 0},
        GoodLine{"dump state.json# right after the menu", ScriptAction::Dump, "state.json", 0, 0},
        GoodLine{"check-glyphs glyphs.json", ScriptAction::CheckGlyphs, "glyphs.json", 0, 0},
        GoodLine{"language 2", ScriptAction::Language, "", 2, 0},
        GoodLine{"wait-days 3", ScriptAction::WaitDays, "", 3, Script::kDefaultWaitTimeoutSeconds},
        GoodLine{"wait-days 1 within 7.5", ScriptAction::WaitDays, "", 1, 7.5},
        GoodLine{"window 1920 1080", ScriptAction::Window, "", 1920, 0},
        GoodLine{"window 320 240", ScriptAction::Window, "", 320, 0},
        GoodLine{"click-row 1 accept", ScriptAction::ClickRow, "accept", 1, 0},
        GoodLine{"click-row  12   decline # the last", ScriptAction::ClickRow, "decline", 12, 0},
        GoodLine{"move-window 100 80 900 560", ScriptAction::MoveWindow, "", 0, 0},
        GoodLine{"save", ScriptAction::Save, "", 0, 0}, GoodLine{"save # at once", ScriptAction::Save, "", 0, 0},
        GoodLine{"quit", ScriptAction::Quit, "", 0, 0}, GoodLine{"quit\r", ScriptAction::Quit, "", 0, 0}));

// A move-window line with its four numbers in the order they are written: X, Y, width, height.
// They have a table of their own because GoodLine has room for only one whole number.
struct WindowLine {
  const char* text;
  std::array<int, 4> place;
};

class ScriptWindowLine : public ::testing::TestWithParam<WindowLine> {};

// Compares the whole array at once, so swapped values fail as surely as wrong ones: 100 80 900 560
// must not come back as 900 560 100 80.
TEST_P(ScriptWindowLine, ReadsThePlaceAndSize) {
  Script script;
  std::string error;
  ASSERT_TRUE(Script::Parse(GetParam().text, "t.txt", script, error)) << error;
  ASSERT_EQ(script.commands().size(), 1u);
  EXPECT_EQ(script.commands()[0].action, ScriptAction::MoveWindow);
  EXPECT_EQ(script.commands()[0].place, GetParam().place);
}

// The last two rows sit on the limits, which count as valid: 320 x 240 is the least size, 16384 x
// 16384 the greatest, and 65536 and -65536 are the ends of the range for X and Y. The refused rows
// further down step one past some of these, such as 319 and 65537.
INSTANTIATE_TEST_SUITE_P(Lines, ScriptWindowLine,
                         ::testing::Values(WindowLine{"move-window 100 80 900 560", {100, 80, 900, 560}},
                                           // A display left of or above the first one has negative places.
                                           WindowLine{"move-window -1600 -20 1200 800", {-1600, -20, 1200, 800}},
                                           WindowLine{"  move-window 0 0 320 240 # the least", {0, 0, 320, 240}},
                                           WindowLine{"move-window 65536 -65536 16384 16384",
                                                      {65536, -65536, 16384, 16384}}));

// A refused line and its full message. The message is a std::string and not a const char*, because
// the move-window rows build theirs by adding a tail to kWindowNeeds.
struct BadLine {
  const char* text;
  std::string message;
};

const std::string kWindowNeeds =
    "script run.txt:1: move-window needs X Y WIDTH HEIGHT in screen points (whole numbers; X and Y from -65536 to "
    "65536, "
    "the size from 320 x 240 to 16384 x 16384)";

class ScriptBadLine : public ::testing::TestWithParam<BadLine> {};

// The whole message is compared, not a part of it, so any change of wording, range or command list
// in the parser has to be made in these tables as well.
TEST_P(ScriptBadLine, StopsWithOneExactMessage) {
  Script script;
  std::string error;
  EXPECT_FALSE(Script::Parse(GetParam().text, "run.txt", script, error));
  EXPECT_EQ(error, GetParam().message);
  // A failed parse must leave no commands behind for a caller to run by mistake.
  EXPECT_TRUE(script.commands().empty());
}

// Most rows probe one edge of a rule. For window, 319 is one below the least width, 239 one below
// the least height and 16385 one above the greatest width. The limit after within must be above 0,
// so 0 is refused there although "wait 0" is a good line. A file name needs more than its ending,
// so ".json" alone fails, and a slash in it is refused. A new command changes the list inside the
// unknown-command messages, which also appears in two tests below.
INSTANTIATE_TEST_SUITE_P(
    Lines, ScriptBadLine,
    ::testing::Values(
        BadLine{"jump",
                "script run.txt:1: unknown command 'jump' (wait, click, key, screenshot, dump, check-glyphs, "
                "language, wait-days, window, move-window, save, click-row, quit)"},
        // The timed form is gone: a time goes on a wait line of its own.
        BadLine{"at 1 quit",
                "script run.txt:1: unknown command 'at' (wait, click, key, screenshot, dump, "
                "check-glyphs, language, wait-days, window, move-window, save, click-row, quit)"},
        BadLine{"wait", "script run.txt:1: wait needs a time in seconds (a number from 0 to 86400)"},
        BadLine{"wait soon", "script run.txt:1: wait needs a time in seconds (a number from 0 to 86400), not 'soon'"},
        BadLine{"wait -1", "script run.txt:1: wait needs a time in seconds (a number from 0 to 86400), not '-1'"},
        BadLine{"wait inf", "script run.txt:1: wait needs a time in seconds (a number from 0 to 86400), not 'inf'"},
        BadLine{"wait 1 2", "script run.txt:1: wait needs a time in seconds (a number from 0 to 86400), not '1 2'"},
        // Finite but beyond a day: the run would hang on it.
        BadLine{"wait 1e300", "script run.txt:1: wait needs a time in seconds (a number from 0 to 86400), not '1e300'"},
        BadLine{"wait nan", "script run.txt:1: wait needs a time in seconds (a number from 0 to 86400), not 'nan'"},
        BadLine{"click", "script run.txt:1: click needs a \"LABEL\" or an @Path/To/Object"},
        BadLine{"click Canvas/play",
                "script run.txt:1: click needs a \"LABEL\" or an @Path/To/Object, not 'Canvas/play'"},
        BadLine{"click \"PLAY", "script run.txt:1: click label \"PLAY has no closing quote"},
        BadLine{"click \"PLAY\\\"", "script run.txt:1: click label \"PLAY\\\" has no closing quote"},
        BadLine{"click \"PLAY\" twice", "script run.txt:1: click takes one quoted label, not 'twice' after it"},
        BadLine{"click \"  \"", "script run.txt:1: click needs a label inside the quotes"},
        BadLine{"click @", "script run.txt:1: click @ needs a path from a scene root, like @Canvas/play"},
        BadLine{"click @ # a comment", "script run.txt:1: click @ needs a path from a scene root, like @Canvas/play"},
        BadLine{"key", "script run.txt:1: key needs a key name, like F11, Escape or Ctrl+="},
        BadLine{"key Hyper", "script run.txt:1: unknown key 'Hyper'"},
        BadLine{"key Ctrl+Nope", "script run.txt:1: unknown key 'Nope'"},
        BadLine{"screenshot", "script run.txt:1: screenshot needs a file name ending in .png"},
        BadLine{"screenshot menu.jpg", "script run.txt:1: screenshot needs a file name ending in .png, not 'menu.jpg'"},
        BadLine{"screenshot a b.png", "script run.txt:1: screenshot takes one file name"},
        BadLine{"screenshot ../menu.png", "script run.txt:1: screenshot name '../menu.png' must be a plain file name"},
        BadLine{"dump out/state.json", "script run.txt:1: dump name 'out/state.json' must be a plain file name"},
        BadLine{"dump .json", "script run.txt:1: dump needs a file name ending in .json, not '.json'"},
        BadLine{"check-glyphs", "script run.txt:1: check-glyphs needs a file name ending in .json"},
        BadLine{"language", "script run.txt:1: language needs 0 (CN), 1 (EN) or 2 (TW)"},
        BadLine{"language 3", "script run.txt:1: language needs 0 (CN), 1 (EN) or 2 (TW), not '3'"},
        BadLine{"wait-days", "script run.txt:1: wait-days needs a whole number of days from 1 to 100000"},
        BadLine{"wait-days 0", "script run.txt:1: wait-days needs a whole number of days from 1 to 100000, not '0'"},
        BadLine{"wait-days 2.5",
                "script run.txt:1: wait-days needs a whole number of days from 1 to 100000, not '2.5'"},
        BadLine{"wait-days 2 within",
                "script run.txt:1: after the days, wait-days takes only 'within SECONDS' (a time limit above 0 and up "
                "to 86400)"},
        BadLine{"wait-days 2 within 0",
                "script run.txt:1: after the days, wait-days takes only 'within SECONDS' (a time limit above 0 and up "
                "to 86400)"},
        BadLine{
            "wait-days 2 within 1e9",
            "script run.txt:1: after the days, wait-days takes only 'within SECONDS' (a time limit above 0 and up to "
            "86400)"},
        BadLine{"wait-days 2 for 9",
                "script run.txt:1: after the days, wait-days takes only 'within SECONDS' (a time limit above 0 and up "
                "to 86400)"},
        BadLine{"window", "script run.txt:1: window needs a width from 320 and a height from 240, each up to 16384"},
        BadLine{"window 800",
                "script run.txt:1: window needs a width from 320 and a height from 240, each up to 16384, "
                "not '800'"},
        BadLine{"window 800x600",
                "script run.txt:1: window needs a width from 320 and a height from 240, each up to "
                "16384, not '800x600'"},
        BadLine{"window 319 600",
                "script run.txt:1: window needs a width from 320 and a height from 240, each up to "
                "16384, not '319 600'"},
        BadLine{"window 800 239",
                "script run.txt:1: window needs a width from 320 and a height from 240, each up to "
                "16384, not '800 239'"},
        BadLine{"window 16385 600",
                "script run.txt:1: window needs a width from 320 and a height from 240, each up "
                "to 16384, not '16385 600'"},
        BadLine{"window 800 600 2",
                "script run.txt:1: window needs a width from 320 and a height from 240, each up "
                "to 16384, not '800 600 2'"},
        BadLine{"click-row",
                "script run.txt:1: click-row needs a row from 1 to 1000 and the name of a button in it, "
                "like click-row 1 accept"},
        BadLine{"click-row accept",
                "script run.txt:1: click-row needs a row from 1 to 1000 and the name of a button "
                "in it, like click-row 1 accept, not 'accept'"},
        BadLine{"click-row 0 accept",
                "script run.txt:1: click-row needs a row from 1 to 1000 and the name of a "
                "button in it, like click-row 1 accept, not '0 accept'"},
        BadLine{"click-row 2",
                "script run.txt:1: click-row needs a row from 1 to 1000 and the name of a button in "
                "it, like click-row 1 accept, not '2'"},
        BadLine{"click-row 1 accept now",
                "script run.txt:1: click-row needs a row from 1 to 1000 and the name of a "
                "button in it, like click-row 1 accept, not '1 accept now'"},
        BadLine{"move-window", kWindowNeeds}, BadLine{"move-window 1 2 900", kWindowNeeds + ", not '1 2 900'"},
        BadLine{"move-window 1 2 900 560 7", kWindowNeeds + ", not '1 2 900 560 7'"},
        BadLine{"move-window 1 2 319 560", kWindowNeeds + ", not '1 2 319 560'"},
        BadLine{"move-window 1 2 900 16385", kWindowNeeds + ", not '1 2 900 16385'"},
        BadLine{"move-window 65537 2 900 560", kWindowNeeds + ", not '65537 2 900 560'"},
        BadLine{"move-window 1.5 2 900 560", kWindowNeeds + ", not '1.5 2 900 560'"},
        BadLine{"save now", "script run.txt:1: save takes nothing after it"},
        BadLine{"quit now", "script run.txt:1: quit takes nothing after it"}));

// The table of good lines sees only the width of a window, in number. Two different sizes in one
// script show that each command keeps its own pair: 600 belongs to the first, 1920 and 1080 to the
// second.
TEST(Script, AWindowCarriesItsHeight) {
  Script script;
  std::string error;
  ASSERT_TRUE(Script::Parse("window 800 600\nwindow 1920 1080\n", "t.txt", script, error)) << error;
  ASSERT_EQ(script.commands().size(), 2u);
  EXPECT_EQ(script.commands()[0].height, 600);
  EXPECT_EQ(script.commands()[1].number, 1920);
  EXPECT_EQ(script.commands()[1].height, 1080);
}

// A key line is turned into an SDL key code and a set of modifier bits. Script text names no side,
// and the left-hand bits are expected: Ctrl gives KMOD_LCTRL, not KMOD_CTRL, which stands for both
// sides.
TEST(Script, KeysCarryTheirModifiers) {
  struct Case {
    const char* text;
    SDL_Keycode key;
    std::uint16_t modifiers;
  };
  // Modifiers add up: Ctrl+Shift+F11 must give both bits joined and F11 as the key. The lower-case
  // ctrl row shows that case doesn't matter for that name, and "=" and "-" are keys written as
  // themselves after the plus.
  const Case cases[] = {{"key Escape", SDLK_ESCAPE, 0},
                        {"key m", SDLK_m, 0},
                        {"key Ctrl+=", SDLK_EQUALS, KMOD_LCTRL},
                        {"key ctrl+-", SDLK_MINUS, KMOD_LCTRL},
                        {"key Alt+Return", SDLK_RETURN, KMOD_LALT},
                        {"key Ctrl+Shift+F11", SDLK_F11, KMOD_LCTRL | KMOD_LSHIFT}};
  for (const Case& c : cases) {
    Script script;
    std::string error;
    // Must stop the test on failure, since the next lines read commands()[0], which a refused
    // script doesn't have.
    ASSERT_TRUE(Script::Parse(c.text, "k.txt", script, error)) << c.text << ": " << error;
    EXPECT_EQ(script.commands()[0].key, c.key) << c.text;
    EXPECT_EQ(script.commands()[0].keyModifiers, c.modifiers) << c.text;
  }
}

TEST(Script, SkipsCommentsAndBlankLinesButCountsThem) {
  const char* text =
      "# a menu tour\n"
      "\n"
      "screenshot menu.png\n"
      "   # indented comment\n"
      "wait 1#no blank needed before a comment\n"
      "click \"PLAY\"\n"
      "quit";  // no final newline
  Script script;
  std::string error;
  ASSERT_TRUE(Script::Parse(text, "tour.txt", script, error)) << error;
  ASSERT_EQ(script.commands().size(), 4u);
  EXPECT_EQ(script.commands()[0].line, 3);
  EXPECT_EQ(script.commands()[1].line, 5);
  // The comment starts right after the digit in "wait 1#no blank...", so the number must be cut
  // off at the '#' before it is read.
  EXPECT_DOUBLE_EQ(script.commands()[1].seconds, 1.0);
  EXPECT_EQ(script.commands()[2].line, 6);
  EXPECT_EQ(script.commands()[3].line, 7);
  EXPECT_EQ(script.fileName(), "tour.txt");
}

// The same four lines are written with \n, \r\n and \r, and must parse alike.
TEST(Script, EveryKindOfLineEndEndsALine) {
  struct Case {
    const char* name;
    const char* text;
  };
  const Case cases[] = {{"unix", "wait 1\nclick @Canvas/play\n\nquit\n"},
                        {"windows", "wait 1\r\nclick @Canvas/play\r\n\r\nquit\r\n"},
                        {"old mac", "wait 1\rclick @Canvas/play\r\rquit\r"}};
  for (const Case& c : cases) {
    Script script;
    std::string error;
    ASSERT_TRUE(Script::Parse(c.text, "e.txt", script, error)) << c.name << ": " << error;
    ASSERT_EQ(script.commands().size(), 3u) << c.name;
    EXPECT_EQ(script.commands()[1].argument, "Canvas/play") << c.name;
    EXPECT_EQ(script.commands()[2].line, 4) << c.name;
  }
}

// An error is one line on a terminal, whatever the script's line held.
TEST(Script, ErrorsWriteControlCharactersAsEscapes) {
  struct Case {
    const char* text;
    const char* message;
  };
  // A tab is expected as \t and the other control bytes as \x with two upper-case hex digits: byte
  // 0x1b becomes \x1B and 0x01 becomes \x01. Printable text around them stays, as in '1\x1B[2J'.
  // When adding a row, mind that a C++ \x escape swallows all hex digits that follow it; these end
  // at l, [ or the closing quote.
  const Case cases[] = {
      {"key l\x1bl", "script c.txt:1: unknown key 'l\\x1Bl'"},
      {"language 1\t2", "script c.txt:1: language needs 0 (CN), 1 (EN) or 2 (TW), not '1\\t2'"},
      {"click \"a\" x\tz", "script c.txt:1: click takes one quoted label, not 'x\\tz' after it"},
      {"wait 1\x1b[2J", "script c.txt:1: wait needs a time in seconds (a number from 0 to 86400), not '1\\x1B[2J'"},
      {"click \"a\x7f", "script c.txt:1: click label \"a\\x7F has no closing quote"},
      {"jump\x01",
       "script c.txt:1: unknown command 'jump\\x01' (wait, click, key, screenshot, dump, check-glyphs, "
       "language, wait-days, window, move-window, save, click-row, quit)"},
  };
  for (const Case& c : cases) {
    Script script;
    std::string error;
    EXPECT_FALSE(Script::Parse(c.text, "c.txt", script, error)) << c.text;
    EXPECT_EQ(error, c.message);
  }
}

TEST(Script, TheFirstBadLineIsNamed) {
  struct Case {
    const char* text;
    const char* message;
  };
  const Case cases[] = {
      {"wait 1\n\nclick PLAY\nwait x\n", "script s.txt:3: click needs a \"LABEL\" or an @Path/To/Object, not 'PLAY'"},
      {"quit\n# done\ndump a.json\n", "script s.txt:3: nothing runs after quit (line 1)"},
  };
  for (const Case& c : cases) {
    Script script;
    std::string error;
    EXPECT_FALSE(Script::Parse(c.text, "s.txt", script, error));
    EXPECT_EQ(error, c.message);
  }
}

// A script with nothing to run is a success with an empty list, so a caller can't take an empty
// list as a sign of failure.
TEST(Script, EmptyScriptIsFine) {
  Script script;
  std::string error;
  EXPECT_TRUE(Script::Parse("# nothing yet\n\n", "e.txt", script, error));
  EXPECT_TRUE(script.commands().empty());
}

// A byte-order mark some editors put at the start is no part of the first command.
TEST(Script, AByteOrderMarkAtTheStartIsSkipped) {
  Script script;
  std::string error;
  // The mark is the three bytes EF BB BF. The literal works because w is no hex digit and so ends
  // the last escape; a command that starts with a letter from a to f, such as click, would need
  // the string split there.
  ASSERT_TRUE(Script::Parse("\xEF\xBB\xBFwait 1\nquit\n", "bom.txt", script, error)) << error;
  ASSERT_EQ(script.commands().size(), 2u);
  EXPECT_EQ(script.commands()[0].action, ScriptAction::Wait);
  // Anywhere else it is what it is: a character no command starts with.
  EXPECT_FALSE(Script::Parse("wait 1\n\xEF\xBB\xBFquit\n", "bom.txt", script, error));
  // The error string is used a second time, so an exact match also shows that Parse replaces what
  // it held. The three bytes come back unchanged: the escaping of control characters must not
  // touch bytes of UTF-8 text.
  EXPECT_EQ(error,
            "script bom.txt:2: unknown command '\xEF\xBB\xBFquit' (wait, click, key, screenshot, dump, "
            "check-glyphs, language, wait-days, window, move-window, save, click-row, quit)");
}

// Load adds its own failures before any line is parsed, so these messages name the path but no
// line. The paths and the system's wording for a missing file are those of a Unix-like platform.
TEST(Script, FilesThatAreNoScriptAreNamed) {
  // Taken from the system, since the place of the temporary folder differs between machines; it
  // serves only as a directory that is sure to exist.
  const std::string folder = std::filesystem::temp_directory_path().string();
  struct Case {
    std::string path;
    std::string error;
  };
  // /dev/zero never reaches an end, so the third case passes only if reading stops by itself once
  // the limit of 1 MiB is passed. A loader that read to the end of the file first would hang here.
  const Case cases[] = {
      {"/nonexistent/run.txt", "script /nonexistent/run.txt: cannot be read: No such file or directory"},
      {folder, "script " + folder + ": is a directory, not a file"},
      {"/dev/zero", "script /dev/zero: is larger than 1 MiB, more than such a file ever needs"},
  };
  for (const Case& c : cases) {
    Script script;
    std::string error;
    EXPECT_FALSE(Script::Load(c.path, script, error)) << c.path;
    EXPECT_EQ(error, c.error);
  }
}

}  // namespace
}  // namespace cubiklo::desktop
