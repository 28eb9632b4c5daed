#pragma once
// The game's audio device on SDL2_mixer: 44.1 kHz stereo, clips held in memory by name.
// Every audio source of the game has its own engine channel; a mixer channel is lent to it
// while it plays, so sources that come and go over a long game never run the mixer out of
// channels. Volume is the player's master volume with a mute on top; under it each voice plays
// at its group's volume: the background loops (music and ambience) or the effects.

#include <SDL_mixer.h>

#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "desktop/audio/SoundSynth.h"
#include "engine/audio/AudioDevice.h"

namespace cubiklo::desktop {

class SdlAudioDevice final : public engine::AudioDevice {
 public:
  static constexpr int kSampleRate = 44100;
  static constexpr int kMaxMixerChannels = 256;

  // Only Open makes devices.
  class Key {
    friend class SdlAudioDevice;
    Key() = default;
  };
  SdlAudioDevice(Key key, int rate, Uint16 format, int channels);

  // Opens the default output (SDL_AUDIODRIVER=dummy works); nullptr with a reason.
  [[nodiscard]] static std::unique_ptr<SdlAudioDevice> Open(std::string& error);
  ~SdlAudioDevice() override;
  SdlAudioDevice(const SdlAudioDevice&) = delete;
  SdlAudioDevice& operator=(const SdlAudioDevice&) = delete;

  // The rate the device really runs at; synthesizing at it saves a conversion.
  [[nodiscard]] int sampleRate() const { return rate_; }
  // Converts the buffer to the device's format and keeps it under `name`; false if it can't.
  bool AddClip(const std::string& name, const SoundBuffer& buffer);

  bool Play(int channel, const std::string& clip, bool loop) override;
  void Stop(int channel) override;
  [[nodiscard]] bool IsPlaying(int channel) const override;

  // 0..100.
  void SetVolume(int percent);
  [[nodiscard]] int volume() const { return volume_; }
  // 0..100 each: the looping clips and every other one, applied to playing voices at once.
  void SetGroupVolumes(int loops, int effects);
  [[nodiscard]] int loopsVolume() const { return loopsVolume_; }
  [[nodiscard]] int effectsVolume() const { return effectsVolume_; }
  // The mixer volume (0..MIX_MAX_VOLUME) of the voice on `channel`; -1 when it plays nothing.
  [[nodiscard]] int VoiceVolume(int channel) const;
  void SetMuted(bool muted);
  [[nodiscard]] bool muted() const { return muted_; }
  // Holds every voice where it is (the window was minimised) and lets them go on.
  void Pause(bool paused);

 private:
  // Samples in the device's format and the mixer's view of them.
  struct Clip {
    Clip() = default;
    Clip(const Clip&) = delete;
    Clip& operator=(const Clip&) = delete;
    ~Clip();
    std::vector<Uint8> samples;
    Mix_Chunk* chunk = nullptr;
    bool loop = false;  // a background loop, in the loops' group
  };
  // The mixer channel lent to `channel`, or -1.
  [[nodiscard]] int MixerChannelOf(int channel) const;
  [[nodiscard]] int FreeMixerChannel();
  void ApplyVolume();
  [[nodiscard]] int GroupVolume(bool loop) const;

  int rate_;
  Uint16 format_;
  int channels_;
  std::map<std::string, std::unique_ptr<Clip>, std::less<>> clips_;
  std::unordered_map<int, int> lent_;  // engine channel -> mixer channel
  std::vector<int> owners_;            // mixer channel -> engine channel, -1 when free
  std::vector<bool> loops_;            // mixer channel -> its voice is a background loop
  int volume_ = 100;
  bool muted_ = false;
  int loopsVolume_ = 100;
  int effectsVolume_ = 100;
};

}  // namespace cubiklo::desktop
