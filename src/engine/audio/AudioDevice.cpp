/*
 * Keeps time for clips without sounding them: a voice is an end moment compared with the device's
 * own clock when asked, so a finished one stays in the map until replaced or stopped.
 */
#include "engine/audio/AudioDevice.h"

namespace engine {

bool HeadlessAudioDevice::Play(int channel, const std::string& clip, bool loop) {
  const auto it = lengths_.find(clip);
  // An unknown clip leaves the channel's current voice as it was.
  if (it == lengths_.end()) return false;
  playing_[channel] = {now_ + it->second, loop};
  return true;
}

bool HeadlessAudioDevice::IsPlaying(int channel) const {
  const auto it = playing_.find(channel);
  return it != playing_.end() && (it->second.loop || now_ < it->second.end);
}

std::optional<double> HeadlessAudioDevice::EndsAt(int channel) const {
  const auto it = playing_.find(channel);
  if (it == playing_.end() || it->second.loop || now_ >= it->second.end) return std::nullopt;
  return it->second.end;
}

void HeadlessAudioDevice::PlayUntil(int channel, const std::string& clip, double endsAt) {
  if (lengths_.contains(clip)) playing_[channel] = {endsAt, false};
}

}  // namespace engine
