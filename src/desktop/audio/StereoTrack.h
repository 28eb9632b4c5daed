#pragma once
// The float mixing desk a sound is built on: sources are mixed in at a start frame, then the
// whole track is filtered, reverberated and finally scaled to its level.
//
// A periodic track is one cycle of a loop. Whatever is mixed past its end wraps round to its
// start, and Process() warms its effects up on the end of the cycle before running them, so the
// effects are already in their steady state at frame 0: the loop joins without a seam.

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace cubiklo::desktop {

class StereoTrack {
 public:
  StereoTrack(int sampleRate, double seconds, bool periodic);

  [[nodiscard]] int SampleRate() const { return sampleRate_; }
  [[nodiscard]] float Rate() const { return static_cast<float>(sampleRate_); }
  [[nodiscard]] long Frames() const { return static_cast<long>(left_.size()); }
  [[nodiscard]] bool Periodic() const { return periodic_; }
  [[nodiscard]] long FrameAt(double seconds) const { return std::lround(seconds * sampleRate_); }
  [[nodiscard]] const std::vector<float>& Left() const { return left_; }
  [[nodiscard]] const std::vector<float>& Right() const { return right_; }

  // Mixes count frames of a mono source, source(i) for i = 0..count-1, from frame start.
  // pan runs from -1 (left) to 1 (right) at constant power.
  template <class Source>
  void Mix(long start, long count, float pan, Source&& source) {
    float gainLeft = 1.0f, gainRight = 1.0f;
    PanGains(pan, gainLeft, gainRight);
    MixStereo(start, count, [&](long i, float& left, float& right) {
      const float x = source(i);
      left = x * gainLeft;
      right = x * gainRight;
    });
  }

  // Mixes count frames of a stereo source, source(i, left, right), from frame start.
  template <class Source>
  void MixStereo(long start, long count, Source&& source) {
    const long frames = Frames();
    if (frames == 0 || count <= 0) return;
    long index = start;
    long i = 0;
    if (periodic_) {
      count = std::min(count, frames);
      index = ((start % frames) + frames) % frames;
    } else if (index < 0) {
      // A source that starts before the track still advances through its first frames.
      for (; i < count && index < 0; ++i, ++index) {
        float l = 0.0f, r = 0.0f;
        source(i, l, r);
      }
    }
    for (; i < count; ++i) {
      if (index == frames) {
        if (!periodic_) return;
        index = 0;
      }
      float l = 0.0f, r = 0.0f;
      source(i, l, r);
      left_[static_cast<size_t>(index)] += l;
      right_[static_cast<size_t>(index)] += r;
      ++index;
    }
  }

  // Mixes rendered samples from frame start: a mono note panned, or a stereo pair.
  void MixBuffer(long start, const float* mono, long count, float pan);
  void MixBuffers(long start, const float* left, const float* right, long count);

  // Runs effect(left, right) over every frame in order, in place. On a periodic track the
  // effect first runs over the last warmupSeconds of the cycle with its output thrown away.
  template <class Effect>
  void Process(Effect&& effect, double warmupSeconds = 2.0) {
    const long frames = Frames();
    if (periodic_) {
      const long warmup = std::min(frames, FrameAt(warmupSeconds));
      for (long i = frames - warmup; i < frames; ++i) {
        float l = left_[static_cast<size_t>(i)], r = right_[static_cast<size_t>(i)];
        effect(l, r);
      }
    }
    for (long i = 0; i < frames; ++i) effect(left_[static_cast<size_t>(i)], right_[static_cast<size_t>(i)]);
  }

  // Adds another track of the same rate and length, scaled.
  void Add(const StereoTrack& other, float gain);
  void Scale(float gain);
  [[nodiscard]] float Peak() const;

  // Removes the DC offset nobody hears but every speaker pays for.
  void RemoveDc();
  // Raised-cosine fades at both ends of a one-shot sound, so it never starts or stops with a click.
  void FadeEnds(float fadeInSeconds, float fadeOutSeconds);

 private:
  static void PanGains(float pan, float& left, float& right);
  // Calls segment(trackFrame, sourceFrame, frames) for the contiguous runs a source of count
  // frames from start covers: clipped at the ends of a one-shot track, wrapped on a periodic one.
  template <class Segment>
  void ForEachRun(long start, long count, Segment&& segment) const {
    const long frames = Frames();
    if (frames == 0 || count <= 0) return;
    if (periodic_) {
      long index = ((start % frames) + frames) % frames;
      long done = 0;
      count = std::min(count, frames);
      while (done < count) {
        const long run = std::min(count - done, frames - index);
        segment(index, done, run);
        done += run;
        index = 0;
      }
      return;
    }
    const long skip = std::max(0L, -start);
    const long end = std::min(frames, start + count);
    if (start + skip < end) segment(start + skip, skip, end - start - skip);
  }

  int sampleRate_ = 44100;
  bool periodic_ = false;
  std::vector<float> left_;
  std::vector<float> right_;
};

}  // namespace cubiklo::desktop
