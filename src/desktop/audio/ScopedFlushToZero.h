#pragma once
// While alive, the calling thread's floating-point unit treats denormal numbers as zero.
// Decaying filters, reverb tails and envelopes all sink towards denormals, which x86 processes
// a hundred times slower than normal numbers; flushing them is inaudible (they lie some 700 dB
// below full scale). The previous mode is restored on destruction, so callers are unaffected.

#include <cstdint>

namespace cubiklo::desktop {

class ScopedFlushToZero {
 public:
  ScopedFlushToZero();
  ~ScopedFlushToZero();
  ScopedFlushToZero(const ScopedFlushToZero&) = delete;
  ScopedFlushToZero& operator=(const ScopedFlushToZero&) = delete;

 private:
  std::uint64_t saved_ = 0;
};

}  // namespace cubiklo::desktop
