#pragma once
// The game's two scenes, registered by index and name.

#include <memory>

#include "engine/World.h"
#include "game/tuning/Tuning.h"

namespace cubiklo {

inline constexpr int kMainMenuSceneIndex = 0;
inline constexpr int kGameSceneIndex = 1;
inline constexpr const char* kGameSceneName = "Game";

void RegisterScenes(engine::World& world, const std::shared_ptr<const Tuning>& tuning);

class OfficeGenerator;
// The office generator with the game's templates, on a new root object "Office".
OfficeGenerator& AddOfficeGenerator(engine::Scene& scene);

// The sound component and the service bridge, unless they live on from an earlier scene.
void AddRunLongObjects(engine::Scene& scene);

void BuildMainMenuScene(engine::Scene& scene, const Tuning& tuning);
void BuildGameScene(engine::Scene& scene, const Tuning& tuning);

}  // namespace cubiklo
