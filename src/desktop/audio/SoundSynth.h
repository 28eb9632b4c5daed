#pragma once
// Every sound of the game, synthesized in code at start-up: no sound files are shipped.
// Pure computation, no audio device: the desktop layer hands the buffers to the mixer, and the
// tests and benchmarks run it headless. The same sample rate always gives the same bytes.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "game/audio/AudioType.h"

namespace cubiklo::desktop {

// Interleaved 16-bit PCM.
struct SoundBuffer {
  int sampleRate = 44100;
  int channels = 2;
  std::vector<int16_t> samples;
  bool loop = false;  // a background loop: the last frame runs seamlessly into the first

  [[nodiscard]] float Seconds() const;
};

// The game's sound kinds: one synthesized clip each, named as the game names its clips.
using SoundKind = cubiklo::AudioType;
inline constexpr int kSoundKindCount = cubiklo::kAudioTypeCount;

// The kind's name as written above ("Main", "PayMoney"); throws std::out_of_range for Count or
// a value outside the enumeration.
[[nodiscard]] std::string_view SoundKindName(SoundKind kind);

// One kind at the given rate (8000..192000 Hz, else std::invalid_argument); stereo.
// Default, which the game never plays, is a tenth of a second of silence.
[[nodiscard]] SoundBuffer SynthesizeSound(SoundKind kind, int sampleRate = 44100);

// Every kind; the index is the kind's value. The kinds are made on parallel threads when the
// machine has them; the buffers are the same as SynthesizeSound's.
[[nodiscard]] std::vector<SoundBuffer> SynthesizeAll(int sampleRate = 44100);

// Writes a canonical 16-bit PCM WAV file (44-byte header). False for a buffer that is not valid
// PCM (no channels, no rate, a partial frame), in which case nothing is written, or when the file
// cannot be written.
bool WriteWav(const std::string& path, const SoundBuffer& buffer);

}  // namespace cubiklo::desktop
