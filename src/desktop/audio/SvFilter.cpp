/*
 * Turns a cutoff and a q into the coefficients Process() runs on; Tune leaves the running state
 * alone, so retuning does not restart the filter.
 */
#include "desktop/audio/SvFilter.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace cubiklo::desktop {

SvFilter::SvFilter(int sampleRate, float cutoffHz, float q) : sampleRate_(static_cast<float>(sampleRate)) {
  Tune(cutoffHz, q);
}

void SvFilter::Tune(float cutoffHz, float q) {
  const float cutoff = std::clamp(cutoffHz, 5.0f, 0.45f * sampleRate_);
  const float g = std::tan(std::numbers::pi_v<float> * cutoff / sampleRate_);
  // The floor on q caps k_ at 20.
  k_ = 1.0f / std::max(q, 0.05f);
  a1_ = 1.0f / (1.0f + g * (g + k_));
  a2_ = g * a1_;
  a3_ = g * a2_;
}

void SvFilter::Reset() {
  ic1_ = 0.0f;
  ic2_ = 0.0f;
}

}  // namespace cubiklo::desktop
