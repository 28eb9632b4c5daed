#pragma once
// A small seeded generator (PCG32) for the sound synthesizer. Each sound seeds its own, so the
// sounds come out identical on every run and machine, and synthesizing never draws from the
// game's shared random stream.

#include <cstdint>

namespace cubiklo::desktop {

class Prng {
 public:
  explicit Prng(std::uint64_t seed);

  [[nodiscard]] std::uint32_t NextU32();
  // A float in [0, 1).
  [[nodiscard]] float Uniform();
  // A float in [lo, hi).
  [[nodiscard]] float Range(float lo, float hi) { return lo + (hi - lo) * Uniform(); }
  // A float in [-1, 1): white noise.
  [[nodiscard]] float Bipolar() { return 2.0f * Uniform() - 1.0f; }
  // An int in [lo, hiExclusive); lo when the range is empty.
  [[nodiscard]] int Int(int lo, int hiExclusive);

 private:
  std::uint64_t state_ = 0;
  std::uint64_t increment_ = 0;
};

}  // namespace cubiklo::desktop
