#pragma once
// Reads one table of a tuning file and checks every value it hands out. Each failure is a
// TuningError whose message is one line naming the file, the key and the reason.

#include <toml++/toml.h>

#include <cfloat>
#include <climits>
#include <set>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace cubiklo {

class TuningError : public std::runtime_error {
 public:
  // Messages quote names and strings from the file and the command line, which may hold
  // control characters (a NUL, a line break): escaped here, they can neither cut the
  // message short nor split it over lines.
  explicit TuningError(std::string_view message);
};

class TableReader {
 public:
  TableReader(std::string file, std::string table, const toml::table& values)
      : file_(std::move(file)), table_(std::move(table)), values_(&values) {}

  [[nodiscard]] int Int(const std::string& key, long long min = INT_MIN, long long max = INT_MAX);
  [[nodiscard]] float Float(const std::string& key, double min = -FLT_MAX, double max = FLT_MAX);
  [[nodiscard]] bool Bool(const std::string& key);
  [[nodiscard]] std::string String(const std::string& key);
  // A list of at least `minCount` integers, each within [min, max].
  [[nodiscard]] std::vector<int> IntList(const std::string& key, std::size_t minCount, long long min = INT_MIN,
                                         long long max = INT_MAX);
  [[nodiscard]] std::vector<std::string> StringList(const std::string& key, std::size_t minCount);
  // A sub-table, for data with structure of its own (the state graph).
  [[nodiscard]] const toml::table& Table(const std::string& key);

  // A rule over several values, such as min <= max.
  void Require(bool ok, const std::string& key, const std::string& reason) const;
  [[noreturn]] void Fail(const std::string& key, const std::string& reason) const;
  // Every key of the table must have been read: an unknown key is a typo, never ignored.
  void Finish() const;

  // Keys whose values came from --set, for rules over several keys to blame the one that
  // was overridden.
  void SetOverridden(std::set<std::string> keys) { overridden_ = std::move(keys); }
  [[nodiscard]] bool Overridden(const std::string& key) const { return overridden_.contains(key); }

  [[nodiscard]] const std::string& file() const { return file_; }
  [[nodiscard]] const std::string& table() const { return table_; }

 private:
  [[nodiscard]] const toml::node& Node(const std::string& key);
  std::string file_;
  std::string table_;
  const toml::table* values_;
  std::set<std::string> read_;
  std::set<std::string> overridden_;
};

}  // namespace cubiklo
