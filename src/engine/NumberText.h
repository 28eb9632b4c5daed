#pragma once
// Numbers typed by people (command lines, scripts), read strictly: the whole word in plain
// decimal, within the range the caller gives. A word that is not a number, a NaN, an
// infinity or a value outside the range is refused instead of wrapping, saturating or
// rounding to something the program cannot use.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

class NumberText {
 public:
  // Digits only: "-1", "+1", "1e3" and 2^64 are refused.
  [[nodiscard]] static std::optional<std::uint64_t> Unsigned(std::string_view text);
  // What is wrong with `text` as a seed, for a command line's message; empty when nothing is.
  [[nodiscard]] static std::string SeedProblem(const std::string& text) {
    return Unsigned(text) ? std::string{} : "'" + text + "' is not a whole number from 0 to 18446744073709551615";
  }
  [[nodiscard]] static std::optional<long long> Integer(std::string_view text, long long min, long long max);
  // A finite decimal number within [min, max]; "nan", "inf" and hexadecimal floats are refused.
  [[nodiscard]] static std::optional<double> Real(std::string_view text, double min, double max);
};

}  // namespace engine
