#include "desktop/audio/Reverb.h"

#include <algorithm>
#include <cmath>

namespace cubiklo::desktop {

namespace {

// Delay lengths in frames at 22.05 kHz, mutually prime so the echoes do not pile up.
constexpr std::array kCombFrames{558, 639, 711, 779};
constexpr std::array<std::array<int, 3>, 2> kAllPassFrames{{{278, 221, 89}, {289, 199, 107}}};

int Scaled(int frames, float networkRate) {
  return std::max(1, static_cast<int>(std::lround(static_cast<float>(frames) * networkRate / 22050.0f)));
}

}  // namespace

Reverb::Reverb(int sampleRate, const Room& room)
    : feedback_(std::clamp(room.size, 0.0f, 0.95f)),
      damping_(std::clamp(room.damping, 0.0f, 1.0f)),
      wet_(room.wet),
      networkRate_(static_cast<float>(sampleRate) / 2.0f) {
  static_assert(kCombFrames.size() == kCombs && kAllPassFrames[0].size() == kAllPasses);
  size_t offset = 0;
  const auto place = [&](Line& line, int frames) {
    line.delay = static_cast<size_t>(Scaled(frames, networkRate_));
    size_t ring = 1;
    while (ring <= line.delay) ring *= 2;
    line.offset = offset;
    line.mask = ring - 1;
    offset += ring;
  };
  for (size_t c = 0; c < kCombs; ++c) place(combs_[c], kCombFrames[c]);
  for (size_t side = 0; side < 2; ++side) {
    for (size_t a = 0; a < kAllPasses; ++a) place(allPasses_[side][a], kAllPassFrames[side][a]);
  }
  buffer_.assign(offset, 0.0f);
}

float Reverb::TailSeconds() const {
  if (feedback_ <= 0.0f) return 0.0f;
  // The longest comb loses (1 - feedback) per trip; the all-passes add little to the length.
  const float trip = static_cast<float>(combs_.back().delay) / networkRate_;
  return trip * std::log(1000.0f) / -std::log(feedback_);
}

}  // namespace cubiklo::desktop
