#include "game/scenes/Scenes.h"

#include "game/core/GameMetaManager.h"
#include "game/core/TimeManager.h"
#include "game/localization/languages.h"
#include "game/scenes/QuarterlyPanel.h"
#include "game/scenes/UiBuilder.h"

namespace cubiklo {

void RegisterScenes(engine::World& world, std::shared_ptr<const Tuning> tuning) {
  world.RegisterScene(kMainMenuSceneIndex, "MainMenu", [tuning](engine::Scene& s) { BuildMainMenuScene(s, *tuning); });
  world.RegisterScene(kGameSceneIndex, kGameSceneName, [tuning](engine::Scene& s) { BuildGameScene(s, *tuning); });
}

void BuildMainMenuScene(engine::Scene& scene, const Tuning& /*tuning*/) {
  scene.CreateObject("languages").AddComponent<languages>();
  engine::SceneObject& canvas = ui::ScreenCanvas(scene, "Canvas");
  ui::AddKeyedText(ui::Element(canvas, "title", {0.5f, 0.5f}, {0, 160}, {800, 140}), "title", 96).bold = true;
  engine::SceneObject& play = ui::Element(canvas, "play", {0.5f, 0.5f}, {0, -40}, {320, 96});
  engine::World* world = &scene.world();
  ui::AddButton(play, ui::palette::kTeal, "play", 40).AddListener([world] { world->LoadScene(kGameSceneName); });
}

void BuildGameScene(engine::Scene& scene, const Tuning& tuning) {
  scene.CreateObject("languages").AddComponent<languages>();

  engine::SceneObject& root = scene.CreateObject("GameMetaManager");
  auto& meta = root.AddComponent<GameMetaManager>();
  meta.gameStats = tuning.gameStats;
  auto& clock = root.AddComponent<TimeManager>();
  clock.gameStats = tuning.gameStats;

  engine::SceneObject& canvas = ui::ScreenCanvas(scene, "Canvas", 10);
  clock.randomEvent = BuildQuarterlyPanel(canvas, clock);
}

}  // namespace cubiklo
