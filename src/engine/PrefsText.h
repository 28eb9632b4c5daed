#pragma once
// The text of a prefs file: a header line, then one KEY=VALUE line per setting, VALUE a
// 32-bit whole number. Reading keeps every good line and names each bad one, so a single
// damaged line costs that one setting and not all of them.

#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

using PrefsValues = std::map<std::string, int, std::less<>>;

struct PrefsReading {
  PrefsValues values;  // every good line
  // One entry per bad line, as "line 3 ('_best=x'): not a whole number"; empty for a
  // good file.
  std::vector<std::string> problems;
  [[nodiscard]] bool damaged() const { return !problems.empty(); }
  // The problems in one line: the first few, then how many more.
  [[nodiscard]] std::string Summary() const;
};

class PrefsText {
 public:
  static constexpr std::string_view kHeader = "# cubiklo prefs 1";

  [[nodiscard]] static PrefsReading Parse(std::string_view text);
  [[nodiscard]] static std::string Serialize(const PrefsValues& values);
};

}  // namespace engine
