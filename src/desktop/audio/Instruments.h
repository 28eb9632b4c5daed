#pragma once
// The instruments the sounds are played on: small voices that mix one note into a track.
// Timbres stay soft on purpose (few, gently falling harmonics, quick but not instant attacks),
// because the game plays them for hours.

#include <functional>
#include <initializer_list>

#include "desktop/audio/Envelope.h"
#include "desktop/audio/Prng.h"
#include "desktop/audio/StereoTrack.h"
#include "desktop/audio/Wavetable.h"

namespace cubiklo::desktop::instruments {

// Frequency of a MIDI note number (69 = A4 = 440 Hz); fractions bend the pitch.
[[nodiscard]] float Hz(float midiNote);

struct Note {
  double start = 0.0;  // seconds into the track
  float hz = 440.0f;
  float length = 0.5f;  // seconds until the release starts
  float level = 1.0f;
  float pan = 0.0f;
};

// One sine partial of a struck or plucked tone: frequency ratio, level, decay time (1/e).
struct Partial {
  float ratio = 1.0f;
  float level = 1.0f;
  float decay = 0.5f;
};

// Struck/plucked tones as a sum of decaying partials (mallets, bells, chimes, plucks).
// Partials above Nyquist are left out rather than folded back as harsh aliases.
void AddPartials(StereoTrack& track, const Note& note, std::initializer_list<Partial> partials, float attack = 0.002f,
                 float release = 0.08f);

// A mellow electric piano: two-operator FM whose brightness fades soon after the strike.
void AddElectricPiano(StereoTrack& track, const Note& note);

// A wavetable tone under an envelope, with optional vibrato (depth in semitones).
struct Vibrato {
  float rate = 5.0f;
  float depth = 0.0f;
  float delay = 0.0f;  // seconds before it sets in
};
void AddWaveNote(StereoTrack& track, const Note& note, const Wavetable& table, const Envelope::Shape& shape,
                 const Vibrato& vibrato = {});

// A warm pad: two slightly detuned copies spread left and right.
void AddPad(StereoTrack& track, const Note& note, float attack, float release);

// A soft brass: a band-limited saw whose low-pass opens with the attack, with a small pitch scoop.
void AddBrass(StereoTrack& track, const Note& note, const Vibrato& vibrato = {});

// A cartoon voice: a band-limited glottal buzz (plus breath noise) through three formant filters.
// The contour is asked for the voice's shape every few milliseconds; t is seconds into the voice.
struct VoiceShape {
  float pitch = 200.0f;  // Hz
  float f1 = 700.0f, f2 = 1200.0f;
  float f3 = 2600.0f;     // 0 leaves the third formant out, for voices heard through a wall
  float presence = 1.0f;  // level of the upper formants: low for a muffled voice
  float level = 1.0f;
  float breath = 0.05f;  // noise mixed into the buzz
};
void AddVoice(StereoTrack& track, double start, float seconds, float pan, Prng& rng,
              const std::function<VoiceShape(float t)>& contour);

// Band-limited sawtooth step (PolyBLEP): phase in [0, 1), increment per sample.
[[nodiscard]] float Saw(float phase, float increment);

}  // namespace cubiklo::desktop::instruments
