#pragma once
// What every fuzz target demands of a refused input: one clear line. A failed check prints
// the offending message and aborts, which libFuzzer records as a crash with its input.

#include <cstdio>
#include <cstdlib>
#include <string_view>

namespace fuzz {

[[noreturn]] inline void Fail(std::string_view what, std::string_view message) {
  std::fprintf(stderr, "fuzz check failed: %.*s\n--- message ---\n%.*s\n--- end ---\n", static_cast<int>(what.size()),
               what.data(), static_cast<int>(message.size()), message.data());
  std::abort();
}

// A carriage return counts as a line break: in a terminal it overwrites the start of the line.
inline void RequireOneLine(std::string_view message) {
  if (message.empty()) Fail("empty message", message);
  if (message.find_first_of("\n\r") != std::string_view::npos) Fail("message spans several lines", message);
}

inline void Require(bool ok, std::string_view what) {
  if (!ok) Fail(what, {});
}

}  // namespace fuzz
