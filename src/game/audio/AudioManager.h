#pragma once
// Plays every sound of the game: three background loops from its first frame and one
// short sound per game notification. One component lives for the whole run; a sound that
// is already playing is never restarted or doubled.

#include <vector>

#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/Object.h"
#include "game/audio/AudioStruct.h"

namespace cubiklo {

class AudioManager : public engine::Component {
 public:
  // Set with the scene: entry k serves the kind of value k.
  std::vector<AudioStruct> _audios;

  // Plays LevelUp once and subscribes the handlers to the new game's notifications.
  void SubscribeEvents();

  // For tools that watch a game (the simulator's trace): a sound actually started.
  engine::Event<AudioType> OnSoundStarted;

 protected:
  void Start() override;

 private:
  void PlaySound(AudioType audioType, bool loop);
  void OnAnimationStart() { PlaySound(AudioType::Loop, false); }

  std::vector<engine::Subscription> subscriptions_;
  static inline engine::Ref<AudioManager> instance_;  // the one that plays
};

// Hears the same notifications and plays nothing.
class AudioPlaceholder : public engine::Component {};

}  // namespace cubiklo
