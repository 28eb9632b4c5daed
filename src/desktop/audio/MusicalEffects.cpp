// Effects that are little tunes or tuned objects: jingles, chimes, whistles, bells.
// They share the music's key of C so that they sit over the background loop without clashing.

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

using instruments::Hz;
using instruments::Partial;
using instruments::Vibrato;

constexpr long kControlFrames = 32;

void AddRoom(StereoTrack& track, const Reverb::Room& room) {
  Reverb reverb(track.SampleRate(), room);
  track.Process([&](float& l, float& r) { reverb.Process(l, r); });
}

// A short noise burst ringing a band-pass resonator: clicks, ticks, latches.
void AddTick(StereoTrack& track, double at, float hz, float q, float decay, float level, float pan, Prng& rng) {
  SvFilter resonator(track.SampleRate(), hz, q);
  const float factor = std::exp(-1.0f / (decay * track.Rate()));
  float burst = 1.0f;
  track.Mix(track.FrameAt(at), track.FrameAt(decay * 10.0f + q / hz * 3.0f), pan, [&](long) {
    const float value = resonator.Band(burst * rng.Bipolar());
    burst *= factor;
    return level * value;
  });
}

// A whistled note: a sine gliding from one pitch to another with a breathy edge.
void AddWhistle(StereoTrack& track, double at, float length, float fromHz, float toHz, float glide, float level,
                Prng& rng) {
  const float rate = track.Rate();
  SvFilter breath(track.SampleRate(), fromHz, 10.0f);
  float phase = 0.0f;
  const Wavetable& sine = Wavetable::Sine();
  track.Mix(track.FrameAt(at), track.FrameAt(length), 0.0f, [&](long i) {
    const float t = static_cast<float>(i) / rate;
    const float g = std::min(1.0f, t / glide);
    // Eases out of the glide the way lips settle on a note.
    const float hz = (fromHz + (toHz - fromHz) * (1.0f - (1.0f - g) * (1.0f - g))) *
                     (1.0f + 0.012f * std::min(1.0f, t / 0.08f) * sine.At(7.0f * t));
    if (i % kControlFrames == 0) breath.Tune(hz, 10.0f);
    const float body = sine.At(phase) + 0.6f * breath.Band(rng.Bipolar());
    phase += hz / rate;
    if (phase >= 1.0f) phase -= 1.0f;
    const float edge = std::min({1.0f, t / 0.012f, (length - t) / 0.04f});
    return level * std::max(0.0f, edge) * body;
  });
}

// A trombone "womp": a brassy saw whose low-pass opens and closes like a hand over the bell.
void AddWomp(StereoTrack& track, double at, float length, float fromHz, float toHz, float wobble, float level) {
  const float rate = track.Rate();
  SvFilter wah(track.SampleRate(), fromHz, 2.2f);
  SvFilter body(track.SampleRate(), 2400.0f, 0.7f);
  float phase = 0.0f;
  const Wavetable& sine = Wavetable::Sine();
  track.Mix(track.FrameAt(at), track.FrameAt(length), 0.0f, [&](long i) {
    const float t = static_cast<float>(i) / rate;
    const float u = t / length;
    const float bend = std::pow(toHz / fromHz, u * u);
    const float shake = 1.0f + wobble * std::min(1.0f, u * 2.0f) * sine.At(5.5f * t);
    const float hz = fromHz * bend * shake;
    if (i % kControlFrames == 0) {
      const float open = std::sin(std::numbers::pi_v<float> * std::min(1.0f, u * 1.6f));
      wah.Tune(hz * (1.5f + 5.0f * open), 2.2f);
    }
    const float increment = hz / rate;
    const float value = body.Low(wah.Low(instruments::Saw(phase, increment)));
    phase += increment;
    if (phase >= 1.0f) phase -= 1.0f;
    const float edge = std::min({1.0f, t / 0.02f, (length - t) / 0.08f});
    return level * std::max(0.0f, edge) * value;
  });
}

}  // namespace

StereoTrack Gameover(int sampleRate) {
  StereoTrack track(sampleRate, 2.4, false);
  static const Wavetable flute{1.0f, 0.12f, 0.05f, 0.02f};
  // Down the C minor triad and on to the tonic: the tune gives up.
  struct Step {
    double at = 0.0;
    int note = 60;
    float length = 0.1f;
  };
  constexpr std::array steps{Step{0.0, 72, 0.27f}, Step{0.3, 67, 0.27f}, Step{0.6, 63, 0.27f}, Step{0.9, 62, 0.27f},
                             Step{1.2, 60, 0.85f}};
  for (const Step& s : steps) {
    const bool last = s.note == 60;
    instruments::AddElectricPiano(track, {s.at, Hz(static_cast<float>(s.note)), s.length, 0.5f, 0.0f});
    instruments::AddWaveNote(track, {s.at, Hz(static_cast<float>(s.note + 12)), s.length, 0.14f, 0.1f}, flute,
                             {.attack = 0.04f, .decay = 0.0f, .sustain = 1.0f, .length = 0.0f, .release = 0.12f},
                             last ? Vibrato{5.0f, 0.25f, 0.2f} : Vibrato{});
  }
  for (const int note : {48, 51, 55}) {
    instruments::AddPad(track, {1.2, Hz(static_cast<float>(note)), 0.75f, 0.12f, 0.0f}, 0.15f, 0.35f);
  }
  AddRoom(track, {.size = 0.78f, .damping = 0.5f, .wet = 0.4f});
  return track;
}

