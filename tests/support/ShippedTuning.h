#pragma once
// The shipped tuning file as text, and edits of it, for tests that feed the loader a
// slightly broken copy.

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "game/tuning/Tuning.h"

namespace testsupport {

inline std::string ShippedText() {
  std::ifstream in(cubiklo::DefaultTuningPath());
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// `text` with its first `from` replaced by `to`; fails the test when `from` is missing.
inline std::string Replaced(std::string text, const std::string& from, const std::string& to) {
  const std::size_t at = text.find(from);
  EXPECT_NE(at, std::string::npos) << "the shipped file no longer has: " << from;
  if (at != std::string::npos) text.replace(at, from.size(), to);
  return text;
}

}  // namespace testsupport
