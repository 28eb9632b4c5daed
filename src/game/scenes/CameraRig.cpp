#include "game/scenes/CameraRig.h"

#include "engine/rendering/Camera.h"
#include "game/camera/CameraManager.h"

namespace cubiklo {
namespace {

// Looking down from the open corner of the office towards its two walls.
constexpr float kPitch = 38.0f;
constexpr float kYaw = 225.0f;
constexpr float kDistance = 30.0f;

engine::SceneObject& AddCamera(engine::SceneObject& pivot, const char* name, int size) {
  engine::SceneObject& camera = pivot.CreateChild(name);
  camera.transform.SetLocalRotation(engine::Quat::Euler(kPitch, kYaw, 0.0f));
  camera.transform.SetLocalPosition(-(camera.transform.localRotation() * engine::Vec3{0, 0, 1}) * kDistance);
  auto& lens = camera.AddComponent<engine::Camera>();
  lens.orthographicSize = CameraManager::ViewSizeFor(size);
  lens.farClip = 2.0f * kDistance + 40.0f;
  return camera;
}

}  // namespace

engine::SceneObject& BuildCameraRig(engine::Scene& scene, int size) {
  // Cells are centred on whole numbers, so the office of size n spans -0.5 .. n-0.5: the rig
  // sits half a cell back, and a little up so that the back walls stay in view.
  engine::SceneObject& rig = scene.CreateObject("CameraRig");
  rig.transform.SetLocalPosition({-0.5f, 0.35f, -0.5f});
  engine::SceneObject& pivot = rig.CreateChild("CameraPivot");
  pivot.transform.SetLocalPosition(CameraManager::PivotFor(size));
  AddCamera(pivot, "Main Camera", size).tag = "MainCamera";
  engine::SceneObject& second = AddCamera(pivot, "Main Camera2", size);
  second.GetComponent<engine::Camera>()->depth = 1;
  second.SetActive(false);
  return pivot;
}

}  // namespace cubiklo
