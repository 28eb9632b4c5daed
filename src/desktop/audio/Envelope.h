#pragma once
// A note's loudness over time: linear attack, exponential decay towards a sustain level, then a
// linear release once the note's length has passed. Applied to a whole rendered note at once,
// in tight loops, because the instruments render every note of the music this way.

namespace cubiklo::desktop {

class Envelope {
 public:
  struct Shape {
    float attack = 0.005f;  // seconds to full level
    float decay = 0.5f;     // seconds for the decay to fall by 1/e; 0 holds full level
    float sustain = 0.0f;   // level the decay settles towards
    float length = 0.5f;    // seconds from the start to the release
    float release = 0.05f;  // seconds to silence after `length`
  };

  Envelope(int sampleRate, const Shape& shape);

  // How long the note sounds, release included.
  [[nodiscard]] long Frames() const { return releaseStart_ + releaseFrames_; }
  // Multiplies the first `frames` samples of a note (from its start) by the envelope; samples
  // past Frames() are silenced.
  void Apply(float* samples, long frames) const;

 private:
  long attackFrames_ = 1;
  long releaseStart_ = 0;
  long releaseFrames_ = 1;
  float sustain_ = 0.0f;
  float decayFactor_ = 1.0f;
};

}  // namespace cubiklo::desktop