StereoTrack Cv(int sampleRate) {
  Prng rng(0x43565fULL);
  StereoTrack track(sampleRate, 1.4, false);
  // A sheet of paper landing on the desk: crackling, bright, brief.
  SvFilter paper(sampleRate, 4500.0f, 0.7f);
  float grain = 0.0f;
  const long rustle = track.FrameAt(0.16);
  track.Mix(0, rustle, -0.1f, [&](long i) {
    if (rng.Uniform() < 0.02f) grain = rng.Range(0.4f, 1.0f);
    grain *= 0.996f;
    const float u = static_cast<float>(i) / static_cast<float>(rustle);
    return 0.5f * std::sin(std::numbers::pi_v<float> * u) * paper.Band(grain * rng.Bipolar());
  });
  // Then a friendly rising fourth on a small chime.
  const auto chime = [&](double at, int note, float level, float pan) {
    instruments::AddPartials(track, {at, Hz(static_cast<float>(note)), 1.0f, level, pan},
                             {{1.0f, 1.0f, 0.32f}, {2.0f, 0.3f, 0.18f}, {3.0f, 0.1f, 0.1f}, {5.4f, 0.04f, 0.05f}});
  };
  chime(0.06, 79, 0.5f, -0.15f);
  chime(0.18, 84, 0.6f, 0.15f);
  AddRoom(track, {.size = 0.7f, .damping = 0.4f, .wet = 0.35f});
  return track;
}

StereoTrack BackToWork(int sampleRate) {
  Prng rng(0x4241434bULL);
  StereoTrack track(sampleRate, 0.8, false);
  // "Hey, you!": two quick rising whistles, the second one held.
  AddWhistle(track, 0.0, 0.13f, 1150.0f, 1550.0f, 0.08f, 0.6f, rng);
  AddWhistle(track, 0.17, 0.26f, 1300.0f, 1850.0f, 0.07f, 0.7f, rng);
  AddRoom(track, {.size = 0.5f, .damping = 0.5f, .wet = 0.25f});
  return track;
}

StereoTrack Yay(int sampleRate) {
  StereoTrack track(sampleRate, 1.6, false);
  // A quick strummed C major arpeggio up an octave...
  constexpr std::array arpeggio{72, 76, 79, 84};
  for (size_t n = 0; n < arpeggio.size(); ++n) {
    instruments::AddPartials(
        track,
        {0.07 * static_cast<double>(n), Hz(static_cast<float>(arpeggio[n])), 0.8f, 0.45f,
         -0.3f + 0.2f * static_cast<float>(n)},
        {{1.0f, 1.0f, 0.35f}, {2.0f, 0.5f, 0.2f}, {3.0f, 0.3f, 0.12f}, {4.0f, 0.18f, 0.08f}, {5.0f, 0.1f, 0.05f}},
        0.001f, 0.1f);
  }
  // ...landing in a sparkle of glockenspiel above it.
  constexpr std::array sparkle{88, 91, 96};
  for (size_t n = 0; n < sparkle.size(); ++n) {
    instruments::AddPartials(track,
                             {0.28 + 0.03 * static_cast<double>(n), Hz(static_cast<float>(sparkle[n])), 1.0f, 0.2f,
                              0.25f - 0.25f * static_cast<float>(n)},
                             {{1.0f, 1.0f, 0.32f}, {2.76f, 0.3f, 0.12f}, {5.4f, 0.1f, 0.05f}});
  }
  AddRoom(track, {.size = 0.72f, .damping = 0.4f, .wet = 0.3f});
  return track;
}

StereoTrack Ui(int sampleRate) {
  Prng rng(0x5549ULL);
  StereoTrack track(sampleRate, 0.15, false);
  // A soft wooden "tock": a sine dropping in pitch, with a faint tick on top.
  const float rate = track.Rate();
  const float decay = std::exp(-1.0f / (0.01f * rate));
  float level = 1.0f;
  float phase = 0.0f;
  const Wavetable& sine = Wavetable::Sine();
  track.Mix(0, track.Frames(), 0.0f, [&](long i) {
    const float t = static_cast<float>(i) / rate;
    const float hz = 900.0f + 500.0f * std::exp(-t / 0.006f);
    const float attack = std::min(1.0f, t / 0.0008f);
    const float value = attack * level * (sine.At(phase) + 0.15f * sine.At(2.0f * phase));
    level *= decay;
    phase += hz / rate;
    return 0.8f * value;
  });
  AddTick(track, 0.0, 3500.0f, 2.0f, 0.001f, 0.25f, 0.0f, rng);
  return track;
}

