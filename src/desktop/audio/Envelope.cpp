/*
 * Turns a note's times into frame counts once, then scales a buffer in place. One running index
 * passes through attack, decay, release and silence, so each loop starts where the last stopped.
 */
#include "desktop/audio/Envelope.h"

#include <algorithm>
#include <cmath>

namespace cubiklo::desktop {

// Counts are at least one frame, so the ramps never divide by zero.
Envelope::Envelope(int sampleRate, const Shape& shape)
    : attackFrames_(std::max(1L, std::lround(shape.attack * static_cast<float>(sampleRate)))),
      releaseStart_(std::max(1L, std::lround(shape.length * static_cast<float>(sampleRate)))),
      releaseFrames_(std::max(1L, std::lround(shape.release * static_cast<float>(sampleRate)))),
      sustain_(shape.sustain),
      decayFactor_(shape.decay > 0.0f ? std::exp(-1.0f / (shape.decay * static_cast<float>(sampleRate))) : 1.0f) {}

void Envelope::Apply(float* samples, long frames) const {
  const long attackEnd = std::min({frames, attackFrames_, releaseStart_});
  long i = 0;
  float level = 0.0f;
  for (; i < attackEnd; ++i) {
    level = static_cast<float>(i) / static_cast<float>(attackFrames_);
    samples[i] *= level;
  }
  const long decayEnd = std::min(frames, releaseStart_);
  // If the release cut the attack short, i already equals decayEnd and level keeps the attack's
  // last value.
  if (decayFactor_ == 1.0f) {
    // Held at full level: nothing to multiply until the release.
    if (i < decayEnd) level = 1.0f;
    i = std::max(i, decayEnd);
  }
  float decaying = 1.0f;
  for (; i < decayEnd; ++i) {
    decaying *= decayFactor_;
    level = sustain_ + (1.0f - sustain_) * decaying;
    samples[i] *= level;
  }
  const long releaseEnd = std::min(frames, Frames());
  // Releasing from the level reached avoids a jump: with a 20-frame attack and a 10-frame length,
  // it starts from 0.45.
  const float releaseFrom = level;
  for (; i < releaseEnd; ++i) {
    samples[i] *= releaseFrom * (1.0f - static_cast<float>(i - releaseStart_) / static_cast<float>(releaseFrames_));
  }
  for (; i < frames; ++i) samples[i] = 0.0f;
}

}  // namespace cubiklo::desktop
