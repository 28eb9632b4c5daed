#include "game/camera/CameraManager.h"

#include "engine/World.h"
#include "game/core/GameMetaManager.h"
#include "game/ui/CandidatePanel.h"

namespace cubiklo {

void CameraManager::Init() {
  expansionSubscription_ = GameMetaManager::Office().OnExpansion.Subscribe([this] { OnOfficeExpansion(); });
  // The scene's own framing of the first office keeps it whole in any window too; an office
  // that starts at size 5 or more has its edge controls from the start.
  if (mainCamera)
    SetCameraViews(mainCamera->orthographicSize, GameMetaManager::Office().CurrentSize() >= 5 ? 1.0f : 0.0f);
}

void CameraManager::CenterCamOnOffice(bool animate) {
  StopRoutine(centerCamOffetCoroutine);
  centerCamOffetCoroutine = StartRoutine(centerCamOffsetAnimator(animate ? duration : 0.0f));
}

engine::Routine CameraManager::centerCamOffsetAnimator(float length) {
  const int n = GameMetaManager::Instance() != nullptr ? GameMetaManager::Office().CurrentSize() : 0;
  const float iniEdges = EdgesShown() ? 1.0f : 0.0f;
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
  // The room kept for the edge controls grows with the glide, so the view never jumps.
  edgesFrom_ = iniEdges;
  edgesTo_ = EdgesShown() ? 1.0f : 0.0f;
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
  const float share = sizeCurve.Evaluate(t);
  SetCameraViews((endSize - iniSize) * share + iniSize, edgesFrom_ + (edgesTo_ - edgesFrom_) * share);
}

// Looked up once: a search by name walks the whole office, and the views are set every frame
// of a glide.
engine::SceneObject* CameraManager::GameOverCamera() {
  if (!gameOverCameraSought_) {
    gameOverCamera_ = world().FindObject("Main Camera2", true);
    gameOverCameraSought_ = true;
  }
  return gameOverCamera_.Get();
}

bool CameraManager::EdgesShown() const { return topButton && topButton->activeSelf(); }

void CameraManager::SetCameraViews(float size, float edges) {
  const std::optional<engine::KeepInView> keep = OfficeInView(size, edges);
  if (mainCamera) {
    mainCamera->orthographicSize = size;
    mainCamera->keepInView = keep;
  }
  // The game-over camera always shows the same view.
  if (engine::SceneObject* second = GameOverCamera()) {
    if (auto* camera = second->GetComponent<engine::Camera>()) {
      camera->orthographicSize = size;
      camera->keepInView = keep;
    }
  }
}

std::optional<engine::KeepInView> CameraManager::OfficeInView(float size, float edges) const {
  if (!cameraPivot) return std::nullopt;
  // The view size is half the office's side, and the pivot is over its centre: the floor and
  // the walls' tops around it, whatever the window's shape. The glide widens it smoothly.
  const engine::Vec3 centre = cameraPivot->transform.position();
  engine::KeepInView keep{{centre.x - size, 0.0f, centre.z - size}, {centre.x + size, kWallTop, centre.z + size}};
  // The money and the calendar sit on top and the candidate's panel at the bottom, over the
  // office's front corner unless the view keeps above it; from size 5 the unlock buttons take
  // the left and top edges and the request list the right one.
  keep.top = 96.0f + 16.0f * edges;
  keep.bottom = CandidatePanel::kTop + 8.0f;
  keep.left = 16.0f + 168.0f * edges;
  keep.right = 16.0f + 276.0f * edges;
  return keep;
}

}  // namespace cubiklo