StereoTrack LevelUp(int sampleRate) {
  StereoTrack track(sampleRate, 1.9, false);
  // "Ta-ta-ta-taaa, ta-taaaa": up the C major triad, then a held fifth over a full chord.
  struct Step {
    double at = 0.0;
    int note = 60;
    float length = 0.1f;
  };
  constexpr std::array fanfare{Step{0.0, 67, 0.09f},  Step{0.12, 72, 0.09f}, Step{0.24, 76, 0.09f},
                               Step{0.36, 79, 0.26f}, Step{0.66, 76, 0.09f}, Step{0.78, 79, 0.7f}};
  for (const Step& s : fanfare) {
    const bool held = s.length > 0.5f;
    instruments::AddBrass(track, {s.at, Hz(static_cast<float>(s.note)), s.length, 0.5f, 0.0f},
                          held ? Vibrato{5.5f, 0.15f, 0.25f} : Vibrato{});
  }
  instruments::AddBrass(track, {0.78, Hz(72.0f), 0.7f, 0.3f, -0.35f});
  instruments::AddBrass(track, {0.78, Hz(76.0f), 0.7f, 0.3f, 0.35f});
  instruments::AddBrass(track, {0.78, Hz(60.0f), 0.7f, 0.3f, 0.0f});
  for (const int note : {91, 96}) {
    instruments::AddPartials(track, {0.78, Hz(static_cast<float>(note)), 0.8f, 0.12f, 0.0f},
                             {{1.0f, 1.0f, 0.5f}, {2.76f, 0.3f, 0.15f}, {5.4f, 0.1f, 0.06f}});
  }
  AddRoom(track, {.size = 0.8f, .damping = 0.45f, .wet = 0.35f});
  return track;
}

StereoTrack Fired(int sampleRate) {
  StereoTrack track(sampleRate, 2.0, false);
  // The sad trombone: three sinking womps, the last one sagging and shaking.
  AddWomp(track, 0.0, 0.3f, Hz(58.0f), Hz(57.8f), 0.0f, 0.6f);
  AddWomp(track, 0.34, 0.3f, Hz(57.0f), Hz(56.8f), 0.0f, 0.6f);
  AddWomp(track, 0.68, 0.75f, Hz(56.0f), Hz(54.6f), 0.025f, 0.65f);
  AddRoom(track, {.size = 0.65f, .damping = 0.5f, .wet = 0.3f});
  return track;
}

StereoTrack PayMoney(int sampleRate) {
  Prng rng(0x50415955ULL);
  StereoTrack track(sampleRate, 1.8, false);
  const float rate = track.Rate();
  // "Cha": the ratchet of the drawer, a brush of noise and the drawer hitting its stop.
  for (int click = 0; click < 4; ++click) {
    AddTick(track, 0.022 * click, rng.Range(2500.0f, 3200.0f), 6.0f, 0.0005f, 0.9f, -0.1f, rng);
  }
  SvFilter hiss(sampleRate, 6000.0f, 0.7f);
  const float hissDecay = std::exp(-1.0f / (0.035f * rate));
  float hissLevel = 0.3f;
  track.Mix(0, track.FrameAt(0.2), 0.0f, [&](long i) {
    const float attack = std::min(1.0f, static_cast<float>(i) / (0.005f * rate));
    const float value = attack * hissLevel * hiss.Band(rng.Bipolar());
    hissLevel *= hissDecay;
    return value;
  });
  float thunkPhase = 0.0f;
  float thunkLevel = 0.5f;
  const float thunkDecay = std::exp(-1.0f / (0.03f * rate));
  const Wavetable& sine = Wavetable::Sine();
  track.Mix(track.FrameAt(0.09), track.FrameAt(0.2), 0.0f, [&](long i) {
    const float t = static_cast<float>(i) / rate;
    const float attack = std::min(1.0f, t / 0.002f);
    const float value = attack * thunkLevel * sine.At(thunkPhase);
    thunkPhase += (80.0f + 30.0f * std::exp(-t / 0.02f)) / rate;
    thunkLevel *= thunkDecay;
    return value;
  });
  // "Ching": the register's bell, two close partials beating for the shimmer.
  instruments::AddPartials(track, {0.12, 1760.0f, 1.4f, 0.6f, 0.1f},
                           {{1.0f, 1.0f, 0.42f},
                            {1.004f, 0.7f, 0.38f},
                            {2.0f, 0.3f, 0.3f},
                            {2.76f, 0.4f, 0.22f},
                            {5.4f, 0.15f, 0.1f},
                            {8.93f, 0.05f, 0.05f}},
                           0.001f, 0.1f);
  // And a few coins settling in the tray.
  for (int coin = 0; coin < 6; ++coin) {
    const double at = 0.2 + 0.5 * rng.Uniform() * rng.Uniform();
    instruments::AddPartials(
        track, {at, rng.Range(3500.0f, 5500.0f), 0.2f, 0.12f * (1.0f - static_cast<float>(at)), rng.Range(-0.5f, 0.5f)},
        {{1.0f, 1.0f, rng.Range(0.03f, 0.06f)}, {2.7f, 0.4f, 0.03f}}, 0.0005f, 0.05f);
  }
  AddRoom(track, {.size = 0.6f, .damping = 0.4f, .wet = 0.3f});
  return track;
}

}  // namespace cubiklo::desktop::recipes
