// The test-script parser: any text parses, or fails with one "script FILE:LINE: reason"
// line. Kept to the public Parse call so it follows the grammar wherever it goes.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "FuzzChecks.h"
#include "desktop/script/Script.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  cubiklo::desktop::Script script;
  std::string error;
  if (!cubiklo::desktop::Script::Parse(text, "s.script", script, error)) {
    fuzz::RequireOneLine(error);
    fuzz::Require(error.starts_with("script s.script:"), "the error does not name the script and line");
  }
  return 0;
}
