#pragma once

#include "game/audio/AudioType.h"

namespace engine {
class Scene;
class SceneObject;
}  // namespace engine

namespace cubiklo {

class AudioManager;

// Seconds each synthesized clip lasts; the headless device keeps time with them, so that
// "already playing" means in tests what it means in the game.
[[nodiscard]] double ClipSeconds(AudioType type);

// The sound component with one audio source per kind, on a new root object "AudioManager".
AudioManager& AddAudioManager(engine::Scene& scene);

}  // namespace cubiklo
