#pragma once
// A small stereo room in the classic Schroeder/Moorer layout: a bank of parallel damped comb
// filters builds the tail, and a different chain of all-passes for each side diffuses it and
// makes it wide. Enough to put dry synthesized sounds into a space.
//
// The network runs at half the sample rate, fed the average of each pair of frames, and its
// output is interpolated back: a damped tail has nothing up there to lose, and it halves the
// cost of the effect that every sound goes through. Run it under ScopedFlushToZero: its tail
// decays into denormals once the input stops.

#include <array>
#include <cstddef>
#include <vector>

namespace cubiklo::desktop {

class Reverb {
 public:
  struct Room {
    float size = 0.75f;    // comb feedback, 0..0.95: longer tails as it grows
    float damping = 0.4f;  // 0..1: how fast the highs die away in the tail
    float wet = 0.2f;      // tail level added to the dry sound
  };

  Reverb(int sampleRate, const Room& room);

  // Seconds for the tail to fall by 60 dB: how long a loop must warm the room up.
  [[nodiscard]] float TailSeconds() const;

  // Adds the tail to one frame in place. The network ticks on odd frames; even frames take its
  // latest output and odd ones the midpoint towards the new one: linear interpolation, one
  // frame late, which nobody hears in a tail.
  void Process(float& left, float& right) {
    pending_ += left + right;
    if (odd_) {
      previousLeft_ = tailLeft_;
      previousRight_ = tailRight_;
      Tick(pending_ * (0.5f * kInputGain));
      pending_ = 0.0f;
      left += 0.5f * wet_ * (previousLeft_ + tailLeft_);
      right += 0.5f * wet_ * (previousRight_ + tailRight_);
    } else {
      left += wet_ * tailLeft_;
      right += wet_ * tailRight_;
    }
    odd_ = !odd_;
  }

 private:
  static constexpr size_t kCombs = 4;
  static constexpr size_t kAllPasses = 3;
  static constexpr float kInputGain = 0.08f;

  // One delay line inside the shared buffer.
  struct Line {
    int offset = 0;
    int length = 1;
    int index = 0;
  };
  using Chain = std::array<Line, kAllPasses>;

  float& Tap(const Line& line) { return buffer_[static_cast<size_t>(line.offset + line.index)]; }
  static void Step(Line& line) {
    if (++line.index == line.length) line.index = 0;
  }

  void Tick(float input) {
    float tail = 0.0f;
    for (size_t c = 0; c < kCombs; ++c) {
      Line& line = combs_[c];
      float& slot = Tap(line);
      const float delayed = slot;
      float& filtered = combState_[c];
      filtered = delayed + damping_ * (filtered - delayed);
      slot = input + feedback_ * filtered;
      Step(line);
      tail += delayed;
    }
    tailLeft_ = Diffuse(allPasses_[0], tail);
    tailRight_ = Diffuse(allPasses_[1], tail);
  }

  float Diffuse(Chain& chain, float x) {
    for (Line& line : chain) {
      float& slot = Tap(line);
      const float delayed = slot;
      slot = x + 0.5f * delayed;
      Step(line);
      x = delayed - x;
    }
    return x;
  }

  std::vector<float> buffer_;
  std::array<Line, kCombs> combs_{};
  std::array<float, kCombs> combState_{};
  std::array<Chain, 2> allPasses_{};
  float feedback_ = 0.75f;
  float damping_ = 0.4f;
  float wet_ = 0.2f;
  float networkRate_ = 22050.0f;
  float pending_ = 0.0f;
  bool odd_ = false;
  float tailLeft_ = 0.0f, tailRight_ = 0.0f;
  float previousLeft_ = 0.0f, previousRight_ = 0.0f;
};

}  // namespace cubiklo::desktop
