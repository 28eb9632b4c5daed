#pragma once
// State-variable filter (trapezoidal, "zero-delay feedback"): low, band and high pass at once,
// stable at any cutoff below Nyquist and cheap to retune while it runs, which the sweeps,
// formants and resonators of the sounds rely on. Run it under ScopedFlushToZero: its decaying
// state is not guarded against denormals, to keep the per-sample path short.

namespace cubiklo::desktop {

class SvFilter {
 public:
  struct Output {
    float low = 0.0f;
    float band = 0.0f;  // unity gain at the centre frequency
    float high = 0.0f;
  };

  SvFilter() = default;
  SvFilter(int sampleRate, float cutoffHz, float q);

  // Cutoffs are kept below Nyquist so a sound asked for at a low sample rate stays stable.
  void Tune(float cutoffHz, float q);
  void Reset();

  Output Process(float input) {
    const float v3 = input - ic2_;
    const float v1 = a1_ * ic1_ + a2_ * v3;
    const float v2 = ic2_ + a2_ * ic1_ + a3_ * v3;
    ic1_ = 2.0f * v1 - ic1_;
    ic2_ = 2.0f * v2 - ic2_;
    return {v2, k_ * v1, input - k_ * v1 - v2};
  }
  [[nodiscard]] float Low(float input) { return Process(input).low; }
  [[nodiscard]] float Band(float input) { return Process(input).band; }
  [[nodiscard]] float High(float input) { return Process(input).high; }

 private:
  float sampleRate_ = 44100.0f;
  float k_ = 1.0f;
  float a1_ = 0.0f, a2_ = 0.0f, a3_ = 0.0f;
  float ic1_ = 0.0f, ic2_ = 0.0f;
};

}  // namespace cubiklo::desktop
