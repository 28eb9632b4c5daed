/*
 * Plays named in-memory clips through SDL_mixer, lending mixer channels to the engine's channels.
 * Open starts SDL audio and the mixer, AddClip converts samples to the format the device reported,
 * and Play reuses or takes a mixer channel. lent_ and owners_ map the two numberings in opposite
 * directions, loops_ runs parallel to owners_, and Play updates all three. A finished voice keeps
 * its loan until its mixer channel is needed again, so IsPlaying and VoiceVolume also ask the
 * mixer whether it still sounds.
 */
#include "desktop/app/SdlAudioDevice.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>

#include "engine/Log.h"

namespace cubiklo::desktop {
namespace {

constexpr int kChunkFrames = 1024;  // about 23 ms of latency at 44.1 kHz
constexpr int kInitialMixerChannels = 16;

}  // namespace

SdlAudioDevice::Clip::~Clip() {
  // A chunk made from our own memory frees only itself, not the samples.
  if (chunk != nullptr) Mix_FreeChunk(chunk);
}

std::unique_ptr<SdlAudioDevice> SdlAudioDevice::Open(std::string& error) {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    error = std::string("audio: ") + SDL_GetError();
    return nullptr;
  }
  if (Mix_OpenAudio(kSampleRate, AUDIO_S16SYS, 2, kChunkFrames) != 0) {
    error = std::string("audio: ") + Mix_GetError();
    // Undoes the subsystem start, since no device object will exist whose destructor could do it.
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return nullptr;
  }
  int rate = 0;
  Uint16 format = 0;
  int channels = 0;
  // The device may run with other settings than requested, so the real ones are read back for
  // AddClip to convert to.
  Mix_QuerySpec(&rate, &format, &channels);
  return std::make_unique<SdlAudioDevice>(Key{}, rate, format, channels);
}

SdlAudioDevice::SdlAudioDevice(Key /*key*/, int rate, Uint16 format, int channels)
    : rate_(rate),
      format_(format),
      channels_(channels),
      owners_(kInitialMixerChannels, -1),
      loops_(kInitialMixerChannels, false) {
  Mix_AllocateChannels(kInitialMixerChannels);
  ApplyVolume();
}

