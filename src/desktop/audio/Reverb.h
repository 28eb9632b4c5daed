#pragma once
// A small stereo room in the classic Schroeder/Moorer layout: a bank of parallel damped comb
// filters builds the tail, and a different chain of all-passes for each side diffuses it and
// makes it wide. Enough to put dry synthesized sounds into a space.
//
// The network runs at half the sample rate, fed the average of each pair of frames, and its
// output is interpolated back: a damped tail has nothing up there to lose, and it halves the
// cost of the effect that most sounds go through. Run it under ScopedFlushToZero: its tail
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
      const float previousLeft = tailLeft_;
      const float previousRight = tailRight_;
      Tick(pending_ * (0.5f * kInputGain));
      pending_ = 0.0f;
      left += 0.5f * wet_ * (previousLeft + tailLeft_);
      right += 0.5f * wet_ * (previousRight + tailRight_);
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

  // Every line lives in its own power-of-two ring, all written at the same position, so a tap is
  // a subtraction and a mask: no per-line index to wrap.
  struct Line {
    size_t offset = 0;  // of its ring in the shared buffer
    size_t mask = 0;    // ring size - 1
    size_t delay = 1;   // frames
  };

  [[nodiscard]] float Read(const Line& line) const {
    return buffer_[line.offset + ((position_ - line.delay) & line.mask)];
  }
  void Write(const Line& line, float value) { buffer_[line.offset + (position_ & line.mask)] = value; }

  void Tick(float input) {
    float tail = 0.0f;
    for (size_t c = 0; c < kCombs; ++c) {
      const float delayed = Read(combs_[c]);
      float& filtered = combState_[c];
      filtered = delayed + damping_ * (filtered - delayed);
      Write(combs_[c], input + feedback_ * filtered);
      tail += delayed;
    }
    tailLeft_ = Diffuse(allPasses_[0], tail);
    tailRight_ = Diffuse(allPasses_[1], tail);
    ++position_;
  }

  float Diffuse(const std::array<Line, kAllPasses>& chain, float x) {
    for (const Line& line : chain) {
      const float delayed = Read(line);
      Write(line, x + 0.5f * delayed);
      x = delayed - x;
    }
    return x;
  }

  std::vector<float> buffer_;
  std::array<Line, kCombs> combs_{};
  std::array<float, kCombs> combState_{};
  std::array<std::array<Line, kAllPasses>, 2> allPasses_{};
  size_t position_ = 0;
  float feedback_ = 0.75f;
  float damping_ = 0.4f;
  float wet_ = 0.2f;
  float networkRate_ = 22050.0f;
  float pending_ = 0.0f;
  bool odd_ = false;
  float tailLeft_ = 0.0f, tailRight_ = 0.0f;
};

}  // namespace cubiklo::desktop
