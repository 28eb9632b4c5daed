// Inputs fuzz_script found: a script error must stay on one line, also when the line it
// quotes holds a carriage return (a file saved with old Mac line ends is one long line).
// Belongs in tests/desktop/app/ once the parser escapes what it quotes; it fails until then.
#include <gtest/gtest.h>

#include <string>

#include "desktop/script/Script.h"

namespace cubiklo::desktop {
namespace {

TEST(ScriptFuzzRegression, ErrorsQuotingACarriageReturnStayOnOneLine) {
  const char* const scripts[] = {
      "key\rl\rl",                           // a key name with a carriage return inside
      "language 1\r2\n",                     // the quoted rest of the line
      "wait 1\rclick @Canvas/play\rquit\r",  // carriage returns as the only line ends
      "click \"a\" x\rz\n",                  // what follows a label
      "wait 1\x1b[2J\n",                     // a terminal escape is no better
  };
  for (const char* text : scripts) {
    SCOPED_TRACE(text);
    Script script;
    std::string error;
    if (Script::Parse(text, "s.script", script, error)) continue;
    EXPECT_EQ(error.find_first_of("\r\n\x1b"), std::string::npos) << error;
  }
}

}  // namespace
}  // namespace cubiklo::desktop
