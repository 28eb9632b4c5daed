#pragma once
// One cycle of a waveform built from harmonic amplitudes, read with linear interpolation.
// A table lookup costs a fraction of std::sin, which keeps start-up synthesis fast.

#include <cstddef>
#include <initializer_list>
#include <vector>

namespace cubiklo::desktop {

class Wavetable {
 public:
  // amplitudes[0] is the fundamental; the cycle is scaled to a peak of 1.
  explicit Wavetable(std::initializer_list<float> amplitudes);

  // A pure sine, shared by everything that needs one.
  [[nodiscard]] static const Wavetable& Sine();

  // phase in cycles, any value of moderate size; only its fractional part counts.
  [[nodiscard]] float At(float phase) const {
    // Truncation rounds negative positions up, leaving a fraction in (-1, 0): reading the
    // neighbouring segment a little backwards is as exact as interpolating, and saves a floor.
    const float position = phase * static_cast<float>(kSize);
    const int whole = static_cast<int>(position);
    const float fraction = position - static_cast<float>(whole);
    const auto index = static_cast<size_t>(static_cast<unsigned>(whole) & (kSize - 1));
    return table_[index] + fraction * (table_[index + 1] - table_[index]);
  }

 private:
  static constexpr unsigned kSize = 4096;  // a power of two, so wrapping is a mask
  std::vector<float> table_;               // kSize + 1 entries, the last repeats the first
};

}  // namespace cubiklo::desktop