// The order matters: voices stop before their samples are freed, and the chunks are freed while
// the mixer is still open.
SdlAudioDevice::~SdlAudioDevice() {
  Mix_HaltChannel(-1);
  clips_.clear();
  Mix_CloseAudio();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool SdlAudioDevice::AddClip(const std::string& name, const SoundBuffer& buffer) {
  if (buffer.channels <= 0 || buffer.sampleRate <= 0 || buffer.samples.empty()) return false;
  SDL_AudioCVT cvt{};
  if (SDL_BuildAudioCVT(&cvt, AUDIO_S16SYS, static_cast<Uint8>(buffer.channels), buffer.sampleRate, format_,
                        static_cast<Uint8>(channels_), rate_) < 0) {
    engine::LogWarning("audio: cannot convert " + name + ": " + SDL_GetError());
    return false;
  }
  auto clip = std::make_unique<Clip>();
  clip->loop = buffer.loop;
  const std::size_t bytes = buffer.samples.size() * sizeof(std::int16_t);
  // SDL converts in place, so the buffer must hold the largest intermediate size. Going from mono
  // to stereo at the same rate and format, 1000 samples take 2000 bytes and need room for 4000.
  clip->samples.resize(bytes * static_cast<std::size_t>(std::max(1, cvt.len_mult)));
  std::memcpy(clip->samples.data(), buffer.samples.data(), bytes);
  if (cvt.needed != 0) {
    cvt.buf = clip->samples.data();
    cvt.len = static_cast<int>(bytes);
    if (SDL_ConvertAudio(&cvt) != 0) {
      engine::LogWarning("audio: cannot convert " + name + ": " + SDL_GetError());
      return false;
    }
    // The conversion may end shorter than the room reserved; cutting to len_cvt keeps leftover
    // bytes from being played.
    clip->samples.resize(static_cast<std::size_t>(cvt.len_cvt));
  } else {
    clip->samples.resize(bytes);
  }
  // The chunk points into the vector instead of copying it, so `samples` must not be resized from
  // here on. Moving the unique_ptr into the map leaves the Clip where it is.
  clip->chunk = Mix_QuickLoad_RAW(clip->samples.data(), static_cast<Uint32>(clip->samples.size()));
  if (clip->chunk == nullptr) {
    engine::LogWarning("audio: cannot load " + name + ": " + Mix_GetError());
    return false;
  }
  // Replacing a clip that is playing would pull its samples away under the mixer.
  if (const auto it = clips_.find(name); it != clips_.end()) {
    for (int i = 0; i < static_cast<int>(owners_.size()); ++i) {
      if (Mix_GetChunk(i) == it->second->chunk) Mix_HaltChannel(i);
    }
  }
  clips_[name] = std::move(clip);
  return true;
}

// A loan counts only when both tables agree, so an engine channel cannot touch a mixer channel
// that now belongs to another.
int SdlAudioDevice::MixerChannelOf(int channel) const {
  const auto it = lent_.find(channel);
  if (it == lent_.end()) return -1;
  return owners_[static_cast<std::size_t>(it->second)] == channel ? it->second : -1;
}

// Takes the first silent channel, or doubles the pool up to kMaxMixerChannels. With all 16 busy it
// grows to 32 and returns 16, the first new index; at 256 busy it returns -1. The tables grow
// along with the mixer so that its indexes stay valid in them.
int SdlAudioDevice::FreeMixerChannel() {
  for (int i = 0; i < static_cast<int>(owners_.size()); ++i) {
    if (Mix_Playing(i) == 0) return i;
  }
  const int count = static_cast<int>(owners_.size());
  if (count >= kMaxMixerChannels) return -1;
  const int grown = std::min(kMaxMixerChannels, count * 2);
  Mix_AllocateChannels(grown);
  owners_.resize(static_cast<std::size_t>(grown), -1);
  loops_.resize(static_cast<std::size_t>(grown), false);
  return count;
}

bool SdlAudioDevice::Play(int channel, const std::string& clip, bool loop) {
  const auto it = clips_.find(clip);
  if (it == clips_.end()) return false;
  // An engine channel that still has a loan plays on the same mixer channel, so a new clip
  // replaces its old voice rather than sounding over it.
  int mixer = MixerChannelOf(channel);
  if (mixer < 0) mixer = FreeMixerChannel();
  if (mixer < 0) {
    engine::LogWarning("audio: every mixer channel is busy; " + clip + " not played");
    return false;
  }
  // A free mixer channel may still be on loan to a source that finished: take it back.
  const int previous = owners_[static_cast<std::size_t>(mixer)];
  if (previous >= 0 && previous != channel) lent_.erase(previous);
  owners_[static_cast<std::size_t>(mixer)] = channel;
  lent_[channel] = mixer;
  // The volume group comes from the clip's own flag; the `loop` argument decides only whether
  // playback repeats.
  loops_[static_cast<std::size_t>(mixer)] = it->second->loop;
  Mix_Volume(mixer, GroupVolume(it->second->loop));
  if (Mix_PlayChannel(mixer, it->second->chunk, loop ? -1 : 0) < 0) {
    engine::LogWarning("audio: cannot play " + clip + ": " + Mix_GetError());
    return false;
  }
  return true;
}

void SdlAudioDevice::Stop(int channel) {
  const int mixer = MixerChannelOf(channel);
  if (mixer >= 0) Mix_HaltChannel(mixer);
}

bool SdlAudioDevice::IsPlaying(int channel) const {
  const int mixer = MixerChannelOf(channel);
  return mixer >= 0 && Mix_Playing(mixer) != 0;
}

void SdlAudioDevice::SetVolume(int percent) {
  volume_ = std::clamp(percent, 0, 100);
  ApplyVolume();
}

int SdlAudioDevice::GroupVolume(bool loop) const {
  // Multiplied before dividing to keep the integer precision: with MIX_MAX_VOLUME at 128, 50
  // percent gives 64.
  return (loop ? loopsVolume_ : effectsVolume_) * MIX_MAX_VOLUME / 100;
}

void SdlAudioDevice::SetGroupVolumes(int loops, int effects) {
  loopsVolume_ = std::clamp(loops, 0, 100);
  effectsVolume_ = std::clamp(effects, 0, 100);
  for (std::size_t i = 0; i < owners_.size(); ++i) {
    if (owners_[i] >= 0) Mix_Volume(static_cast<int>(i), GroupVolume(loops_[i]));
  }
}

int SdlAudioDevice::VoiceVolume(int channel) const {
  const int mixer = MixerChannelOf(channel);
  if (mixer < 0 || Mix_Playing(mixer) == 0) return -1;
  // A volume of -1 makes Mix_Volume report the current value without changing it.
  return Mix_Volume(mixer, -1);
}

void SdlAudioDevice::SetMuted(bool muted) {
  muted_ = muted;
  ApplyVolume();
}

void SdlAudioDevice::Pause(bool paused) {
  if (paused) {
    Mix_Pause(-1);
  } else {
    Mix_Resume(-1);
  }
}

// Muting leaves volume_ untouched, so unmuting brings the earlier level back, and a volume set
// while muted takes effect then.
void SdlAudioDevice::ApplyVolume() { Mix_MasterVolume(muted_ ? 0 : volume_ * MIX_MAX_VOLUME / 100); }

}  // namespace cubiklo::desktop
