/*
 * Checks which tuning values are accepted and how the others are refused. The shipped text serves
 * as a good base: a test changes one line or adds one override, loads the result and compares the
 * whole TuningError message, so a change of wording in the loader shows up here. Faults of the
 * file are reported under its name and faults of an override under --set, both with the key and
 * the reason. The keys and tables used must exist in the shipped file, or a case no longer tests
 * what it is meant to.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "game/tuning/Tuning.h"
#include "support/ShippedTuning.h"

namespace cubiklo {
namespace {

using testsupport::ShippedText;
// Replaces the first line starting with `key =` by `replacement` (or removes it if empty).
std::string WithLine(std::string text, const std::string& key, const std::string& replacement) {
  // The leading line break ties the match to the start of a line, so a key on the very first line
  // is not found. The " =" ends the key, so event1 does not match event10.
  const std::size_t at = text.find("\n" + key + " =");
  // The text comes back unchanged, so a case whose key is gone from the shipped file fails as
  // "accepted".
  if (at == std::string::npos) return text;
  const std::size_t end = text.find('\n', at + 1);
  // Replaces the line but not its line break. In "a\nkey = 1\nb", at is 1 and end is 9, so 7
  // characters from position 2 go. An empty replacement leaves a blank line. On a last line
  // without a line break, end is npos and replace stops at the end of the text.
  text.replace(at + 1, end - at - 1, replacement);
  return text;
}

TEST(TuningTest, ShippedFileLoads) {
  // Goes through the default path rather than ShippedText, so reading the file is covered too.
  const Tuning t = LoadTuningFile(DefaultTuningPath());
  EXPECT_GT(t.gameStats.DayDurationInSeconds, 0);
  EXPECT_GE(t.gameStats.OfficeInitialSize, 1);
}

TEST(TuningTest, BadValuesStopWithOneLineNamingFileKeyAndReason) {
  // key picks the line to replace, line is what takes its place and message is the full error
  // expected.
  struct Case {
    const char* key;
    const char* line;
    const char* message;
  };
  // An empty line removes the key, which must be reported as missing. A replacement may hold a
  // line break to add a further key, as with Typo and event10. Numbers are neither rounded nor
  // wrapped: 2.5 is no integer, and 9999999999 is refused because it exceeds 2147483647.
  const Case cases[] = {
      {"DayDurationInSeconds", "", "tuning.toml: GameStats.DayDurationInSeconds: missing"},
      {"DayDurationInSeconds", "DayDurationInSeconds = 0",
       "tuning.toml: GameStats.DayDurationInSeconds: must be between 1 and 86400 (got 0)"},
      {"DayDurationInSeconds", "DayDurationInSeconds = \"ten\"",
       "tuning.toml: GameStats.DayDurationInSeconds: expected an integer, got a string"},
      {"DayDurationInSeconds", "DayDurationInSeconds = 2.5",
       "tuning.toml: GameStats.DayDurationInSeconds: expected an integer, got a number"},
      {"MaxDaysWithNegativeMoney", "MaxDaysWithNegativeMoney = -1",
       "tuning.toml: GameStats.MaxDaysWithNegativeMoney: must be between 0 and 2147483647 (got -1)"},
      {"OfficeInitialSize", "OfficeInitialSize = 0",
       "tuning.toml: GameStats.OfficeInitialSize: must be between 1 and 60 (got 0)"},
      {"InitialMoney", "InitialMoney = 9999999999",
       "tuning.toml: GameStats.InitialMoney: must be between -2147483648 and 2147483647 (got 9999999999)"},
      {"InitialMoney", "InitialMoney = 5\nTypo = 1", "tuning.toml: GameStats.Typo: unknown key"},
      {"event4", "", "tuning.toml: QuarterlyEvents.event4: missing"},
      {"event4", "event4 = -200", "tuning.toml: QuarterlyEvents.event4: expected a table, got an integer"},
      {"event6", "event6 = { moneyOnClose = 200 }", "tuning.toml: QuarterlyEvents.event6.marker: missing"},
      {"event1", "event1 = { marker = true }",
       "tuning.toml: QuarterlyEvents.event1.marker: expected a string, got a boolean"},
      {"event1", "event1 = { marker = \"sideways\" }",
       "tuning.toml: QuarterlyEvents.event1.marker: must be \"up\" or \"down\" (got \"sideways\")"},
      {"event3", "event3 = { marker = \"up\", earningsPerTick = 1.5 }",
       "tuning.toml: QuarterlyEvents.event3.earningsPerTick: expected an integer, got a number"},
      {"event8", "event8 = { marker = \"up\", payRaiseProbability = 1.5 }",
       "tuning.toml: QuarterlyEvents.event8.payRaiseProbability: must be between 0 and 1 (got 1.5)"},
      {"event5", "event5 = { marker = \"down\", refusalPenalty = \"harsh\" }",
       "tuning.toml: QuarterlyEvents.event5.refusalPenalty: expected a number, got a string"},
      {"event5", "event5 = { marker = \"down\", refusalPenalty = -0.1 }",
       "tuning.toml: QuarterlyEvents.event5.refusalPenalty: must be between 0 and 1 (got -0.1)"},
      {"event7", "event7 = { marker = \"up\", hiringCostFactor = -0.5 }",
       "tuning.toml: QuarterlyEvents.event7.hiringCostFactor: must be between 0 and 1e+06 (got -0.5)"},
      {"event6", "event6 = { marker = \"up\", moneyOnClose = 9999999999 }",
       "tuning.toml: QuarterlyEvents.event6.moneyOnClose: must be between -2147483648 and 2147483647 (got "
       "9999999999)"},
      {"event9", "event9 = { marker = \"down\", earningsPerTik = -1 }",
       "tuning.toml: QuarterlyEvents.event9.earningsPerTik: unknown key"},
      {"event9", "event9 = { marker = \"down\" }\nevent10 = { marker = \"up\" }",
       "tuning.toml: QuarterlyEvents.event10: unknown key"},
  };
  for (const Case& c : cases) {
    // Each case starts from the shipped text again, so changes do not add up.
    const std::string text = WithLine(ShippedText(), c.key, c.line);
    try {
      (void)LoadTuningText(text, "tuning.toml");
      ADD_FAILURE() << "accepted: " << c.line;
    } catch (const TuningError& e) {
      EXPECT_EQ(std::string(e.what()), c.message);
      EXPECT_EQ(std::string(e.what()).find('\n'), std::string::npos);
    }
  }
}

TEST(TuningTest, BrokenSyntaxAndUnknownTablesAreErrors) {
  // The three texts fail in different ways: an unclosed header is bad syntax, [Nope] is a table
  // the loader does not know, and empty text is valid TOML but lacks the required keys.
  for (const std::string& text : {std::string("[GameStats\n"), ShippedText() + "\n[Nope]\nx = 1\n", std::string("")}) {
    EXPECT_THROW((void)LoadTuningText(text, "tuning.toml"), TuningError) << text;
  }
}

TEST(TuningTest, OverridesReplaceValuesAndRejectUnknownNames) {
  // Negative money is within the allowed range, so this override must load.
  const Tuning t = LoadTuningText(ShippedText(), "tuning.toml", {ParseOverride("GameStats.InitialMoney=-42")});
  EXPECT_EQ(t.gameStats.InitialMoney, -42);
  // An event is replaced whole: the effects its new entry leaves out are gone.
  const Tuning events = LoadTuningText(ShippedText(), "tuning.toml",
                                       {ParseOverride("QuarterlyEvents.event6={marker=\"down\",refusalPenalty=0.25}")});
  const QuarterlyEvent& sixth = events.quarterlyEvents.For(6);
  // The marker "down" becomes goodNews == false.
  EXPECT_FALSE(sixth.goodNews);
  EXPECT_EQ(sixth.moneyOnClose, 0);
  // 0.25 has an exact binary form, so comparing floats with == holds here.
  EXPECT_EQ(sixth.refusalPenalty, 0.25f);
  EXPECT_EQ(events.quarterlyEvents.For(4).moneyOnClose, t.quarterlyEvents.For(4).moneyOnClose) << "the others stay";

  struct Case {
    const char* text;
    const char* message;
  };
  // The pay raise cases break a rule between two keys, and the message blames the one that was
  // overridden: MaxPayRaise when it is set to 0, MinPayRaise when it is set to 1000. The text
  // after "=" must be a single TOML value on one line, so neither "1 InitialMoney = 3" nor a
  // second line can bring in another key.
  const Case cases[] = {
      {"GameStats.Nope=1", "--set GameStats.Nope: unknown key Nope in tuning.toml"},
      {"Nope.x=1", "--set Nope.x: unknown table Nope"},
      {"GameStats.InitialMoney=[1,", "--set GameStats.InitialMoney: not a TOML value: [1,"},
      // A value the file's rules refuse is the override's fault, not the file's.
      {"GameStats.InitialMoney=\"a\"", "--set GameStats.InitialMoney: expected an integer, got a string"},
      {"GameStats.DayDurationInSeconds=0", "--set GameStats.DayDurationInSeconds: must be between 1 and 86400 (got 0)"},
      {"EmployeeStats.MaxPayRaise=0", "--set EmployeeStats.MaxPayRaise: must not be less than MinPayRaise"},
      {"EmployeeStats.MinPayRaise=1000", "--set EmployeeStats.MinPayRaise: must not be greater than MaxPayRaise"},
      // A NUL in a string neither cuts the message short nor reaches the terminal raw.
      {"StateGraph.startState=\"st\\u0000art\"", "--set StateGraph.startState: unknown state \"st\\x00art\""},
      {"StateGraph.startState=\"\\u001b[2J\"", "--set StateGraph.startState: unknown state \"\\x1b[2J\""},
      {"GameStats.InitialMoney=1 InitialMoney = 3",
       "--set GameStats.InitialMoney: not a TOML value: 1 InitialMoney = 3"},
      {"GameStatsInitialMoney=1", "--set GameStatsInitialMoney=1: expected Table.Key=VALUE"},
      {"GameStats.InitialMoney", "--set GameStats.InitialMoney: expected Table.Key=VALUE"},
      {"GameStats.DayDurationInSeconds=1\nInitialMoney = 3",
       "--set GameStats.DayDurationInSeconds: the value must be on one line"},
  };
  for (const Case& c : cases) {
    // Covers both ParseOverride and the load, since an override can be refused for its form or
    // only once it is applied to the file.
    try {
      (void)LoadTuningText(ShippedText(), "tuning.toml", {ParseOverride(c.text)});
      ADD_FAILURE() << "accepted: " << c.text;
    } catch (const TuningError& e) {
      // what() is a C string and would end at a raw NUL, so matching the full text also proves
      // that the NUL was escaped.
      EXPECT_EQ(std::string(e.what()), c.message);
    }
  }
}

// What is not a tuning file is refused before any of it is read, with what it is.
TEST(TuningTest, FilesThatAreNoTuningFileAreNamed) {
  // A folder that exists on the machine, so the refusal is about its kind and not about a missing
  // path.
  const std::string folder = std::filesystem::temp_directory_path().string();
  struct Case {
    std::string path;
    std::string message;
  };
  // /dev/zero never comes to an end, so without a size limit the load would not return. The other
  // two are a path that does not exist and a directory. The messages hold the path as given, not
  // only the file name.
  const Case cases[] = {
      {"/nonexistent/tuning.toml", "/nonexistent/tuning.toml: cannot be read: No such file or directory"},
      {folder, folder + ": is a directory, not a file"},
      {"/dev/zero", "/dev/zero: is larger than 1 MiB, more than such a file ever needs"},
  };
  for (const Case& c : cases) {
    try {
      (void)LoadTuningFile(c.path);
      ADD_FAILURE() << "accepted: " << c.path;
    } catch (const TuningError& e) {
      EXPECT_EQ(std::string(e.what()), c.message);
    }
  }
}

}  // namespace
}  // namespace cubiklo
