#pragma once
// Numbers typed by people (command lines, scripts), read strictly: the whole word in plain
// decimal, within the range the caller gives. A word that is not a number, a NaN, an
// infinity or a value outside the range is refused instead of wrapping, saturating or
// rounding to something the program cannot use.

#include <cstdint>
#include <optional>
#include <string_view>

namespace engine {

class NumberText {
 public:
  // Digits only: "-1", "+1", "1e3" and 2^64 are refused.
  [[nodiscard]] static std::optional<std::uint64_t> Unsigned(std::string_view text);
  [[nodiscard]] static std::optional<long long> Integer(std::string_view text, long long min, long long max);
  // A finite decimal number within [min, max]; "nan", "inf" and hexadecimal floats are refused.
  [[nodiscard]] static std::optional<double> Real(std::string_view text, double min, double max);
};

}  // namespace engine
