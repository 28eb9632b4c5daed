// Inputs the fuzzers found (tests/fuzz). A refused tuning file or override must end in one
// TuningError line, also when a name it quotes holds a line break.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "game/tuning/Tuning.h"
#include "support/ShippedTuning.h"

namespace cubiklo {
namespace {

using testsupport::Replaced;
using testsupport::ShippedText;

// Returns the error text, or "accepted" when nothing was thrown. Overrides are parsed inside the
// try, so a refusal there counts like one from the loader. An exception of another type is not
// caught and fails the test.
std::string ErrorOf(const std::string& text, const std::vector<std::string>& overrideTexts = {}) {
  try {
    std::vector<TuningOverride> overrides;
    for (const std::string& o : overrideTexts) overrides.push_back(ParseOverride(o));
    (void)LoadTuningText(text, "tuning.toml", overrides);
  } catch (const TuningError& e) {
    return e.what();
  }
  return "accepted";
}

struct Case {
  const char* name;
  std::string text;
  std::vector<std::string> overrides;
  // The exact text expected; left empty where a test checks only the form of the message.
  std::string message;
};

// TOML escapes in quoted keys and strings put raw line breaks into the names a message quotes.
TEST(TuningFuzzRegressionTest, QuotedLineBreaksAreEscapedInTheMessage) {
  const std::string shipped = ShippedText();
  // In the file texts, "\\n" in C++ is a backslash and an n, which TOML turns into a real line
  // break; the message must show it as backslash and n again. The two override cases need no TOML
  // step, as their C++ strings already hold the raw character. The state name case adds a second
  // table in front of the real one, and its actions = 1 provokes a message that quotes the whole
  // key path.
  const Case cases[] = {
      {"unknown table", shipped + "\n[\"Odd\\nTable\"]\n", {}, "tuning.toml: [Odd\\nTable]: unknown table"},
      {"unknown key",
       Replaced(shipped, "InitialMoney = 150", "InitialMoney = 150\n\"Typo\\nKey\" = 1"),
       {},
       "tuning.toml: GameStats.Typo\\nKey: unknown key"},
      {"unknown start state",
       Replaced(shipped, "startState = \"start\"", "startState = \"st\\nart\""),
       {},
       "tuning.toml: StateGraph.startState: unknown state \"st\\nart\""},
      {"unknown action",
       Replaced(shipped, "[\"LeaveAction\"]", "[\"Leave\\rAction\"]"),
       {},
       "tuning.toml: StateGraph.states.leaving.actions: unknown action \"Leave\\rAction\""},
      {"state name in the key path",
       Replaced(shipped, "[StateGraph.states.leaving]",
                "[StateGraph.states.\"leav\\ning\"]\nactions = 1\n[StateGraph.states.leaving]"),
       {},
       "tuning.toml: StateGraph.states.leav\\ning.actions: expected a list of strings, got an integer"},
      {"other control characters",
       Replaced(shipped, "startState = \"start\"", "startState = \"a\\u001b\\u007fb\""),
       {},
       "tuning.toml: StateGraph.startState: unknown state \"a\\x1b\\x7fb\""},
      {"override table",
       shipped,
       {"Game\rStats.InitialMoney=1"},
       "--set Game\\rStats.InitialMoney: unknown table Game\\rStats"},
      {"override key",
       shipped,
       {"GameStats.Initial\nMoney=1"},
       "--set GameStats.Initial\\nMoney: unknown key Initial\\nMoney in tuning.toml"},
  };
  for (const Case& c : cases) {
    // Names the case in a failure, since all cases run inside one test.
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ErrorOf(c.text, c.overrides), c.message);
  }
}

TEST(TuningFuzzRegressionTest, MalformedOverrideIsOneLine) {
  try {
    (void)ParseOverride("GameStats\r\n=1");
    // Reached only if nothing was thrown.
    ADD_FAILURE() << "accepted";
  } catch (const TuningError& e) {
    // The name has no dot, so it cannot be split into table and key, and the whole text is quoted
    // with its line break escaped.
    EXPECT_STREQ(e.what(), "--set GameStats\\r\\n=1: expected Table.Key=VALUE");
  }
}

// toml++ 3.3 asserts in debug builds (tomlplusplus#301) or reaches __builtin_unreachable()
// (tomlplusplus#190, #295) on these; the loader must still end in one line naming the file.
TEST(TuningFuzzRegressionTest, TomlParserFaultInputsEndInOneLine) {
  const std::string shipped = ShippedText();
  // These break the syntax, some in a tiny text and others deep in the shipped one. The last
  // leaves the file intact and puts the bad character in an override, so both ways into the parser
  // are covered.
  const Case cases[] = {
      {"brace in a table header", "[}", {}, ""},
      {"brace in a list", "a=[1,}", {}, ""},
      {"three brackets", "[[[1]]]", {}, ""},
      {"full-width full stop after a number", Replaced(shipped, "InitialMoney = 150", "InitialMoney = 150。"), {}, ""},
      {"accented letter in a table header",
       Replaced(shipped, "[StateGraph.states.start]", "[StateGraph.states.stárt]"),
       {},
       ""},
      {"accented letter after a date", "a = 1979-05-27T07:32:00é\n", {}, ""},
      {"line-ending backslash before a section sign", "s = \"\"\"\\\n§\"\"\"\n", {}, ""},
      {"full-width full stop in an override", shipped, {"GameStats.InitialMoney=500。"}, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The parser's own wording is not pinned. Only three things are required: the input is
    // refused, the message holds no line break, and it opens with its source.
    const std::string message = ErrorOf(c.text, c.overrides);
    EXPECT_NE(message, "accepted");
    EXPECT_EQ(message.find_first_of("\r\n"), std::string::npos) << message;
    // Faults in the file open with its name, those in an override with "--set ".
    EXPECT_TRUE(message.starts_with("tuning.toml") || message.starts_with("--set ")) << message;
  }
}

}  // namespace
}  // namespace cubiklo
