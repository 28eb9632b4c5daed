#include "desktop/audio/Prng.h"

namespace cubiklo::desktop {

Prng::Prng(std::uint64_t seed) : increment_((seed << 1u) | 1u) {
  // The reference seeding sequence: a zero seed still gives a full-period stream.
  (void)NextU32();
  state_ += seed ^ 0x853c49e6748fea9bULL;
  (void)NextU32();
}

std::uint32_t Prng::NextU32() {
  const std::uint64_t old = state_;
  state_ = old * 6364136223846793005ULL + increment_;
  const auto xorShifted = static_cast<std::uint32_t>(((old >> 18u) ^ old) >> 27u);
  const auto rotation = static_cast<std::uint32_t>(old >> 59u);
  return (xorShifted >> rotation) | (xorShifted << ((32u - rotation) & 31u));
}

float Prng::Uniform() {
  // 24 bits fill a float's mantissa exactly, so the result never rounds up to 1.
  return static_cast<float>(NextU32() >> 8u) * (1.0f / 16777216.0f);
}

int Prng::Int(int lo, int hiExclusive) {
  if (hiExclusive <= lo) return lo;
  const auto span = static_cast<std::uint64_t>(static_cast<std::int64_t>(hiExclusive) - lo);
  return lo + static_cast<int>((static_cast<std::uint64_t>(NextU32()) * span) >> 32u);
}

}  // namespace cubiklo::desktop
