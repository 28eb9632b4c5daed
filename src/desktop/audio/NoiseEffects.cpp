// Effects built from noise and voices: the door, the crash, the plane, crying and screaming.
// All cartoon-sized: short, rounded and a little silly rather than realistic.

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

#include "desktop/audio/Instruments.h"
#include "desktop/audio/Prng.h"
#include "desktop/audio/Reverb.h"
#include "desktop/audio/SoundRecipes.h"
#include "desktop/audio/SvFilter.h"

namespace cubiklo::desktop::recipes {

namespace {

using instruments::VoiceShape;

constexpr float kPi = std::numbers::pi_v<float>;
constexpr long kControlFrames = 32;

void AddRoom(StereoTrack& track, const Reverb::Room& room) {
  Reverb reverb(track.SampleRate(), room);
  track.Process([&](float& l, float& r) { reverb.Process(l, r); });
}

// 0 at u = 0 and 1, 1 at u = 0.5: a smooth hump for swells.
float Hump(float u) { return u <= 0.0f || u >= 1.0f ? 0.0f : std::sin(kPi * u); }

// A dull knock: a sine that drops in pitch as it dies, the body of any impact.
void AddThump(StereoTrack& track, double at, float fromHz, float toHz, float decay, float level) {
  const float rate = track.Rate();
  const float factor = std::exp(-1.0f / (decay * rate));
  const float pitchFactor = std::exp(-1.0f / (0.04f * rate));
  float amplitude = level;
  float drop = 1.0f;
  float phase = 0.0f;
  const Wavetable& sine = Wavetable::Sine();
  track.Mix(track.FrameAt(at), track.FrameAt(decay * 8.0f), 0.0f, [&](long i) {
    const float attack = std::min(1.0f, static_cast<float>(i) / (0.002f * rate));
    const float value = attack * amplitude * sine.At(phase);
    phase += (toHz + (fromHz - toHz) * drop) / rate;
    if (phase >= 1.0f) phase -= 1.0f;
    drop *= pitchFactor;
    amplitude *= factor;
    return value;
  });
}

// A burst of filtered noise with a quick attack and an exponential decay.
struct Burst {
  float decay = 0.05f;
  float cutoff = 2000.0f;
  float q = 0.7f;
  enum class Band { Low, Band, High } band = Band::Low;
  float level = 1.0f;
  float pan = 0.0f;
};
void AddBurst(StereoTrack& track, double at, const Burst& burst, Prng& rng) {
  const float rate = track.Rate();
  SvFilter filter(track.SampleRate(), burst.cutoff, burst.q);
  const float factor = std::exp(-1.0f / (burst.decay * rate));
  float amplitude = burst.level;
  track.Mix(track.FrameAt(at), track.FrameAt(burst.decay * 8.0f + 0.01f), burst.pan, [&](long i) {
    const float attack = std::min(1.0f, static_cast<float>(i) / (0.001f * rate));
    const SvFilter::Output out = filter.Process(rng.Bipolar());
    const float shaped = burst.band == Burst::Band::Low    ? out.low
                         : burst.band == Burst::Band::Band ? out.band
                                                           : out.high;
    const float value = attack * amplitude * shaped;
    amplitude *= factor;
    return value;
  });
}

}  // namespace

StereoTrack Door(int sampleRate) {
  Prng rng(0x444f4f52ULL);
  StereoTrack track(sampleRate, 1.3, false);
  const float rate = track.Rate();
  // The air pushed by the door as it swings, sweeping up and back down.
  {
    SvFilter sweep(sampleRate, 300.0f, 1.2f);
    SvFilter soften(sampleRate, 1500.0f, 0.7f);
    const long frames = track.FrameAt(0.75);
    track.MixStereo(0, frames, [&](long i, float& left, float& right) {
      const float u = static_cast<float>(i) / static_cast<float>(frames);
      if (i % kControlFrames == 0) sweep.Tune(250.0f + 650.0f * Hump(std::min(1.0f, u * 1.3f)), 1.2f);
      const float value = 0.3f * std::pow(Hump(u), 1.5f) * soften.Low(sweep.Band(rng.Bipolar()));
      left = value * (1.0f - 0.4f * u);
      right = value * (0.6f + 0.4f * u);
    });
  }
  // The hinge: stick-slip pulses whose rate climbs from a slow creak into a short squeak and back
  // down, ringing the wooden panel.
  {
    std::array<SvFilter, 3> panel{SvFilter(sampleRate, 900.0f, 6.0f), SvFilter(sampleRate, 1750.0f, 6.0f),
                                  SvFilter(sampleRate, 2900.0f, 5.0f)};
    SvFilter pitch(sampleRate, 700.0f, 0.7f);
    const long frames = track.FrameAt(0.5);
    float untilPulse = 0.0f;
    track.Mix(track.FrameAt(0.05), frames, -0.2f, [&](long i) {
      const float u = static_cast<float>(i) / static_cast<float>(frames);
      float excitation = 0.0f;
      untilPulse -= 1.0f;
      if (untilPulse <= 0.0f) {
        excitation = 1.0f;
        // A little unevenness per pulse makes it wood rather than a buzzer.
        const float pulsesPerSecond = (70.0f + 330.0f * std::pow(Hump(u), 1.5f)) * rng.Range(0.97f, 1.03f);
        untilPulse += rate / pulsesPerSecond;
      }
      const float ring =
          panel[0].Band(excitation) + 0.6f * panel[1].Band(excitation) + 0.3f * panel[2].Band(excitation);
      return 3.0f * std::pow(Hump(u), 0.6f) * (ring + 0.5f * pitch.Low(excitation));
    });
  }
  // Shut: a soft thud, the rattle of the frame and the latch clicking in.
  AddThump(track, 0.72, 90.0f, 50.0f, 0.07f, 0.9f);
  AddBurst(track, 0.72, {.decay = 0.02f, .cutoff = 500.0f, .q = 0.7f, .band = Burst::Band::Low, .level = 1.2f}, rng);
  AddBurst(track, 0.735, {.decay = 0.0008f, .cutoff = 2500.0f, .q = 4.0f, .band = Burst::Band::Band, .level = 1.0f},
           rng);
  AddRoom(track, {.size = 0.6f, .damping = 0.5f, .wet = 0.3f});
  return track;
}

StereoTrack Cry(int sampleRate) {
  Prng rng(0x435259ULL);
  StereoTrack track(sampleRate, 1.7, false);
  // "Boo-hoo-hooooo": two short sobs and a wail, each wobbling as the breath shakes.
  struct Sob {
    float start = 0.0f, length = 0.2f;
    float fromHz = 400.0f, toHz = 300.0f;
    float fromF1 = 320.0f, fromF2 = 870.0f, toF1 = 320.0f, toF2 = 870.0f;
    float wobbleHz = 6.0f;  // how fast the breath shakes the voice
  };
  constexpr float kChild = 1.2f;  // a small, high voice is sad without being distressing
  constexpr std::array sobs{Sob{0.0f, 0.26f, 440.0f, 360.0f, 320, 870, 570, 840, 8.0f},
                            Sob{0.32f, 0.24f, 420.0f, 340.0f, 320, 870, 570, 840, 8.0f},
                            Sob{0.64f, 0.75f, 460.0f, 300.0f, 730, 1090, 320, 870, 6.0f}};
  const float total = 1.42f;
  instruments::AddVoice(track, 0.0, total, 0.0f, rng, [&sobs](float t) {
    VoiceShape shape;
    shape.level = 0.0f;
    shape.breath = 0.15f;
    for (const Sob& s : sobs) {
      if (t < s.start || t >= s.start + s.length) continue;
      const float u = (t - s.start) / s.length;
      const float wobble = std::sin(2.0f * kPi * s.wobbleHz * t);
      shape.pitch = (s.fromHz + (s.toHz - s.fromHz) * u) * (1.0f + 0.06f * wobble);
      shape.f1 = kChild * (s.fromF1 + (s.toF1 - s.fromF1) * u);
      shape.f2 = kChild * (s.fromF2 + (s.toF2 - s.fromF2) * u);
      shape.f3 = kChild * 2400.0f;
      shape.level = std::pow(Hump(u), 0.8f) * (1.0f + 0.3f * wobble);
      return shape;
    }
    shape.pitch = 400.0f;
    return shape;
  });
  // Catching breath between sobs, and a sniff at the end.
  for (const double at : {0.265, 0.575}) {
    SvFilter gasp(sampleRate, 1800.0f, 2.0f);
    const long frames = track.FrameAt(0.05);
    track.Mix(track.FrameAt(at), frames, 0.0f, [&](long i) {
      const float u = static_cast<float>(i) / static_cast<float>(frames);
      return 0.15f * Hump(u) * u * gasp.Band(rng.Bipolar());
    });
  }
  {
    SvFilter sniff(sampleRate, 2500.0f, 1.0f);
    const long frames = track.FrameAt(0.13);
    track.Mix(track.FrameAt(1.45), frames, 0.0f, [&](long i) {
      const float u = static_cast<float>(i) / static_cast<float>(frames);
      return 0.08f * Hump(u) * sniff.Band(rng.Bipolar());
    });
  }
  AddRoom(track, {.size = 0.6f, .damping = 0.5f, .wet = 0.25f});
  return track;
}

StereoTrack RageWindow(int sampleRate) {
  Prng rng(0x52414745ULL);
  StereoTrack track(sampleRate, 1.7, false);
  const float seconds = 1.55f;
  // "Aaaaaah!": up into the scream, hold it, then fall away with it.
  instruments::AddVoice(track, 0.0, seconds, 0.0f, rng, [seconds](float t) {
    VoiceShape shape;
    float hz = 0.0f;
    if (t < 0.15f) {
      hz = 560.0f + 220.0f * (t / 0.15f);
    } else if (t < 0.35f) {
      hz = 780.0f;
    } else {
      hz = 780.0f * std::pow(200.0f / 780.0f, std::min(1.0f, (t - 0.35f) / 1.2f));
    }
    // Two unrelated wobbles make the voice strain rather than sing.
    const float strain = 0.03f * std::sin(2.0f * kPi * 7.0f * t) + 0.012f * std::sin(2.0f * kPi * 13.3f * t + 1.0f);
    shape.pitch = hz * (1.0f + strain);
    shape.f1 = 880.0f;
    shape.f2 = 1300.0f;
    shape.f3 = 2800.0f;
    const float attack = std::min(1.0f, t / 0.04f);
    const float away = t < 0.5f ? 1.0f : 1.0f - 0.65f * (t - 0.5f) / (seconds - 0.5f);
    const float end = std::min(1.0f, (seconds - t) / 0.15f);
    shape.level = attack * away * std::max(0.0f, end);
    shape.breath = 0.25f;
    return shape;
  });
  // Falling away from the listener, the highs go first.
  SvFilter distanceLeft(sampleRate, 7000.0f, 0.7f);
  SvFilter distanceRight(sampleRate, 7000.0f, 0.7f);
  long frame = 0;
  const float rate = track.Rate();
  track.Process([&](float& l, float& r) {
    if (frame % kControlFrames == 0) {
      const float t = static_cast<float>(frame) / rate;
      const float cutoff = 7000.0f - 5200.0f * std::clamp((t - 0.4f) / 1.2f, 0.0f, 1.0f);
      distanceLeft.Tune(cutoff, 0.7f);
      distanceRight.Tune(cutoff, 0.7f);
    }
    ++frame;
    l = distanceLeft.Low(l);
    r = distanceRight.Low(r);
  });
  AddRoom(track, {.size = 0.7f, .damping = 0.5f, .wet = 0.35f});
  return track;
}

StereoTrack RageDestroy(int sampleRate) {
  Prng rng(0x534d415348ULL);
  StereoTrack track(sampleRate, 1.3, false);
  const float rate = track.Rate();
  // The blow, and the case cracking a moment later.
  AddBurst(track, 0.0, {.decay = 0.008f, .cutoff = 2000.0f, .q = 0.7f, .band = Burst::Band::High, .level = 0.6f}, rng);
  AddBurst(track, 0.0, {.decay = 0.05f, .cutoff = 5000.0f, .q = 0.7f, .band = Burst::Band::Low, .level = 0.8f}, rng);
  AddThump(track, 0.0, 85.0f, 40.0f, 0.09f, 0.9f);
  AddBurst(track, 0.085, {.decay = 0.035f, .cutoff = 1500.0f, .q = 1.5f, .band = Burst::Band::Band, .level = 0.9f},
           rng);
  AddThump(track, 0.085, 70.0f, 45.0f, 0.06f, 0.5f);
  // The electronics giving up: a short falling buzz, sputtering.
  {
    SvFilter buzz(sampleRate, 1200.0f, 1.5f);
    const long frames = track.FrameAt(0.3);
    float phase = 0.0f;
    float gate = 1.0f;
    track.Mix(track.FrameAt(0.1), frames, 0.2f, [&](long i) {
      const float u = static_cast<float>(i) / static_cast<float>(frames);
      const float hz = 150.0f - 90.0f * u;
      if (i % kControlFrames == 0) gate = rng.Uniform() < 0.3f ? 0.1f : 1.0f;
      const float value = buzz.Band(instruments::Saw(phase, hz / rate) * gate);
      phase += hz / rate;
      if (phase >= 1.0f) phase -= 1.0f;
      return 0.18f * (1.0f - u) * std::min(1.0f, u / 0.02f) * value;
    });
  }
  // Bits of glass and plastic raining down, most of them early.
  for (int piece = 0; piece < 16; ++piece) {
    const float u = rng.Uniform();
    const double at = 0.06 + 0.9 * u * u;
    const float fade = 1.0f - 0.7f * static_cast<float>(at);
    const float pan = rng.Range(-0.7f, 0.7f);
    if (rng.Uniform() < 0.5f) {
      instruments::AddPartials(track, {at, rng.Range(2000.0f, 4500.0f), 0.15f, 0.2f * fade, pan},
                               {{1.0f, 1.0f, rng.Range(0.03f, 0.09f)}, {2.32f, 0.4f, 0.03f}}, 0.0005f, 0.05f);
    } else {
      AddBurst(track, at,
               {.decay = 0.001f,
                .cutoff = rng.Range(700.0f, 1800.0f),
                .q = 6.0f,
                .band = Burst::Band::Band,
                .level = 0.6f * fade,
                .pan = pan},
               rng);
    }
  }
  AddRoom(track, {.size = 0.7f, .damping = 0.5f, .wet = 0.35f});
  return track;
}

StereoTrack Plane(int sampleRate) {
  Prng rng(0x504c414e45ULL);
  const double seconds = 2.4;
  StereoTrack track(sampleRate, seconds, false);
  const float rate = track.Rate();
  // A jet passing overhead from left to right; the pitch drops as it goes by (Doppler).
  constexpr float kSpeed = 90.0f;    // m/s
  constexpr float kClosest = 25.0f;  // m
  constexpr float kSound = 343.0f;   // m/s
  const float passAt = static_cast<float>(seconds) / 2.0f;
  static const Wavetable engine{1.0f, 0.6f, 0.45f, 0.3f, 0.2f, 0.12f, 0.08f};
  // Where the plane is, worked out every few milliseconds and blended in between.
  struct Pass {
    float doppler = 1.0f;  // pitch factor
    float near = 0.0f;     // closest distance / distance
    float left = 0.0f, right = 0.0f;
  };
  const auto passAtTime = [&](float t) {
    const float x = kSpeed * (t - passAt);
    const float distance = std::sqrt(kClosest * kClosest + x * x);
    const float receding = kSpeed * x / distance;
    Pass p;
    p.doppler = kSound / (kSound + receding);
    p.near = kClosest / distance;
    const float window = std::sqrt(Hump(t / static_cast<float>(seconds)));
    const float level = std::pow(p.near, 1.3f) * window;
    const float angle = (std::clamp(x / distance, -1.0f, 1.0f) + 1.0f) * kPi / 4.0f;
    p.left = level * std::cos(angle);
    p.right = level * std::sin(angle);
    return p;
  };
  SvFilter roar(sampleRate, 900.0f, 0.7f);
  SvFilter air(sampleRate, 3000.0f, 0.7f);
  float enginePhase = 0.0f;
  float whinePhase = 0.0f;
  Pass from = passAtTime(0.0f);
  Pass to = from;
  const Wavetable& sine = Wavetable::Sine();
  track.MixStereo(0, track.Frames(), [&](long i, float& left, float& right) {
    const long intoBlock = i % kControlFrames;
    if (intoBlock == 0) {
      from = to;
      to = passAtTime(static_cast<float>(i + kControlFrames) / rate);
      roar.Tune(900.0f * from.doppler, 0.7f);
      // Air swallows the highs of a distant plane.
      air.Tune(1500.0f + 7000.0f * from.near * from.near, 0.7f);
    }
    const float blend = static_cast<float>(intoBlock) / static_cast<float>(kControlFrames);
    const float doppler = from.doppler + blend * (to.doppler - from.doppler);
    const float drone = engine.At(enginePhase);
    const float whine = from.near * from.near * sine.At(whinePhase);
    enginePhase += 110.0f * doppler / rate;
    if (enginePhase >= 1.0f) enginePhase -= 1.0f;
    whinePhase += 2400.0f * doppler / rate;
    if (whinePhase >= 1.0f) whinePhase -= 1.0f;
    const float value = air.Low(0.5f * drone + 1.4f * roar.Band(rng.Bipolar()) + 0.25f * whine);
    left = value * (from.left + blend * (to.left - from.left));
    right = value * (from.right + blend * (to.right - from.right));
  });
  AddRoom(track, {.size = 0.6f, .damping = 0.6f, .wet = 0.2f});
  return track;
}

}  // namespace cubiklo::desktop::recipes
