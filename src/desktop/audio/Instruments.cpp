/*
 * Synthesises notes and voices and mixes them into a StereoTrack. Most instruments render a whole
 * mono note into a scratch buffer, shape its loudness there and mix it in at the note's start; the
 * pad does the same with two buffers for two sides, while the voice makes its samples inside the
 * track's own mixing call. The scratch buffers are shared by all notes on a thread, so a note has
 * to be mixed before the next is rendered. Phases are counted in cycles from 0 up to 1.
 */
#include "desktop/audio/Instruments.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <vector>

#include "desktop/audio/SvFilter.h"

namespace cubiklo::desktop::instruments {

namespace {

// Frames between retunes of swept filters: fast enough to sound smooth, rare enough that
// tan() stays out of the per-sample cost.
constexpr long kControlFrames = 32;

// Gives the per-sample multiplier that brings a level to 1/e after the given time: 0.18 s at 48000
// Hz is exp(-1/8640), about 0.99988. A time of zero gives 0, so only the first sample sounds.
float DecayFactor(float seconds, float sampleRate) {
  return seconds > 0.0f ? std::exp(-1.0f / (seconds * sampleRate)) : 0.0f;
}

// Render buffers reused from note to note, so a note of music allocates nothing.
std::vector<float>& Scratch(size_t slot, long frames) {
  // Each thread has its own pair. A returned buffer holds its contents only until the same slot is
  // asked for again, so code that needs two at once must use both slots.
  thread_local std::array<std::vector<float>, 2> buffers;
  std::vector<float>& buffer = buffers[slot];
  // Zeroing matters as well as sizing, because AddPartials sums into the buffer with +=.
  buffer.assign(static_cast<size_t>(std::max(0L, frames)), 0.0f);
  return buffer;
}

// Wraps by subtracting at most one cycle, so the increment must stay below 1 for the phase to
// remain in range.
void Advance(float& phase, float increment) {
  phase += increment;
  phase -= phase >= 1.0f ? 1.0f : 0.0f;
}

// Pitch factor of a vibrato at time t (seconds) with the LFO at `phase` cycles.
float VibratoFactor(const Vibrato& vibrato, float t, float phase) {
  if (vibrato.depth <= 0.0f || t < vibrato.delay) return 1.0f;
  // Fades in over a fifth of a second, as a singer's does.
  const float fadeIn = std::min(1.0f, (t - vibrato.delay) / 0.2f);
  const float semitones = vibrato.depth * fadeIn * Wavetable::Sine().At(phase);
  // exp2(s / 12) to second order: exact enough for a fraction of a semitone, and no exp per sample.
  const float x = semitones * (std::numbers::ln2_v<float> / 12.0f);
  // For half a semitone x is about 0.02888, which gives 1.02930, the same as the exact factor to
  // five digits.
  return 1.0f + x + 0.5f * x * x;
}

}  // namespace

// Note 69 is 440 Hz and each 12 notes double it, so 81 gives 880. Fractional notes give the
// pitches between.
float Hz(float midiNote) { return 440.0f * std::exp2((midiNote - 69.0f) / 12.0f); }

// A plain sawtooth drops from 1 to -1 at the wrap, which would alias harshly. The two branches
// bend the last and first sample's width of each cycle so that both sides meet at 0. They must not
// overlap, so the increment should stay below 0.5; at an increment of 0 neither branch runs and
// nothing is divided by it.
float Saw(float phase, float increment) {
  float value = 2.0f * phase - 1.0f;
  if (phase < increment) {
    const float t = phase / increment;
    value -= t + t - t * t - 1.0f;
  } else if (phase > 1.0f - increment) {
    const float t = (phase - 1.0f) / increment;
    value -= t * t + t + t + 1.0f;
  }
  return value;
}

// Sums sine partials that each die away at their own pace, then applies one attack and one release
// ramp to the whole sum.
void AddPartials(StereoTrack& track, const Note& note, std::initializer_list<Partial> partials, float attack,
                 float release) {
  const float rate = track.Rate();
  float longest = 0.0f;
  for (const Partial& p : partials) longest = std::max(longest, p.decay);
  const long attackFrames = std::max(1L, track.FrameAt(attack));
  const long releaseStart = track.FrameAt(note.length);
  const long releaseFrames = std::max(1L, track.FrameAt(release));
  // Beyond eight decay times the tone is some 70 dB down: not worth computing.
  const long frames = std::min(releaseStart + releaseFrames, attackFrames + track.FrameAt(8.0 * longest));
  if (frames <= 0) return;
  std::vector<float>& out = Scratch(0, frames);
  const Wavetable& sine = Wavetable::Sine();
  for (const Partial& p : partials) {
    const float hz = note.hz * p.ratio;
    // Partials near half the sample rate would fold back as false tones. At 44100 Hz the limit is
    // 19845 Hz, so a tenth partial on a 2000 Hz note is left out.
    if (hz >= 0.45f * rate) continue;
    const float increment = hz / rate;
    const float factor = DecayFactor(p.decay, rate);
    float level = p.level * note.level;
    float phase = 0.0f;
    // High partials die long before the note does.
    const long audible = std::min(frames, attackFrames + track.FrameAt(8.0 * p.decay));
    for (long i = 0; i < audible; ++i) {
      out[static_cast<size_t>(i)] += level * sine.At(phase);
      level *= factor;
      Advance(phase, increment);
    }
  }
  for (long i = 0; i < std::min(frames, attackFrames); ++i) {
    out[static_cast<size_t>(i)] *= static_cast<float>(i) / static_cast<float>(attackFrames);
  }
  // This ramp multiplies whatever the attack ramp left, so a note shorter than its attack still
  // ends smoothly. When the decay limit set the frame count, the loop may not run at all, as the
  // tone has already faded.
  for (long i = std::max(0L, releaseStart); i < frames; ++i) {
    out[static_cast<size_t>(i)] *= 1.0f - static_cast<float>(i - releaseStart) / static_cast<float>(releaseFrames);
  }
  track.MixBuffer(track.FrameAt(note.start), out.data(), frames, note.pan);
}

void AddElectricPiano(StereoTrack& track, const Note& note) {
  const float rate = track.Rate();
  // Low notes ring longer than high ones, as on the real instrument.
  const float ring = std::clamp(1.6f * std::sqrt(261.6f / note.hz), 0.5f, 2.5f);
  // The ring goes with the square root of the pitch: about 2.26 s at 130.8 Hz and 0.8 s at 1046.4
  // Hz.
  const Envelope envelope(track.SampleRate(),
                          {.attack = 0.004f, .decay = ring, .sustain = 0.0f, .length = note.length, .release = 0.15f});
  const long frames = envelope.Frames();
  std::vector<float>& out = Scratch(0, frames);
  const float increment = note.hz / rate;
  // FM depth in cycles: a soft bark on the strike that mellows within a fifth of a second.
  float index = 0.2f * std::clamp(note.level, 0.2f, 1.0f);
  const float indexFactor = DecayFactor(0.18f, rate);
  float phase = 0.0f;
  const Wavetable& sine = Wavetable::Sine();
  for (long i = 0; i < frames; ++i) {
    // The sine shifts its own phase, which adds overtones. Louder notes start brighter: level 0.5
    // begins at a depth of 0.125 and settles towards the constant 0.025, so a little colour
    // remains.
    out[static_cast<size_t>(i)] = note.level * sine.At(phase + (index + 0.025f) * sine.At(phase));
    index *= indexFactor;
    Advance(phase, increment);
  }
  envelope.Apply(out.data(), frames);
  track.MixBuffer(track.FrameAt(note.start), out.data(), frames, note.pan);
}

void AddWaveNote(StereoTrack& track, const Note& note, const Wavetable& table, const Envelope::Shape& shape,
                 const Vibrato& vibrato) {
  const float rate = track.Rate();
  Envelope::Shape timed = shape;
  // The note's length replaces the one in the shape, so callers can leave that field at any value.
  timed.length = note.length;
  const Envelope envelope(track.SampleRate(), timed);
  const long frames = envelope.Frames();
  std::vector<float>& out = Scratch(0, frames);
  const float increment = note.hz / rate;
  float phase = 0.0f;
  // Without vibrato the factor would be 1 throughout, so this loop gives the same sound and skips
  // the work per sample.
  if (vibrato.depth <= 0.0f) {
    for (long i = 0; i < frames; ++i) {
      out[static_cast<size_t>(i)] = note.level * table.At(phase);
      Advance(phase, increment);
    }
  } else {
    const float vibratoIncrement = vibrato.rate / rate;
    float vibratoPhase = 0.0f;
    for (long i = 0; i < frames; ++i) {
      out[static_cast<size_t>(i)] = note.level * table.At(phase);
      // Bending the increment rather than the phase keeps the wave continuous while the pitch
      // moves.
      Advance(phase, increment * VibratoFactor(vibrato, static_cast<float>(i) / rate, vibratoPhase));
      Advance(vibratoPhase, vibratoIncrement);
    }
  }
  envelope.Apply(out.data(), frames);
  track.MixBuffer(track.FrameAt(note.start), out.data(), frames, note.pan);
}

void AddPad(StereoTrack& track, const Note& note, float attack, float release) {
  static const Wavetable pad{1.0f, 0.32f, 0.14f, 0.06f, 0.03f};
  const float rate = track.Rate();
  const Envelope envelope(
      track.SampleRate(),
      {.attack = attack, .decay = 0.0f, .sustain = 1.0f, .length = note.length, .release = release});
  const long frames = envelope.Frames();
  std::vector<float>& gain = Scratch(0, frames);
  // The buffer first becomes the loudness curve, level times envelope, which both detuned copies
  // then share.
  std::fill(gain.begin(), gain.end(), note.level);
  envelope.Apply(gain.data(), frames);
  std::vector<float>& right = Scratch(1, frames);
  // Five cents apart: a slow, gentle chorus rather than a sour beat. One copy leans left, the
  // other right.
  const float detune = std::exp2(5.0f / 1200.0f);
  const float incrementA = note.hz / rate / detune;
  const float incrementB = note.hz / rate * detune;
  float phaseA = 0.0f;
  // A different starting point keeps the two copies from lining up at the onset.
  float phaseB = 0.37f;
  for (size_t i = 0; i < static_cast<size_t>(frames); ++i) {
    const float a = gain[i] * pad.At(phaseA);
    const float b = gain[i] * pad.At(phaseB);
    Advance(phaseA, incrementA);
    Advance(phaseB, incrementB);
    // Both copies must be computed before this write, since it replaces the gain they read.
    gain[i] = 0.8f * a + 0.3f * b;  // the left side, in place
    right[i] = 0.3f * a + 0.8f * b;
  }
  track.MixBuffers(track.FrameAt(note.start), gain.data(), right.data(), frames);
}

// A sawtooth through a low-pass filter whose cutoff follows the note, with the envelope applied
// last so that the filter's ringing fades too.
void AddBrass(StereoTrack& track, const Note& note, const Vibrato& vibrato) {
  const float rate = track.Rate();
  const Envelope envelope(track.SampleRate(),
                          {.attack = 0.025f, .decay = 0.3f, .sustain = 0.8f, .length = note.length, .release = 0.12f});
  const long frames = envelope.Frames();
  std::vector<float>& out = Scratch(0, frames);
  SvFilter filter(track.SampleRate(), note.hz, 0.9f);
  const float vibratoIncrement = vibrato.rate / rate;
  float phase = 0.0f;
  float vibratoPhase = 0.0f;
  for (long i = 0; i < frames; ++i) {
    const float t = static_cast<float>(i) / rate;
    if (i % kControlFrames == 0) {
      // The lip buzz brightens as the note speaks, then settles.
      const float opening = t < 0.05f ? t / 0.05f : 0.55f + 0.45f * std::exp(-(t - 0.05f) / 0.25f);
      // For a 220 Hz note the cutoff starts at 264 Hz, peaks at 1254 Hz after 0.05 s and settles
      // near 809 Hz. The first pass tunes the filter before any sample is made, so the cutoff
      // given at construction is never heard.
      filter.Tune(std::min(5000.0f, note.hz * (1.2f + 4.5f * opening)), 0.9f);
    }
    // The note starts about a third of a semitone flat and slides up to pitch in the first 0.05 s.
    const float scoop = t < 0.05f ? std::exp2(-0.35f * (1.0f - t / 0.05f) / 12.0f) : 1.0f;
    const float increment = note.hz / rate * scoop * VibratoFactor(vibrato, t, vibratoPhase);
    out[static_cast<size_t>(i)] = note.level * filter.Low(Saw(phase, increment));
    Advance(phase, increment);
    Advance(vibratoPhase, vibratoIncrement);
  }
  envelope.Apply(out.data(), frames);
  track.MixBuffer(track.FrameAt(note.start), out.data(), frames, note.pan);
}

// Sends a buzzing source through two or three band filters tuned to the vowel. The contour is
// asked for a shape once per control block, not per sample.
void AddVoice(StereoTrack& track, double start, float seconds, float pan, Prng& rng,
              const std::function<VoiceShape(float t)>& contour) {
  const float rate = track.Rate();
  const long frames = track.FrameAt(seconds);
  // The fades at both ends take at most half the sound each, so they cannot overlap, and at least
  // one frame, so the division is valid.
  const long edge = std::max(1L, std::min(frames / 2, track.FrameAt(0.01)));
  SvFilter formant1(track.SampleRate(), 700.0f, 8.0f);
  SvFilter formant2(track.SampleRate(), 1200.0f, 10.0f);
  SvFilter formant3(track.SampleRate(), 2600.0f, 14.0f);
  VoiceShape from = contour(0.0f);
  VoiceShape to = from;
  float phase = 0.0f;
  track.Mix(track.FrameAt(start), frames, pan, [&](long i) {
    const long intoBlock = i % kControlFrames;
    if (intoBlock == 0) {
      from = to;
      // The contour is read one block ahead to have a target to blend towards. It can therefore be
      // asked for times past the end and must answer them.
      to = contour(static_cast<float>(i + kControlFrames) / rate);
      // Formant bandwidths grow with frequency, roughly as in speech.
      formant1.Tune(from.f1, std::clamp(from.f1 / 90.0f, 2.0f, 20.0f));
      formant2.Tune(from.f2, std::clamp(from.f2 / 110.0f, 2.0f, 20.0f));
      if (from.f3 > 0.0f) formant3.Tune(from.f3, std::clamp(from.f3 / 160.0f, 2.0f, 20.0f));
    }
    // Pitch, level and breath glide across the block, whereas the formants and presence hold the
    // block's starting values.
    const float blend = static_cast<float>(intoBlock) / static_cast<float>(kControlFrames);
    const float pitch = from.pitch + blend * (to.pitch - from.pitch);
    const float level = from.level + blend * (to.level - from.level);
    const float breath = from.breath + blend * (to.breath - from.breath);
    // The cap keeps Saw's two smoothed zones apart and lets Advance wrap with one subtraction.
    const float increment = std::min(pitch / rate, 0.45f);
    // Random numbers are drawn only while there is breath, so changing a contour's breath also
    // changes what later users of the same generator receive.
    const float source = Saw(phase, increment) + (breath > 0.0f ? breath * rng.Bipolar() : 0.0f);
    Advance(phase, increment);
    float value = formant1.Band(source) + 0.55f * from.presence * formant2.Band(source);
    if (from.f3 > 0.0f) value += 0.2f * from.presence * formant3.Band(source);
    if (i < edge) value *= static_cast<float>(i) / static_cast<float>(edge);
    if (frames - i < edge) value *= static_cast<float>(frames - i) / static_cast<float>(edge);
    return level * value;
  });
}

}  // namespace cubiklo::desktop::instruments
