/*
 * Hands out typed values from one parsed TOML table and turns each mismatch into a TuningError.
 * Every getter goes through Node, which records the key as read and fails if it is missing, then
 * checks the type and, for numbers, the range. Finish compares the table with the recorded keys,
 * so it must come after the last getter. Fail builds the message as file, table, key and reason, a
 * layout that Tuning.cpp relies on to recognise which value failed.
 */
#include "game/tuning/TableReader.h"

#include <cmath>
#include <sstream>

namespace cubiklo {
namespace {

std::string Describe(const toml::node& node) {
  switch (node.type()) {
    case toml::node_type::integer:
      return "an integer";
    case toml::node_type::floating_point:
      return "a number";
    case toml::node_type::boolean:
      return "a boolean";
    case toml::node_type::string:
      return "a string";
    case toml::node_type::array:
      return "a list";
    case toml::node_type::table:
      return "a table";
    default:
      return "a date or time";
  }
}

// Stream formatting keeps limits short, with six significant digits: 1e6 prints as 1e+06, where
// std::to_string would print 1000000.000000.
std::string Number(double v) {
  std::ostringstream out;
  out << v;
  return out.str();
}

std::string OneLine(std::string_view message) {
  std::string out;
  out.reserve(message.size());
  for (const char ch : message) {
    // Where char is signed, the bytes of UTF-8 text are negative and would pass the test below
    // 0x20. As unsigned they are 0x80 or more and are copied unchanged.
    const auto byte = static_cast<unsigned char>(ch);
    if (ch == '\n') {
      out += "\\n";
    } else if (ch == '\r') {
      out += "\\r";
    } else if ((byte < 0x20 && ch != '\t') || byte == 0x7f) {
      constexpr char kHex[] = "0123456789abcdef";
      // Two hex digits, high half first: the byte 0x1b becomes \x1b.
      out += "\\x";
      out += kHex[byte >> 4];
      out += kHex[byte & 0xf];
    } else {
      out += ch;
    }
  }
  return out;
}

}  // namespace

TuningError::TuningError(std::string_view message) : std::runtime_error(OneLine(message)) {}

void TableReader::Fail(const std::string& key, const std::string& reason) const {
  throw TuningError(file_ + ": " + table_ + "." + key + ": " + reason);
}

void TableReader::Require(bool ok, const std::string& key, const std::string& reason) const {
  if (!ok) Fail(key, reason);
}

const toml::node& TableReader::Node(const std::string& key) {
  // Recorded before the lookup and before any type check, so Finish judges only whether a key was
  // asked for. The node returned still belongs to the table, which must outlive its use.
  read_.insert(key);
  const toml::node* node = values_->get(key);
  if (node == nullptr) Fail(key, "missing");
  return *node;
}

int TableReader::Int(const std::string& key, long long min, long long max) {
  const toml::node& node = Node(key);
  const auto* value = node.as_integer();
  if (value == nullptr) Fail(key, "expected an integer, got " + Describe(node));
  const long long v = value->get();
  // Compared at full width before narrowing. With bounds inside the int range, which the defaults
  // are, the cast below cannot change the value.
  if (v < min || v > max) {
    Fail(key,
         "must be between " + std::to_string(min) + " and " + std::to_string(max) + " (got " + std::to_string(v) + ")");
  }
  return static_cast<int>(v);
}

float TableReader::Float(const std::string& key, double min, double max) {
  const toml::node& node = Node(key);
  double v = 0.0;
  if (const auto* f = node.as_floating_point()) {
    v = f->get();
  } else if (const auto* i = node.as_integer()) {
    v = static_cast<double>(i->get());
  } else {
    Fail(key, "expected a number, got " + Describe(node));
  }
  // NaN compares false with both bounds and would slip through the range check below, so it is
  // refused first.
  if (!std::isfinite(v)) Fail(key, "must be a finite number");
  if (v < min || v > max)
    Fail(key, "must be between " + Number(min) + " and " + Number(max) + " (got " + Number(v) + ")");
  return static_cast<float>(v);
}

bool TableReader::Bool(const std::string& key) {
  const toml::node& node = Node(key);
  const auto* value = node.as_boolean();
  if (value == nullptr) Fail(key, "expected a boolean, got " + Describe(node));
  return value->get();
}

std::string TableReader::String(const std::string& key) {
  const toml::node& node = Node(key);
  const auto* value = node.as_string();
  if (value == nullptr) Fail(key, "expected a string, got " + Describe(node));
  return value->get();
}

std::vector<int> TableReader::IntList(const std::string& key, std::size_t minCount, long long min, long long max) {
  const toml::node& node = Node(key);
  const auto* list = node.as_array();
  if (list == nullptr) Fail(key, "expected a list of integers, got " + Describe(node));
  // Checked before any entry, so an empty list fails here whenever minCount is at least 1.
  if (list->size() < minCount) Fail(key, "needs at least " + std::to_string(minCount) + " entries");
  std::vector<int> out;
  for (std::size_t i = 0; i < list->size(); ++i) {
    const auto* value = (*list)[i].as_integer();
    // Entries are counted from 0 in messages: a bad second value is reported as entry 1.
    const std::string where = "entry " + std::to_string(i);
    if (value == nullptr) Fail(key, where + ": expected an integer, got " + Describe((*list)[i]));
    const long long v = value->get();
    if (v < min || v > max) {
      Fail(key, where + ": must be between " + std::to_string(min) + " and " + std::to_string(max) + " (got " +
                    std::to_string(v) + ")");
    }
    out.push_back(static_cast<int>(v));
  }
  return out;
}

std::vector<std::string> TableReader::StringList(const std::string& key, std::size_t minCount) {
  const toml::node& node = Node(key);
  const auto* list = node.as_array();
  if (list == nullptr) Fail(key, "expected a list of strings, got " + Describe(node));
  if (list->size() < minCount) Fail(key, "needs at least " + std::to_string(minCount) + " entries");
  std::vector<std::string> out;
  for (std::size_t i = 0; i < list->size(); ++i) {
    const auto* value = (*list)[i].as_string();
    if (value == nullptr) Fail(key, "entry " + std::to_string(i) + ": expected a string, got " + Describe((*list)[i]));
    out.push_back(value->get());
  }
  return out;
}

// Only the key of the sub-table is marked as read. The keys inside it are not tracked here, so a
// caller who wants them checked needs a further TableReader with its own Finish.
const toml::table& TableReader::Table(const std::string& key) {
  const toml::node& node = Node(key);
  const auto* table = node.as_table();
  if (table == nullptr) Fail(key, "expected a table, got " + Describe(node));
  return *table;
}

// Stops at the first key that no getter asked for. An optional key must therefore be read whenever
// it is present, or it is reported as unknown.
void TableReader::Finish() const {
  for (const auto& [key, value] : *values_) {
    if (!read_.contains(std::string(key.str()))) Fail(std::string(key.str()), "unknown key");
  }
}

}  // namespace cubiklo
