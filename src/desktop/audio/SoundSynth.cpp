#include "desktop/audio/SoundSynth.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <fstream>
#include <future>
#include <stdexcept>
#include <system_error>

#include "desktop/audio/ScopedFlushToZero.h"
#include "desktop/audio/SoundRecipes.h"

namespace cubiklo::desktop {

namespace {

constexpr int kMinSampleRate = 8000;
constexpr int kMaxSampleRate = 192000;

StereoTrack Silence(int sampleRate) { return StereoTrack(sampleRate, 0.1, false); }

struct Recipe {
  SoundKind kind = SoundKind::Default;
  std::string_view name;
  StereoTrack (*render)(int sampleRate) = nullptr;
  // Peak level, full scale = 1. The loops play together under everything, so they stay low.
  // Effects are matched by loudness rather than by peak: a held whistle or womp sounds louder
  // than a bell at the same peak, so it peaks lower.
  float peak = 0.0f;
};

constexpr std::array<Recipe, static_cast<size_t>(kSoundKindCount)> kRecipes{{
    {SoundKind::Default, "Default", Silence, 0.0f},
    {SoundKind::Main, "Main", recipes::Main, 0.3f},
    {SoundKind::Gameover, "Gameover", recipes::Gameover, 0.6f},
    {SoundKind::Loop, "Loop", recipes::OfficeAmbience, 0.15f},
    {SoundKind::Door, "Door", recipes::Door, 0.55f},
    {SoundKind::CV, "CV", recipes::Cv, 0.55f},
    {SoundKind::Typing, "Typing", recipes::Typing, 0.3f},
    {SoundKind::BackToWork, "BackToWork", recipes::BackToWork, 0.4f},
    {SoundKind::Cry, "Cry", recipes::Cry, 0.55f},
    {SoundKind::Yay, "Yay", recipes::Yay, 0.6f},
    {SoundKind::UI, "UI", recipes::Ui, 0.5f},
    {SoundKind::LevelUp, "LevelUp", recipes::LevelUp, 0.6f},
    {SoundKind::RageWindow, "RageWindow", recipes::RageWindow, 0.5f},
    {SoundKind::RageDestroy, "RageDestroy", recipes::RageDestroy, 0.6f},
    {SoundKind::Fired, "Fired", recipes::Fired, 0.5f},
    {SoundKind::Plane, "Plane", recipes::Plane, 0.5f},
    {SoundKind::PayMoney, "PayMoney", recipes::PayMoney, 0.6f},
}};

const Recipe& RecipeOf(SoundKind kind) {
  const int index = static_cast<int>(kind);
  if (index < 0 || index >= static_cast<int>(kSoundKindCount)) {
    throw std::out_of_range("sound kind " + std::to_string(index) + " is not one of the game's sounds");
  }
  return kRecipes[static_cast<size_t>(index)];
}

void CheckSampleRate(int sampleRate) {
  if (sampleRate < kMinSampleRate || sampleRate > kMaxSampleRate) {
    throw std::invalid_argument("sample rate " + std::to_string(sampleRate) + " Hz is outside " +
                                std::to_string(kMinSampleRate) + ".." + std::to_string(kMaxSampleRate) + " Hz");
  }
}

SoundBuffer ToPcm(StereoTrack& track, float peak) {
  track.RemoveDc();
  if (!track.Periodic()) track.FadeEnds(0.002f, 0.03f);
  const float measured = track.Peak();
  const float gain = measured > 0.0f ? peak / measured : 0.0f;

  SoundBuffer buffer;
  buffer.sampleRate = track.SampleRate();
  buffer.channels = 2;
  buffer.loop = track.Periodic();
  buffer.samples.resize(static_cast<size_t>(track.Frames()) * 2);
  const auto quantize = [gain](float x) {
    const float scaled = std::clamp(x * gain, -1.0f, 1.0f) * 32767.0f;
    return static_cast<int16_t>(scaled + (scaled < 0.0f ? -0.5f : 0.5f));
  };
  for (size_t i = 0; i < static_cast<size_t>(track.Frames()); ++i) {
    buffer.samples[2 * i] = quantize(track.Left()[i]);
    buffer.samples[2 * i + 1] = quantize(track.Right()[i]);
  }
  return buffer;
}

void PutU16(std::vector<char>& out, std::uint32_t value) {
  out.push_back(static_cast<char>(value & 0xffu));
  out.push_back(static_cast<char>((value >> 8u) & 0xffu));
}

void PutU32(std::vector<char>& out, std::uint32_t value) {
  PutU16(out, value & 0xffffu);
  PutU16(out, value >> 16u);
}

}  // namespace

float SoundBuffer::Seconds() const {
  if (channels <= 0 || sampleRate <= 0) return 0.0f;
  const std::size_t frames = samples.size() / static_cast<std::size_t>(channels);  // whole frames only
  return static_cast<float>(frames) / static_cast<float>(sampleRate);
}

std::string_view SoundKindName(SoundKind kind) { return RecipeOf(kind).name; }

SoundBuffer SynthesizeSound(SoundKind kind, int sampleRate) {
  const Recipe& recipe = RecipeOf(kind);
  CheckSampleRate(sampleRate);
  const ScopedFlushToZero noDenormals;
  StereoTrack track = recipe.render(sampleRate);
  return ToPcm(track, recipe.peak);
}

std::vector<SoundBuffer> SynthesizeAll(int sampleRate) {
  CheckSampleRate(sampleRate);
  // The kinds share nothing but read-only tables, so they are made side by side: start-up then
  // waits for the longest recipe (the music) rather than for all of them in a row. Each result
  // is the same as when made alone. Without threads to spare, the rest is made in line.
  std::vector<SoundBuffer> all(kRecipes.size());
  std::vector<std::future<SoundBuffer>> pending(kRecipes.size());
  for (size_t k = 1; k < kRecipes.size(); ++k) {
    try {
      pending[k] = std::async(std::launch::async, SynthesizeSound, kRecipes[k].kind, sampleRate);
    } catch (const std::system_error&) {
      break;
    }
  }
  all[0] = SynthesizeSound(kRecipes[0].kind, sampleRate);
  for (size_t k = 1; k < kRecipes.size(); ++k) {
    all[k] = pending[k].valid() ? pending[k].get() : SynthesizeSound(kRecipes[k].kind, sampleRate);
  }
  return all;
}

bool WriteWav(const std::string& path, const SoundBuffer& buffer) {
  if (buffer.channels <= 0 || buffer.channels > 8 || buffer.sampleRate <= 0 ||
      buffer.samples.size() % static_cast<size_t>(buffer.channels) != 0) {
    return false;
  }
  const std::uint64_t dataBytes = buffer.samples.size() * sizeof(int16_t);
  if (dataBytes > 0xffffffffULL - 36) return false;
  const auto channels = static_cast<std::uint32_t>(buffer.channels);
  const auto rate = static_cast<std::uint32_t>(buffer.sampleRate);

  std::vector<char> bytes;
  bytes.reserve(44 + static_cast<size_t>(dataBytes));
  bytes.insert(bytes.end(), {'R', 'I', 'F', 'F'});
  PutU32(bytes, static_cast<std::uint32_t>(36 + dataBytes));
  bytes.insert(bytes.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
  PutU32(bytes, 16);  // size of the PCM format chunk
  PutU16(bytes, 1);   // integer PCM
  PutU16(bytes, channels);
  PutU32(bytes, rate);
  PutU32(bytes, rate * channels * 2);  // bytes per second
  PutU16(bytes, channels * 2);         // bytes per frame
  PutU16(bytes, 16);                   // bits per sample
  bytes.insert(bytes.end(), {'d', 'a', 't', 'a'});
  PutU32(bytes, static_cast<std::uint32_t>(dataBytes));
  // WAV is little-endian whatever the machine is.
  for (const int16_t sample : buffer.samples) PutU16(bytes, static_cast<std::uint16_t>(sample));

  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  if (!file) return false;
  file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  return static_cast<bool>(file);
}

}  // namespace cubiklo::desktop
