/*
 * Turns a word into a number or nothing. The parsers refuse an empty word, convert with
 * std::from_chars, then insist that the conversion succeeded and consumed the last character, so
 * "12x" fails. The bounded ones compare with the inclusive range last.
 */
#include "engine/NumberText.h"

#include <charconv>
#include <cmath>

namespace engine {
namespace {

bool AllDigits(std::string_view text) {
  if (text.empty()) return false;
  for (const char c : text) {
    if (c < '0' || c > '9') return false;
  }
  return true;
}

}  // namespace

std::optional<std::uint64_t> NumberText::Unsigned(std::string_view text) {
  if (!AllDigits(text)) return std::nullopt;
  std::uint64_t value = 0;
  const auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  // 18446744073709551616 passes the digit check but overflows, which from_chars reports through
  // `ec`.
  if (ec != std::errc{} || ptr != text.data() + text.size()) return std::nullopt;
  return value;
}

std::optional<long long> NumberText::Integer(std::string_view text, long long min, long long max) {
  // The minus is dropped only for the digit check. The conversion sees it, so the lowest long long
  // parses; a lone "-" leaves no digits and is refused.
  const std::string_view digits = !text.empty() && text.front() == '-' ? text.substr(1) : text;
  if (!AllDigits(digits)) return std::nullopt;
  long long value = 0;
  const auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc{} || ptr != text.data() + text.size()) return std::nullopt;
  if (value < min || value > max) return std::nullopt;
  return value;
}

std::optional<double> NumberText::Real(std::string_view text, double min, double max) {
  if (text.empty()) return std::nullopt;
  double value = 0.0;
  // The general format reads plain and exponent notation, never hexadecimal; "nan" and
  // "inf" parse, so finiteness is checked after.
  const auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), value, std::chars_format::general);
  if (ec != std::errc{} || ptr != text.data() + text.size()) return std::nullopt;
  // A NaN compares false with both bounds, so the range test alone would let it through.
  if (!std::isfinite(value) || value < min || value > max) return std::nullopt;
  return value;
}

}  // namespace engine
