/*
 * Takes a channel number from the platform and routes playing, stopping and asking through it; -1
 * marks a source that has none yet.
 */
#include "engine/audio/AudioSource.h"

#include "engine/World.h"
#include "engine/platform/Platform.h"

namespace engine {

void AudioSource::Awake() { channel_ = world().Service<Platform>().NewAudioChannel(); }

void AudioSource::OnDestroy() {
  if (auto* platform = world().FindService<Platform>(); platform != nullptr && channel_ >= 0)
    platform->audio().Stop(channel_);
}

void AudioSource::Play() {
  // A source played before its Awake takes its channel here.
  if (channel_ < 0) Awake();
  world().Service<Platform>().audio().Play(channel_, clip, loop);
}

void AudioSource::Stop() {
  if (channel_ >= 0) world().Service<Platform>().audio().Stop(channel_);
}

bool AudioSource::isPlaying() const { return channel_ >= 0 && world().Service<Platform>().audio().IsPlaying(channel_); }

}  // namespace engine
