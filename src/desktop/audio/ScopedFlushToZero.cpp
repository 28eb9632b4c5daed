/*
 * Sets the calling thread's floating-point control register to flush denormals on construction and
 * writes the saved register back on destruction; on targets other than SSE x86 and 64-bit ARM both
 * do nothing.
 */
#include "desktop/audio/ScopedFlushToZero.h"

#if defined(__SSE__) || defined(__x86_64__)
#include <xmmintrin.h>
#endif

namespace cubiklo::desktop {

namespace {

#if defined(__SSE__) || defined(__x86_64__)
constexpr unsigned kFlushToZero = 0x8000u;       // MXCSR.FTZ: denormal results become zero
constexpr unsigned kDenormalsAreZero = 0x0040u;  // MXCSR.DAZ: denormal inputs read as zero
#elif defined(__aarch64__)
constexpr std::uint64_t kFlushToZero = 1ull << 24u;  // FPCR.FZ
#endif

}  // namespace

ScopedFlushToZero::ScopedFlushToZero() {
#if defined(__SSE__) || defined(__x86_64__)
  saved_ = _mm_getcsr();
  // The bits are ORed in, so the rounding mode and exception masks stay as the thread had them.
  _mm_setcsr(static_cast<unsigned>(saved_) | kFlushToZero | kDenormalsAreZero);
#elif defined(__aarch64__)
  saved_ = __builtin_aarch64_get_fpcr64();
  __builtin_aarch64_set_fpcr64(saved_ | kFlushToZero);
#endif
}

ScopedFlushToZero::~ScopedFlushToZero() {
#if defined(__SSE__) || defined(__x86_64__)
  _mm_setcsr(static_cast<unsigned>(saved_));
#elif defined(__aarch64__)
  __builtin_aarch64_set_fpcr64(saved_);
#endif
}

}  // namespace cubiklo::desktop
