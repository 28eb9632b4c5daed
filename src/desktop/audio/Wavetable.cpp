#include "desktop/audio/Wavetable.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace cubiklo::desktop {

Wavetable::Wavetable(std::initializer_list<float> amplitudes) : table_(kSize + 1, 0.0f) {
  for (unsigned i = 0; i < kSize; ++i) {
    const double phase = 2.0 * std::numbers::pi * i / kSize;
    double value = 0.0;
    int harmonic = 1;
    for (const float amplitude : amplitudes) {
      value += amplitude * std::sin(harmonic * phase);
      ++harmonic;
    }
    table_[i] = static_cast<float>(value);
  }
  float peak = 0.0f;
  for (const float v : table_) peak = std::max(peak, std::fabs(v));
  if (peak > 0.0f) {
    for (float& v : table_) v /= peak;
  }
  // Rounding of sin(2*pi) aside, the cycle closes exactly; the guard entry saves a wrap per lookup.
  table_[kSize] = table_[0];
}

const Wavetable& Wavetable::Sine() {
  static const Wavetable sine{1.0f};
  return sine;
}

}  // namespace cubiklo::desktop
