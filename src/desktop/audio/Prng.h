#pragma once
// A small seeded generator (PCG32) for the sound synthesizer. Each sound seeds its own, so the
// sounds come out identical on every run and machine, and synthesizing never draws from the
// game's shared random stream. Inline, because noise sources call it once per sample.

#include <cstdint>

namespace cubiklo::desktop {

class Prng {
 public:
  explicit Prng(std::uint64_t seed);

  [[nodiscard]] std::uint32_t NextU32() {
    const std::uint64_t old = state_;
    state_ = old * 6364136223846793005ULL + increment_;
    const auto xorShifted = static_cast<std::uint32_t>(((old >> 18u) ^ old) >> 27u);
    const auto rotation = static_cast<std::uint32_t>(old >> 59u);
    return (xorShifted >> rotation) | (xorShifted << ((32u - rotation) & 31u));
  }
  // A float in [0, 1). 24 bits fill a float's mantissa exactly, so it never rounds up to 1.
  [[nodiscard]] float Uniform() { return static_cast<float>(NextU32() >> 8u) * (1.0f / 16777216.0f); }
  // A float in [lo, hi).
  [[nodiscard]] float Range(float lo, float hi) { return lo + (hi - lo) * Uniform(); }
  // A float in [-1, 1): white noise.
  [[nodiscard]] float Bipolar() { return 2.0f * Uniform() - 1.0f; }
  // Two independent noise samples in [-1, 1) from one draw: 16 bits each is finer than any
  // noise bed needs, at half the cost.
  void BipolarPair(float& first, float& second) {
    const std::uint32_t bits = NextU32();
    first = static_cast<float>(bits >> 16u) * (1.0f / 32768.0f) - 1.0f;
    second = static_cast<float>(bits & 0xffffu) * (1.0f / 32768.0f) - 1.0f;
  }
  // An int in [lo, hiExclusive); lo when the range is empty.
  [[nodiscard]] int Int(int lo, int hiExclusive);

 private:
  std::uint64_t state_ = 0;
  std::uint64_t increment_ = 0;
};

}  // namespace cubiklo::desktop
