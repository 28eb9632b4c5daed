#include <SDL.h>
#include <gtest/gtest.h>

#include "desktop/app/SdlAudioDevice.h"

namespace cubiklo::desktop {
namespace {

// Runs on SDL's dummy output (the test environment sets SDL_AUDIODRIVER=dummy), which
// consumes samples in real time like a sound card.
class SdlAudioDeviceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    device = SdlAudioDevice::Open(error);
    if (!device) GTEST_SKIP() << "no audio output: " << error;
    ASSERT_TRUE(device->AddClip("long", Tone(2.0)));
    ASSERT_TRUE(device->AddClip("blip", Tone(0.05)));
  }

  [[nodiscard]] static SoundBuffer Tone(double seconds) {
    SoundBuffer buffer;
    const auto frames = static_cast<std::size_t>(seconds * buffer.sampleRate);
    buffer.samples.assign(frames * 2, 0);
    for (std::size_t i = 0; i < buffer.samples.size(); ++i)
      buffer.samples[i] = static_cast<std::int16_t>((i % 100) * 100);
    return buffer;
  }

  std::unique_ptr<SdlAudioDevice> device;
};

TEST_F(SdlAudioDeviceTest, PlaysAndStopsByChannel) {
  EXPECT_FALSE(device->IsPlaying(3));
  EXPECT_TRUE(device->Play(3, "long", false));
  EXPECT_TRUE(device->IsPlaying(3));
  EXPECT_FALSE(device->IsPlaying(4));
  device->Stop(3);
  EXPECT_FALSE(device->IsPlaying(3));
  device->Stop(99);  // never played: nothing to do
}

TEST_F(SdlAudioDeviceTest, UnknownClipIsRefused) {
  EXPECT_FALSE(device->Play(0, "Nope", false));
  EXPECT_FALSE(device->IsPlaying(0));
}

TEST_F(SdlAudioDeviceTest, ShortClipEndsByItself) {
  ASSERT_TRUE(device->Play(1, "blip", false));
  const Uint64 deadline = SDL_GetTicks64() + 2000;
  while (device->IsPlaying(1) && SDL_GetTicks64() < deadline) SDL_Delay(10);
  EXPECT_FALSE(device->IsPlaying(1));
}

TEST_F(SdlAudioDeviceTest, ManySourcesGetMixerChannelsOfTheirOwn) {
  // More sources than the mixer starts with: each keeps playing on its own channel.
  constexpr int kSources = 40;
  for (int channel = 0; channel < kSources; ++channel) ASSERT_TRUE(device->Play(channel, "long", true)) << channel;
  for (int channel = 0; channel < kSources; ++channel) EXPECT_TRUE(device->IsPlaying(channel)) << channel;
  device->Stop(7);
  EXPECT_FALSE(device->IsPlaying(7));
  // The freed mixer channel goes to a newcomer; the source that had it no longer plays.
  ASSERT_TRUE(device->Play(1000, "long", false));
  EXPECT_TRUE(device->IsPlaying(1000));
  EXPECT_FALSE(device->IsPlaying(7));
  EXPECT_TRUE(device->IsPlaying(8));
}

TEST_F(SdlAudioDeviceTest, ReplayingOnAChannelRestartsIt) {
  ASSERT_TRUE(device->Play(2, "long", false));
  ASSERT_TRUE(device->Play(2, "blip", false));
  EXPECT_TRUE(device->IsPlaying(2));
  const Uint64 deadline = SDL_GetTicks64() + 2000;
  while (device->IsPlaying(2) && SDL_GetTicks64() < deadline) SDL_Delay(10);
  // The long clip was replaced, so the channel is quiet well before two seconds.
  EXPECT_FALSE(device->IsPlaying(2));
}

TEST_F(SdlAudioDeviceTest, VolumeStaysInRangeAndMuteKeepsIt) {
  device->SetVolume(140);
  EXPECT_EQ(device->volume(), 100);
  device->SetVolume(-5);
  EXPECT_EQ(device->volume(), 0);
  device->SetVolume(60);
  device->SetMuted(true);
  EXPECT_TRUE(device->muted());
  EXPECT_EQ(Mix_MasterVolume(-1), 0);
  device->SetMuted(false);
  EXPECT_EQ(Mix_MasterVolume(-1), 60 * MIX_MAX_VOLUME / 100);
}

// The background loops and the effects each play at their group's volume, from the start
// and when it changes under a playing voice.
TEST_F(SdlAudioDeviceTest, LoopsAndEffectsPlayAtTheirGroupsVolume) {
  SoundBuffer loop = Tone(2.0);
  loop.loop = true;
  ASSERT_TRUE(device->AddClip("music", loop));
  device->SetGroupVolumes(40, 80);
  ASSERT_TRUE(device->Play(1, "music", true));
  ASSERT_TRUE(device->Play(2, "long", false));
  EXPECT_EQ(device->VoiceVolume(1), 40 * MIX_MAX_VOLUME / 100);
  EXPECT_EQ(device->VoiceVolume(2), 80 * MIX_MAX_VOLUME / 100);
  device->SetGroupVolumes(110, -3);
  EXPECT_EQ(device->loopsVolume(), 100);
  EXPECT_EQ(device->effectsVolume(), 0);
  EXPECT_EQ(device->VoiceVolume(1), MIX_MAX_VOLUME);
  EXPECT_EQ(device->VoiceVolume(2), 0);
  // A mixer channel that goes from a loop to an effect takes the effect's volume.
  device->Stop(1);
  device->Stop(2);
  ASSERT_TRUE(device->Play(3, "long", false));
  EXPECT_EQ(device->VoiceVolume(3), 0);
  EXPECT_EQ(device->VoiceVolume(1), -1);
}

TEST_F(SdlAudioDeviceTest, BrokenBufferIsRefused) {
  SoundBuffer empty;
  EXPECT_FALSE(device->AddClip("empty", empty));
  SoundBuffer noChannels = Tone(0.1);
  noChannels.channels = 0;
  EXPECT_FALSE(device->AddClip("bad", noChannels));
}

}  // namespace
}  // namespace cubiklo::desktop
