/*
 * Turns the settings map into text and reads it back, collecting a message for each line it
 * rejects. Parse cuts off one line at a time, counting from 1, and uses ReadSetting, which either
 * stores the setting or returns the reason it did not. Quote makes a line fit for a message, and
 * Summary shortens the list of messages.
 */
#include "engine/PrefsText.h"

#include <charconv>
#include <cstdio>

#include "engine/Prefs.h"

namespace engine {
namespace {

constexpr std::size_t kQuotedLength = 40;
constexpr std::size_t kProblemsNamed = 3;

// A line as a message quotes it: control characters escaped, long ones shortened.
std::string Quote(std::string_view line) {
  std::string out = "'";
  for (std::size_t i = 0; i < line.size() && i < kQuotedLength; ++i) {
    // Through unsigned char, because in a signed char bytes from 0x80 up would be negative and
    // pass for control characters.
    const auto byte = static_cast<unsigned char>(line[i]);
    if (byte < 0x20 || byte == 0x7F) {
      char escaped[8] = {};
      std::snprintf(escaped, sizeof escaped, "\\x%02X", static_cast<unsigned>(byte));
      out += escaped;
    } else {
      out += line[i];
    }
  }
  if (line.size() > kQuotedLength) out += "...";
  return out + "'";
}

// Empty when the line is a good setting (and then stored), else what is wrong with it.
std::string ReadSetting(std::string_view line, PrefsValues& values) {
  const std::size_t eq = line.find('=');
  if (eq == std::string_view::npos) return "not KEY=VALUE";
  const std::string_view key = line.substr(0, eq);
  const std::string_view number = line.substr(eq + 1);
  if (!Prefs::IsValidKey(key)) return "not a valid key";
  int value = 0;
  const auto [ptr, ec] = std::from_chars(number.data(), number.data() + number.size(), value);
  // The number must fill the rest of the line: "12x" and " 12" fail here. Digits beyond the range
  // are still consumed whole, so 3000000000 goes on to the range check.
  if (number.empty() || ec == std::errc::invalid_argument || ptr != number.data() + number.size()) {
    return "not a whole number";
  }
  if (ec == std::errc::result_out_of_range) return "beyond the 32-bit range";
  // The first value read for a key stays.
  if (values.contains(key)) return "repeats an earlier key";
  values.emplace(std::string(key), value);
  return {};
}

}  // namespace

std::string PrefsReading::Summary() const {
  std::string text;
  for (std::size_t i = 0; i < problems.size() && i < kProblemsNamed; ++i) {
    if (i > 0) text += ", ";
    text += problems[i];
  }
  // With 5 problems, three are named and " and 2 more" follows.
  if (problems.size() > kProblemsNamed) text += " and " + std::to_string(problems.size() - kProblemsNamed) + " more";
  return text;
}

PrefsReading PrefsText::Parse(std::string_view text) {
  PrefsReading reading;
  if (text.empty()) {
    reading.problems.emplace_back("the file is empty");
    return reading;
  }
  int number = 0;
  while (!text.empty()) {
    ++number;
    const std::size_t end = text.find('\n');
    const std::string_view line = text.substr(0, end);
    // A newline at the very end leaves nothing behind, so it makes no extra line; an empty line
    // further up is reported as bad.
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    const std::string where = "line " + std::to_string(number) + " (" + Quote(line) + ")";
    if (number == 1) {
      if (end == std::string_view::npos) {
        reading.problems.push_back(where + ": the file ends inside its first line");
      } else if (line != kHeader) {
        // A file that lost its header may still hold a good setting in its place.
        reading.problems.push_back(where + ": not the header '" + std::string(kHeader) + "'");
        (void)ReadSetting(line, reading.values);
      }
      continue;
    }
    // Without its newline the line may have been cut anywhere, so its number may be short.
    if (end == std::string_view::npos) {
      reading.problems.push_back(where + ": cut short (no newline at the end)");
      continue;
    }
    if (const std::string why = ReadSetting(line, reading.values); !why.empty()) {
      reading.problems.push_back(where + ": " + why);
    }
  }
  return reading;
}

std::string PrefsText::Serialize(const PrefsValues& values) {
  std::string text(kHeader);
  text += '\n';
  // The map is sorted by key, so equal settings give the same text. Each line ends in a newline,
  // without which Parse would reject the last one.
  for (const auto& [key, value] : values) {
    text += key;
    text += '=';
    text += std::to_string(value);
    text += '\n';
  }
  return text;
}

}  // namespace engine
