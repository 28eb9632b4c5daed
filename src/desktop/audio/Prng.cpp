#include "desktop/audio/Prng.h"

namespace cubiklo::desktop {

Prng::Prng(std::uint64_t seed) : increment_((seed << 1u) | 1u) {
  // The reference seeding sequence: a zero seed still gives a full-period stream.
  (void)NextU32();
  state_ += seed ^ 0x853c49e6748fea9bULL;
  (void)NextU32();
}

int Prng::Int(int lo, int hiExclusive) {
  if (hiExclusive <= lo) return lo;
  const auto span = static_cast<std::uint64_t>(static_cast<std::int64_t>(hiExclusive) - lo);
  return lo + static_cast<int>((static_cast<std::uint64_t>(NextU32()) * span) >> 32u);
}

}  // namespace cubiklo::desktop
