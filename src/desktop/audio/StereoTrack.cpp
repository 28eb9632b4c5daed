/*
 * Mixes rendered samples into a pair of equally long float channels and finishes the result in
 * place. The mixing methods add to what is already there, and ForEachRun hands them ranges already
 * clipped or wrapped, so their loops carry no bounds checks. RemoveDc and FadeEnds both change the
 * waveform, so a level taken from Peak holds only if it is measured after them.
 */
#include "desktop/audio/StereoTrack.h"

namespace cubiklo::desktop {

// left_ must stay declared before right_, whose length is read from it. A negative duration gives
// an empty track.
StereoTrack::StereoTrack(int sampleRate, double seconds, bool periodic)
    : sampleRate_(sampleRate),
      periodic_(periodic),
      left_(static_cast<size_t>(std::max(0L, std::lround(seconds * sampleRate))), 0.0f),
      right_(left_.size(), 0.0f) {}

void StereoTrack::PanGains(float pan, float& left, float& right) {
  // Constant power, normalised so that the centre leaves both sides at full level.
  const float angle = (std::clamp(pan, -1.0f, 1.0f) + 1.0f) * std::numbers::pi_v<float> / 4.0f;
  // Pan 0 gives an angle of pi/4 and 0.7071 * 1.4142 = 1 on both sides; hard left gives 1.414 and
  // 0.
  left = std::cos(angle) * std::numbers::sqrt2_v<float>;
  right = std::sin(angle) * std::numbers::sqrt2_v<float>;
}

void StereoTrack::MixBuffer(long start, const float* mono, long count, float pan) {
  float gainLeft = 1.0f, gainRight = 1.0f;
  PanGains(pan, gainLeft, gainRight);
  // On a 100-frame loop, 30 frames from frame 90 arrive as the runs (90, 0, 10) and (0, 10, 20).
  ForEachRun(start, count, [&](long at, long from, long frames) {
    float* left = left_.data() + at;
    float* right = right_.data() + at;
    const float* source = mono + from;
    for (long i = 0; i < frames; ++i) {
      left[i] += gainLeft * source[i];
      right[i] += gainRight * source[i];
    }
  });
}

void StereoTrack::MixBuffers(long start, const float* left, const float* right, long count) {
  ForEachRun(start, count, [&](long at, long from, long frames) {
    float* l = left_.data() + at;
    float* r = right_.data() + at;
    for (long i = 0; i < frames; ++i) {
      l[i] += left[from + i];
      r[i] += right[from + i];
    }
  });
}

void StereoTrack::Add(const StereoTrack& other, float gain) {
  // The shorter track sets the length; nothing wraps, even on a loop.
  const size_t frames = std::min(left_.size(), other.left_.size());
  for (size_t i = 0; i < frames; ++i) {
    left_[i] += gain * other.left_[i];
    right_[i] += gain * other.right_[i];
  }
}

void StereoTrack::Scale(float gain) {
  for (float& x : left_) x *= gain;
  for (float& x : right_) x *= gain;
}

float StereoTrack::Peak() const {
  float peak = 0.0f;
  for (const float x : left_) peak = std::max(peak, std::fabs(x));
  for (const float x : right_) peak = std::max(peak, std::fabs(x));
  return peak;
}

void StereoTrack::RemoveDc() {
  const auto removeFrom = [this](std::vector<float>& channel) {
    if (channel.empty()) return;
    if (periodic_) {
      // A loop's DC is exactly its mean, and taking it out leaves the seam untouched.
      double sum = 0.0;
      for (const float x : channel) sum += x;
      const auto mean = static_cast<float>(sum / static_cast<double>(channel.size()));
      for (float& x : channel) x -= mean;
      return;
    }
    // One-pole DC blocker with its corner near 20 Hz: a short sound needs nothing steeper.
    const float pole = 1.0f - 2.0f * std::numbers::pi_v<float> * 20.0f / Rate();
    float previousIn = 0.0f;
    float previousOut = 0.0f;
    for (float& x : channel) {
      const float out = x - previousIn + pole * previousOut;
      // x refers into the channel itself, so the input has to be saved before the output
      // overwrites it.
      previousIn = x;
      previousOut = out;
      x = out;
    }
  };
  removeFrom(left_);
  removeFrom(right_);
}

void StereoTrack::FadeEnds(float fadeInSeconds, float fadeOutSeconds) {
  const long frames = Frames();
  // Fades longer than the sound are cut to its length, and where the two overlap their gains
  // multiply. A length of zero skips its loop, and with it the division by that length.
  const long fadeIn = std::min(frames, FrameAt(fadeInSeconds));
  const long fadeOut = std::min(frames, FrameAt(fadeOutSeconds));
  for (long i = 0; i < fadeIn; ++i) {
    const float gain = 0.5f - 0.5f * std::cos(std::numbers::pi_v<float> * static_cast<float>(i) / fadeIn);
    left_[static_cast<size_t>(i)] *= gain;
    right_[static_cast<size_t>(i)] *= gain;
  }
  for (long i = 0; i < fadeOut; ++i) {
    // The last frame reaches exactly zero.
    const float gain = 0.5f - 0.5f * std::cos(std::numbers::pi_v<float> * static_cast<float>(i) / fadeOut);
    const size_t index = static_cast<size_t>(frames - 1 - i);
    left_[index] *= gain;
    right_[index] *= gain;
  }
}

}  // namespace cubiklo::desktop
