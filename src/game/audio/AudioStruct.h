#pragma once

#include <vector>

#include "engine/Object.h"
#include "engine/audio/AudioSource.h"
#include "game/audio/AudioType.h"

namespace cubiklo {

// The sources of one sound kind; the first one is the one that plays.
struct AudioStruct {
  AudioType audioType = AudioType::Default;
  std::vector<engine::Ref<engine::AudioSource>> audioClips;
};

}  // namespace cubiklo
