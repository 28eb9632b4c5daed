#pragma once
// Plays one clip on its own channel of the world's audio device.

#include <string>

#include "engine/Component.h"

namespace engine {

class AudioSource : public Component {
 public:
  std::string clip;
  bool loop = false;

  void Play();
  void Stop();
  [[nodiscard]] bool isPlaying() const;
  [[nodiscard]] int channel() const { return channel_; }

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  int channel_ = -1;
};

}  // namespace engine
