#include "engine/audio/AudioDevice.h"

namespace engine {

bool HeadlessAudioDevice::Play(int channel, const std::string& clip, bool loop) {
  const auto it = lengths_.find(clip);
  if (it == lengths_.end()) return false;
  playing_[channel] = {now_ + it->second, loop};
  return true;
}

bool HeadlessAudioDevice::IsPlaying(int channel) const {
  const auto it = playing_.find(channel);
  return it != playing_.end() && (it->second.loop || now_ < it->second.end);
}

}  // namespace engine
