#include "game/camera/CameraManager.h"

#include "engine/World.h"
#include "game/core/GameMetaManager.h"

namespace cubiklo {

void CameraManager::Init() {
  expansionSubscription_ = GameMetaManager::Office().OnExpansion.Subscribe([this] { OnOfficeExpansion(); });
}

void CameraManager::CenterCamOnOffice(bool animate) {
  StopRoutine(centerCamOffetCoroutine);
  centerCamOffetCoroutine = StartRoutine(centerCamOffsetAnimator(animate ? duration : 0.0f));
}

engine::Routine CameraManager::centerCamOffsetAnimator(float length) {
  const int n = GameMetaManager::Instance() != nullptr ? GameMetaManager::Office().CurrentSize() : 0;
  if (n == 5) {
    for (engine::SceneObject* edge : {topButton.Get(), bottomButton.Get(), leftButton.Get(), right.Get()}) {
      if (edge != nullptr) edge->SetActive(true);
    }
  }
  // Starting from wherever the camera is lets an interrupted glide carry on smoothly.
  const engine::Vec3 iniPos = cameraPivot ? cameraPivot->transform.localPosition() : engine::Vec3{};
  const engine::Vec3 endPos = PivotFor(n);
  const float iniSize = mainCamera ? mainCamera->orthographicSize : 0.0f;
  const float endSize = ViewSizeFor(n);
  if (!gameOverCameraSought_) {
    gameOverCamera_ = world().FindObject("Main Camera2", true);
    gameOverCameraSought_ = true;
  }
  SetCameraIterp(iniPos, endPos, iniSize, endSize, 0.0f);
  co_await engine::Wait::Seconds(startDelay);
  float elapsed = 0.0f;
  while (elapsed < length) {
    SetCameraIterp(iniPos, endPos, iniSize, endSize, elapsed / length);
    elapsed += time().deltaTime;
    co_await engine::Wait::NextFrame();
  }
  SetCameraIterp(iniPos, endPos, iniSize, endSize, 1.0f);
}

void CameraManager::SetCameraIterp(engine::Vec3 iniPos, engine::Vec3 endPos, float iniSize, float endSize, float t) {
  if (cameraPivot) cameraPivot->transform.SetLocalPosition(iniPos + (endPos - iniPos) * positionCurve.Evaluate(t));
  const float size = (endSize - iniSize) * sizeCurve.Evaluate(t) + iniSize;
  if (mainCamera) mainCamera->orthographicSize = size;
  // The game-over camera always shows the same view.
  if (engine::SceneObject* second = gameOverCamera_.Get()) {
    if (auto* camera = second->GetComponent<engine::Camera>()) camera->orthographicSize = size;
  }
}

}  // namespace cubiklo
