/*
 * Builds the sound component's object tree and gives the headless audio device a length for each
 * clip. The clip name links the two: the source and the length are set under the same string.
 */
#include "game/audio/SoundCatalogue.h"

#include <string>

#include "engine/World.h"
#include "engine/audio/AudioSource.h"
#include "engine/platform/Platform.h"
#include "game/audio/AudioManager.h"

namespace cubiklo {

// Lengths in seconds, used here only for the headless device.
double ClipSeconds(AudioType type) {
  switch (type) {
    case AudioType::Default:
      return 0.1;
    case AudioType::Main:
      return 16.0;
    case AudioType::Loop:
      return 12.0;
    case AudioType::Typing:
      return 6.0;
    case AudioType::Gameover:
      return 2.4;
    case AudioType::LevelUp:
      return 1.9;
    case AudioType::Plane:
      return 2.4;
    case AudioType::Cry:
      return 1.7;
    case AudioType::RageWindow:
      return 1.7;
    case AudioType::RageDestroy:
      return 1.3;
    case AudioType::Door:
      return 1.3;
    case AudioType::Fired:
      return 2.0;
    case AudioType::PayMoney:
      return 1.8;
    case AudioType::Yay:
      return 1.6;
    case AudioType::CV:
      return 1.4;
    case AudioType::BackToWork:
      return 0.8;
    case AudioType::UI:
      return 0.15;
  }
  // Reached only by a value outside the enumeration, since each named kind has its case.
  return 1.0;
}

AudioManager& AddAudioManager(engine::Scene& scene) {
  engine::SceneObject& root = scene.CreateObject("AudioManager");
  auto& manager = root.AddComponent<AudioManager>();
  // The platform service has to exist in the world before this is called.
  engine::Platform& platform = scene.world().Service<engine::Platform>();
  for (int k = 0; k < kAudioTypeCount; ++k) {
    const auto type = static_cast<AudioType>(k);
    const std::string name(AudioTypeName(type));
    if (auto* headless = platform.headlessAudio()) headless->SetClipLength(name, ClipSeconds(type));
    // One source per kind: kinds never cut each other off.
    auto& source = root.CreateChild(name).AddComponent<engine::AudioSource>();
    source.clip = name;
    // Appended in order of k, because PlaySound indexes the table by kind: entry 9 must be Yay,
    // for example. A kind left out would shift those after it.
    manager._audios.push_back({type, {engine::Ref<engine::AudioSource>(source)}});
  }
  return manager;
}

}  // namespace cubiklo
