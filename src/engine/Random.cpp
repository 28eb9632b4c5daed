/*
 * Draws numbers from one 64-bit Mersenne Twister and turns its state into text and back. Both
 * Range overloads advance that engine, so the order of calls matters.
 */
#include "engine/Random.h"

#include <sstream>

namespace engine {

std::string Random::State() const {
  std::ostringstream out;
  out << engine_;
  return out.str();
}

bool Random::SetState(const std::string& state) {
  std::istringstream in(state);
  std::mt19937_64 restored;
  in >> restored;
  if (in.fail()) return false;
  // Nothing may follow the state but spaces.
  in >> std::ws;
  if (!in.eof()) return false;
  engine_ = restored;
  return true;
}

float Random::Range(float minInclusive, float maxInclusive) {
  // 24 random bits spread over [0, 1] with both ends reachable.
  constexpr std::uint64_t kSteps = (1u << 24);
  const auto bits = static_cast<double>(engine_() >> 40);
  // Dividing by 16777215, the largest 24-bit value, lets the top draw give exactly 1.
  const double unit = bits / static_cast<double>(kSteps - 1);
  return static_cast<float>(minInclusive + (static_cast<double>(maxInclusive) - minInclusive) * unit);
}

int Random::Range(int minInclusive, int maxExclusive) {
  if (maxExclusive <= minInclusive) return minInclusive;
  // Widened first, since INT_MAX - INT_MIN would overflow an int.
  const auto span = static_cast<std::uint64_t>(static_cast<std::int64_t>(maxExclusive) - minInclusive);
  // Rejection sampling keeps every value equally likely.
  const std::uint64_t limit = UINT64_MAX - (UINT64_MAX % span);
  std::uint64_t draw = engine_();
  while (draw >= limit) draw = engine_();
  // For Range(-2, 3) the span is 5, and a draw of 13 gives -2 + 3 = 1.
  return static_cast<int>(minInclusive + static_cast<std::int64_t>(draw % span));
}

}  // namespace engine
