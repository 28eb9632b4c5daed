// The three loops that play together for the whole run: music, office air and typing.
// They are quiet, soft-edged and free of anything that stands out, because a sound that catches
// the ear once catches it again every cycle.

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <vector>

#include "desktop/audio/Instruments.h"
#include "desktop/audio/Prng.h"
#include "desktop/audio/Reverb.h"
#include "desktop/audio/SoundRecipes.h"
#include "desktop/audio/SvFilter.h"

namespace cubiklo::desktop::recipes {

namespace {

using instruments::Hz;
using instruments::Note;

// ---- Main: eight bars of a slow, mellow groove in C major ----

constexpr double kBeat = 0.5;  // 120 beats a minute, felt in half time
constexpr int kBars = 8;
constexpr double kBar = 4 * kBeat;

struct Chord {
  double beat = 0.0;  // from the start of the loop
  double beats = 4.0;
  int bass = 36;
  std::array<int, 4> voicing{};
};

// IV - iii - ii - I, played twice under the melody. Rootless voicings keep the chords soft and
// close together.
constexpr int kBandBars = 4;
constexpr std::array kChords{
    Chord{0, 4, 41, {57, 60, 64, 67}},   // Fmaj9
    Chord{4, 4, 40, {55, 59, 62, 64}},   // Em7 with an added 11th on top
    Chord{8, 4, 38, {53, 57, 60, 64}},   // Dm9
    Chord{12, 4, 36, {52, 55, 59, 62}},  // Cmaj9
};

struct MelodyNote {
  double beat = 0.0;
  int note = 60;
  double beats = 1.0;
};

// A question in bars 1-4, its answer in bars 5-8, moving mostly on the pentatonic notes of C.
constexpr std::array kMelody{
    MelodyNote{0, 76, 1},    MelodyNote{1, 79, 1},      MelodyNote{2, 81, 2},                                //
    MelodyNote{4, 79, 1.5},  MelodyNote{5.5, 76, 0.5},  MelodyNote{6, 74, 2},                                //
    MelodyNote{8, 72, 1},    MelodyNote{9, 74, 1},      MelodyNote{10, 76, 1},   MelodyNote{11, 69, 1},      //
    MelodyNote{12, 67, 3},                                                                                   //
    MelodyNote{16, 72, 1},   MelodyNote{17, 76, 1},     MelodyNote{18, 79, 1.5}, MelodyNote{19.5, 81, 0.5},  //
    MelodyNote{20, 83, 2},   MelodyNote{22, 79, 1},     MelodyNote{23, 76, 1},                               //
    MelodyNote{24, 74, 1.5}, MelodyNote{25.5, 72, 0.5}, MelodyNote{26, 71, 1},   MelodyNote{27, 74, 1},      //
    MelodyNote{28, 72, 3},
};

// Played by hand: never exactly on the grid, never twice at the same strength.
double Humanize(Prng& rng) { return 0.006 * rng.Bipolar(); }

void AddComping(StereoTrack& track, const Chord& chord, Prng& rng) {
  // The chord on the downbeat, and a softer push on the "and" of beat two, each lightly strummed.
  const std::array<double, 2> hits{0.0, 2.5};
  for (const double hit : hits) {
    const bool push = hit > 0.0;
    const double beats = push ? chord.beats - hit - 0.2 : 1.8;
    for (size_t n = 0; n < chord.voicing.size(); ++n) {
      const double strum = 0.008 * static_cast<double>(n);
      const float level = (push ? 0.13f : 0.19f) * rng.Range(0.85f, 1.1f);
      const float pan = -0.3f + 0.2f * static_cast<float>(n);
      instruments::AddElectricPiano(
          track, {(chord.beat + hit) * kBeat + strum + Humanize(rng), Hz(static_cast<float>(chord.voicing[n])),
                  static_cast<float>(beats * kBeat), level, pan});
    }
  }
}

void AddPadChord(StereoTrack& track, const Chord& chord) {
  for (const int note : chord.voicing) {
    instruments::AddPad(
        track, {chord.beat * kBeat, Hz(static_cast<float>(note)), static_cast<float>(chord.beats * kBeat), 0.05f, 0.0f},
        0.5f, 0.9f);
  }
}

void AddBassLine(StereoTrack& track, const Chord& chord, Prng& rng) {
  static const Wavetable bass{1.0f, 0.5f, 0.16f, 0.05f};
  const Envelope::Shape pluck{.attack = 0.012f, .decay = 0.6f, .sustain = 0.35f, .length = 0.0f, .release = 0.1f};
  const float root = Hz(static_cast<float>(chord.bass));
  // The root on the downbeat and again, softer, with the push.
  instruments::AddWaveNote(track, {chord.beat * kBeat + Humanize(rng), root, 1.5f * kBeat, 0.42f, 0.0f}, bass, pluck);
  instruments::AddWaveNote(track, {(chord.beat + 2.5) * kBeat + Humanize(rng), root, 1.2f * kBeat, 0.32f, 0.0f}, bass,
                           pluck);
}

void AddMelody(StereoTrack& track, Prng& rng) {
  for (const MelodyNote& m : kMelody) {
    // A soft vibraphone: the fourth partial gives the mallet, the tenth a faint shimmer.
    instruments::AddPartials(track,
                             {m.beat * kBeat + Humanize(rng), Hz(static_cast<float>(m.note)),
                              static_cast<float>(m.beats * kBeat * 0.95), 0.26f * rng.Range(0.9f, 1.05f), 0.2f},
                             {{1.0f, 1.0f, 1.3f}, {2.0f, 0.06f, 0.4f}, {4.0f, 0.12f, 0.18f}, {10.0f, 0.02f, 0.05f}},
                             0.004f, 0.3f);
  }
}

// ---- Loop: the office itself ----

constexpr double kAmbienceSeconds = 12.0;

// The first two formants of a, e, i, o, u and the neutral vowel; the third is lost in the
// distance anyway.
struct Vowel {
  float f1 = 500.0f, f2 = 1500.0f;
};
constexpr std::array kVowels{Vowel{730, 1090}, Vowel{530, 1840}, Vowel{300, 2200},
                             Vowel{570, 840},  Vowel{320, 870},  Vowel{500, 1500}};

struct Syllable {
  float start = 0.0f;  // seconds into the phrase
  float length = 0.2f;
  float pitch = 150.0f;
  Vowel vowel;
};

struct Talker {
  float pitch = 120.0f;
  float formantScale = 1.0f;
  float pan = 0.0f;
  float level = 1.0f;
  double firstPhrase = 0.0;
};

// Half-heard talk across the room: syllables with a falling sentence melody, too muffled to
// understand, coming and going in phrases.
void AddTalker(StereoTrack& track, const Talker& talker, Prng& rng) {
  double t = talker.firstPhrase;
  const double cycleEnd = kAmbienceSeconds + talker.firstPhrase - 0.5;
  while (true) {
    std::vector<Syllable> phrase;
    const int syllables = rng.Int(4, 13);
    float at = 0.0f;
    for (int s = 0; s < syllables; ++s) {
      const float length = rng.Range(0.11f, 0.24f);
      const float fall = 1.0f - 0.15f * static_cast<float>(s) / static_cast<float>(syllables);
      const Vowel v = kVowels[static_cast<size_t>(rng.Int(0, static_cast<int>(kVowels.size())))];
      phrase.push_back({at,
                        length,
                        talker.pitch * fall * rng.Range(0.92f, 1.1f),
                        {v.f1 * talker.formantScale, v.f2 * talker.formantScale}});
      at += length + (rng.Uniform() < 0.2f ? rng.Range(0.05f, 0.15f) : 0.01f);
    }
    if (t + at > cycleEnd) break;
    instruments::AddVoice(track, t, at, talker.pan, rng, [&phrase, &talker](float time) {
      instruments::VoiceShape shape;
      shape.level = 0.0f;
      for (const Syllable& s : phrase) {
        if (time < s.start || time >= s.start + s.length) continue;
        const float u = (time - s.start) / s.length;
        shape.level = talker.level * std::sin(std::numbers::pi_v<float> * u);
        shape.pitch = s.pitch * (1.0f - 0.05f * u);
        shape.f1 = s.vowel.f1;
        shape.f2 = s.vowel.f2;
        break;
      }
      if (shape.level == 0.0f && !phrase.empty()) shape.pitch = phrase.front().pitch;
      // Far away and behind partitions: only the vowels' low resonances come through.
      shape.f3 = 0.0f;
      shape.presence = 0.35f;
      shape.breath = 0.0f;
      return shape;
    });
    t += at + rng.Range(1.2f, 3.2f);
  }
}

// Air conditioning and the hush of a full room: decorrelated noise either side, mostly low,
// with a faint airy hiss on top, breathing slowly in whole cycles of the loop.
void AddRoomTone(StereoTrack& track, Prng& rng) {
  const float cycle = static_cast<float>(track.Frames());
  const Wavetable& sine = Wavetable::Sine();
  track.MixStereo(0, track.Frames(), [&](long i, float& left, float& right) {
    const float x = static_cast<float>(i) / cycle;
    const float swell = 1.0f + 0.1f * sine.At(2.0f * x) + 0.06f * sine.At(3.0f * x + 0.16f);
    rng.BipolarPair(left, right);
    left *= swell;
    right *= swell;
  });
  std::array<SvFilter, 2> air{SvFilter(track.SampleRate(), 420.0f, 0.6f), SvFilter(track.SampleRate(), 420.0f, 0.6f)};
  // A filter this gentle forgets its past within a tenth of a second.
  track.Process(
      [&](float& l, float& r) {
        const SvFilter::Output left = air[0].Process(l);
        const SvFilter::Output right = air[1].Process(r);
        l = left.low + 0.015f * left.high;
        r = right.low + 0.015f * right.high;
      },
      0.1);
}

// ---- Typing: two colleagues at their keyboards ----

constexpr double kTypingSeconds = 6.0;

struct Typist {
  float pan = 0.0f;
  float level = 1.0f;
  float brightness = 1.0f;  // a farther keyboard sounds duller
  double firstKey = 0.0;
  float idleChance = 0.2f;  // after a word, chance of stopping to think
};

void AddKeystroke(StereoTrack& track, double at, const Typist& typist, bool spaceBar, Prng& rng) {
  const float rate = track.Rate();
  const float level = typist.level * rng.Range(0.7f, 1.0f) * (spaceBar ? 1.1f : 1.0f);
  const float pan = typist.pan + rng.Range(-0.08f, 0.08f);
  // Press: a plastic tick from a short noise burst ringing two small resonances, and the key
  // bottoming out as a dull low knock.
  SvFilter tick(track.SampleRate(), typist.brightness * rng.Range(1900.0f, 3200.0f), 3.0f);
  SvFilter body(track.SampleRate(), typist.brightness * (spaceBar ? 700.0f : rng.Range(950.0f, 1400.0f)), 5.0f);
  const float knockHz = spaceBar ? 120.0f : rng.Range(170.0f, 250.0f);
  const float burstFactor = std::exp(-1.0f / (0.0006f * rate));
  const float knockFactor = std::exp(-1.0f / ((spaceBar ? 0.012f : 0.006f) * rate));
  float burst = 1.0f;
  float knock = spaceBar ? 0.3f : 0.15f;
  float phase = 0.0f;
  const Wavetable& sine = Wavetable::Sine();
  track.Mix(track.FrameAt(at), track.FrameAt(0.04), pan, [&](long) {
    const float excitation = burst * rng.Bipolar();
    burst *= burstFactor;
    const float value = 3.0f * (tick.Band(excitation) + 0.8f * body.Band(excitation)) + knock * sine.At(phase);
    knock *= knockFactor;
    phase += knockHz / rate;
    return level * value;
  });
  // Release: a lighter, higher tick as the key springs back.
  SvFilter spring(track.SampleRate(), typist.brightness * rng.Range(3000.0f, 4200.0f), 4.0f);
  float springBurst = 1.0f;
  const float springFactor = std::exp(-1.0f / (0.0004f * rate));
  const double releaseAt = at + (spaceBar ? rng.Range(0.09f, 0.13f) : rng.Range(0.05f, 0.09f));
  const float releaseLevel = 0.9f * level;
  track.Mix(track.FrameAt(releaseAt), track.FrameAt(0.015), pan, [&](long) {
    const float excitation = springBurst * rng.Bipolar();
    springBurst *= springFactor;
    return releaseLevel * spring.Band(excitation);
  });
}

void AddTypist(StereoTrack& track, const Typist& typist, Prng& rng) {
  double t = typist.firstKey;
  const double cycleEnd = kTypingSeconds - 0.2;
  while (t < cycleEnd) {
    // A word: a run of keys at an uneven pace, then the space bar.
    const int keys = rng.Int(2, 9);
    for (int k = 0; k < keys && t < cycleEnd; ++k) {
      AddKeystroke(track, t, typist, false, rng);
      t += rng.Range(0.07f, 0.17f) + (rng.Uniform() < 0.1f ? rng.Range(0.1f, 0.25f) : 0.0f);
    }
    if (t >= cycleEnd) break;
    AddKeystroke(track, t, typist, true, rng);
    t += rng.Range(0.12f, 0.3f);
    if (rng.Uniform() < typist.idleChance) t += rng.Range(0.5f, 1.3f);
  }
}

}  // namespace

StereoTrack Main(int sampleRate) {
  StereoTrack track(sampleRate, kBars * kBar, true);
  Prng rng(0x4d41494eULL);
  // The band plays the same four bars twice, so they are rendered once: as a loop of their own,
  // their last notes ring on into their first, just as into the repeat.
  StereoTrack band(sampleRate, kBandBars * kBar, true);
  for (const Chord& chord : kChords) {
    AddPadChord(band, chord);
    AddComping(band, chord, rng);
    AddBassLine(band, chord, rng);
  }
  for (int repeat = 0; repeat * kBandBars < kBars; ++repeat) {
    track.MixBuffers(track.FrameAt(repeat * kBandBars * kBar), band.Left().data(), band.Right().data(), band.Frames());
  }
  AddMelody(track, rng);
  Reverb room(sampleRate, {.size = 0.8f, .damping = 0.5f, .wet = 0.35f});
  track.Process([&](float& l, float& r) { room.Process(l, r); }, room.TailSeconds());
  return track;
}

StereoTrack OfficeAmbience(int sampleRate) {
  Prng rng(0x4c4f4f50ULL);
  StereoTrack track(sampleRate, kAmbienceSeconds, true);
  AddRoomTone(track, rng);

  StereoTrack talk(sampleRate, kAmbienceSeconds, true);
  const std::array talkers{Talker{112.0f, 1.0f, -0.6f, 1.0f, 0.4}, Talker{205.0f, 1.15f, 0.5f, 0.8f, 2.1},
                           Talker{135.0f, 1.0f, 0.1f, 0.55f, 5.3}};
  for (const Talker& talker : talkers) AddTalker(talk, talker, rng);
  // Drowned in a big, soft room.
  Reverb room(sampleRate, {.size = 0.85f, .damping = 0.7f, .wet = 1.5f});
  talk.Process([&](float& l, float& r) { room.Process(l, r); }, room.TailSeconds());
  // Voices peak as high as the room tone does: there, but never on top.
  track.Add(talk, track.Peak() / std::max(talk.Peak(), 1e-6f));
  return track;
}

StereoTrack Typing(int sampleRate) {
  Prng rng(0x54595045ULL);
  StereoTrack track(sampleRate, kTypingSeconds, true);
  AddTypist(track, {.pan = 0.2f, .level = 1.0f, .brightness = 1.0f, .firstKey = 0.1, .idleChance = 0.2f}, rng);
  AddTypist(track, {.pan = -0.55f, .level = 0.4f, .brightness = 0.7f, .firstKey = 1.4, .idleChance = 0.35f}, rng);
  // A carpeted office: the clicks come from across the desk, softened, with a small room
  // around them.
  std::array<SvFilter, 2> soften{SvFilter(sampleRate, 7000.0f, 0.7f), SvFilter(sampleRate, 7000.0f, 0.7f)};
  Reverb room(sampleRate, {.size = 0.55f, .damping = 0.6f, .wet = 0.3f});
  track.Process(
      [&](float& l, float& r) {
        l = soften[0].Low(l);
        r = soften[1].Low(r);
        room.Process(l, r);
      },
      room.TailSeconds());
  return track;
}

}  // namespace cubiklo::desktop::recipes
