#include "game/scenes/Scenes.h"

#include "game/core/GameMetaManager.h"
#include "game/core/TimeManager.h"
#include "game/localization/languages.h"
#include "game/office/OfficeGenerator.h"
#include "game/camera/CameraManager.h"
#include "game/scenes/CameraRig.h"
#include "game/scenes/OfficeTemplates.h"
#include "game/scenes/QuarterlyPanel.h"
#include "game/scenes/UiBuilder.h"

namespace cubiklo {

OfficeGenerator& AddOfficeGenerator(engine::Scene& scene) {
  engine::SceneObject& office = scene.CreateObject("Office");
  auto& generator = office.AddComponent<OfficeGenerator>();
  generator.floorPrefab = templates::FloorTile();
  generator.deskPrefab = templates::Desk();
  generator.wallPrefab = templates::Wall();
  generator.wallWindowPrefab = templates::WindowWall();
  generator.bossPrefab = templates::BossCorner();
  generator.doorPrefab = templates::Door();
  generator.idlePrefabs = templates::IdleFurniture();
  return generator;
}

void RegisterScenes(engine::World& world, std::shared_ptr<const Tuning> tuning) {
  world.RegisterScene(kMainMenuSceneIndex, "MainMenu", [tuning](engine::Scene& s) { BuildMainMenuScene(s, *tuning); });
  world.RegisterScene(kGameSceneIndex, kGameSceneName, [tuning](engine::Scene& s) { BuildGameScene(s, *tuning); });
}

void BuildGameScene(engine::Scene& scene, const Tuning& tuning) {
  scene.CreateObject("languages").AddComponent<languages>();

  engine::SceneObject& root = scene.CreateObject("GameMetaManager");
  auto& meta = root.AddComponent<GameMetaManager>();
  meta.gameStats = tuning.gameStats;
  meta.officeStats = tuning.officeStats;
  meta.officeGenerator = AddOfficeGenerator(scene);
  auto& clock = root.AddComponent<TimeManager>();
  clock.gameStats = tuning.gameStats;
  auto& camera = root.AddComponent<CameraManager>();
  engine::SceneObject& pivot = BuildCameraRig(scene, tuning.gameStats.OfficeInitialSize);
  camera.cameraPivot = pivot;
  camera.mainCamera = pivot.Find("Main Camera")->GetComponent<engine::Camera>();

  engine::SceneObject& canvas = ui::ScreenCanvas(scene, "Canvas", 10);
  // The four edge controls come on when the office reaches size 5.
  const char* edges[] = {"topButton", "bottomButton", "leftButton", "right"};
  engine::Ref<engine::SceneObject>* slots[] = {&camera.topButton, &camera.bottomButton, &camera.leftButton, &camera.right};
  for (int i = 0; i < 4; ++i) {
    engine::SceneObject& edge = ui::Stretched(canvas, edges[i]);
    edge.SetActive(false);
    *slots[i] = edge;
  }
  clock.randomEvent = BuildQuarterlyPanel(canvas, clock);
}

}  // namespace cubiklo
