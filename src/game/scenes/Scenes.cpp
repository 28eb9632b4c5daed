/*
 * Registers the two scenes and builds the one the game is played in. The game scene is put
 * together from managers on a shared root object, generators filled with templates, a camera rig
 * and UI canvases, with the settings taken from Tuning. Later steps use what earlier ones made, so
 * the order in BuildGameScene matters. Objects that live on between scenes are added only when the
 * world does not have them yet.
 */
#include "game/scenes/Scenes.h"

#include "game/audio/AudioManager.h"
#include "game/audio/SoundCatalogue.h"
#include "game/bridges/VexaSDK.h"
#include "game/camera/CameraManager.h"
#include "game/core/GameMetaManager.h"
#include "game/core/InvariantChecker.h"
#include "game/core/TimeManager.h"
#include "game/employees/EmployeeGenerator.h"
#include "game/employees/behaviour/EmployeeStateGraph.h"
#include "game/localization/languages.h"
#include "game/office/OfficeGenerator.h"
#include "game/save/RunRestorer.h"
#include "game/scenes/CameraRig.h"
#include "game/scenes/EmployeeTemplates.h"
#include "game/scenes/Hud.h"
#include "game/scenes/OfficeTemplates.h"
#include "game/scenes/QuarterlyPanel.h"
#include "game/scenes/SettingsPanelUi.h"
#include "game/scenes/UiBuilder.h"
#include "game/ui/GameUIController.h"

namespace cubiklo {

OfficeGenerator& AddOfficeGenerator(engine::Scene& scene) {
  engine::SceneObject& office = scene.CreateObject("Office");
  auto& generator = office.AddComponent<OfficeGenerator>();
  // The prefabs are builders, not live objects: assigning them puts no floor, desk or wall into
  // the scene.
  generator.floorPrefab = templates::FloorTile();
  generator.deskPrefab = templates::Desk();
  generator.wallPrefab = templates::Wall();
  generator.wallWindowPrefab = templates::WindowWall();
  generator.bossPrefab = templates::BossCorner();
  generator.doorPrefab = templates::Door();
  generator.idlePrefabs = templates::IdleFurniture();
  return generator;
}

// Each builder captures its own shared_ptr, so the tuning stays alive for as long as the world can
// still build a scene, even after the caller lets go of it.
void RegisterScenes(engine::World& world, const std::shared_ptr<const Tuning>& tuning) {
  world.RegisterScene(kMainMenuSceneIndex, "MainMenu", [tuning](engine::Scene& s) { BuildMainMenuScene(s, *tuning); });
  world.RegisterScene(kGameSceneIndex, kGameSceneName, [tuning](engine::Scene& s) { BuildGameScene(s, *tuning); });
}

void AddRunLongObjects(engine::Scene& scene) {
  // The sound component and the service bridge of the first scene live on; later scenes
  // need none of their own.
  if (scene.world().FindObjectOfType<AudioManager>(true) == nullptr) AddAudioManager(scene);
  // An instance that belongs to another world does not count, so this world then gets its own. The
  // null test must come first because the second test dereferences the instance.
  if (VexaSDK::Instance() == nullptr || &VexaSDK::Instance()->world() != &scene.world()) {
    scene.CreateObject(VexaSDK::kObjectName).AddComponent<VexaSDK>();
  }
}

void BuildGameScene(engine::Scene& scene, const Tuning& tuning) {
  scene.CreateObject("languages").AddComponent<languages>();
  AddRunLongObjects(scene);

  engine::SceneObject& root = scene.CreateObject("GameMetaManager");
  auto& meta = root.AddComponent<GameMetaManager>();
  meta.gameStats = tuning.gameStats;
  meta.officeStats = tuning.officeStats;
  meta.officeGenerator = AddOfficeGenerator(scene);
  auto& employeeGenerator = scene.CreateObject("EmployeeGenerator").AddComponent<EmployeeGenerator>();
  employeeGenerator.employees =
      templates::Employees(EmployeeStateGraph::Build(tuning.stateGraph), tuning.employeeAIStats);
  meta.employeeGenerator = employeeGenerator;
  meta.employeeStats = tuning.employeeStats;
  meta.cvGenerationStats = tuning.cvGenerationStats;
  meta.quarterlyEvents = tuning.quarterlyEvents;
  // The clock and the camera manager are needed further down: the report's button calls the clock,
  // and the HUD is given the camera.
  auto& clock = root.AddComponent<TimeManager>();
  clock.gameStats = tuning.gameStats;
  auto& camera = root.AddComponent<CameraManager>();
  engine::SceneObject& pivot = BuildCameraRig(scene, tuning.gameStats.OfficeInitialSize);
  camera.cameraPivot = pivot;
  // The rig must contain a child named "Main Camera", as the result of Find is used at once.
  camera.mainCamera = pivot.Find("Main Camera")->GetComponent<engine::Camera>();

  engine::SceneObject& canvas = ui::ScreenCanvas(scene, "Canvas", 10);
  BuildHud(canvas, &camera);
  clock.randomEvent = BuildQuarterlyPanel(canvas, clock);
  BuildSettingNotes(scene);
  // Needs the HUD and the report to be built already: the report is read back from the clock, and
  // the other three are looked up by the names they have on the canvas. Renaming one there means
  // changing it here too.
  meta.panels = {clock.randomEvent, engine::Ref<engine::SceneObject>(canvas.Find("instructions")),
                 engine::Ref<engine::SceneObject>(canvas.Find("cv")),
                 engine::Ref<engine::SceneObject>(canvas.Find("gameOver"))};
#ifndef NDEBUG
  // Debug builds watch the game's rules every frame and log the first break of each.
  scene.CreateObject("InvariantChecker").AddComponent<InvariantChecker>();
#endif
  // Last, so that it starts after every other part of the game: a game begun from a save
  // is put in its saved state there.
  scene.CreateObject("RunRestorer").AddComponent<RunRestorer>();
}

}  // namespace cubiklo
