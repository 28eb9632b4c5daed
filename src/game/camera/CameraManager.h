#pragma once
// Keeps the whole office in view: after every expansion the camera's pivot glides to the
// centre of the new square and the view widens with the office size, along designer curves.
// At size 5 the four edge buttons come on.

#include <optional>

#include "engine/AnimationCurve.h"
#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/Object.h"
#include "engine/Routine.h"
#include "engine/SceneObject.h"
#include "engine/rendering/Camera.h"

namespace cubiklo {

class CameraManager : public engine::Component {
 public:
  // Designer-set.
  engine::Ref<engine::Camera> mainCamera;
  engine::Ref<engine::SceneObject> cameraPivot;
  engine::AnimationCurve positionCurve = engine::AnimationCurve::EaseInOut(0, 0, 1, 1);
  engine::AnimationCurve sizeCurve = engine::AnimationCurve::EaseInOut(0, 0, 1, 1);
  float startDelay = 0.3f;
  float duration = 1.2f;
  engine::Ref<engine::SceneObject> topButton;
  engine::Ref<engine::SceneObject> bottomButton;
  engine::Ref<engine::SceneObject> leftButton;
  engine::Ref<engine::SceneObject> right;

  [[nodiscard]] engine::Camera* Camera() const { return mainCamera.Get(); }

  // Subscribes to the office's expansions.
  void Init();
  void CenterCamOnOffice(bool animate);

  // The framing of an office of size n: pivot position and view size.
  [[nodiscard]] static engine::Vec3 PivotFor(int n) {
    return {0.5f * static_cast<float>(n), 0.25f, 0.5f * static_cast<float>(n)};
  }
  [[nodiscard]] static float ViewSizeFor(int n) { return 0.5f * static_cast<float>(n); }

 private:
  void OnOfficeExpansion() { CenterCamOnOffice(true); }
  engine::Routine centerCamOffsetAnimator(float length);
  void SetCameraIterp(engine::Vec3 iniPos, engine::Vec3 endPos, float iniSize, float endSize, float t);
  // Both cameras' view size, and the office they keep in view.
  void SetCameraViews(float size, float edges);
  // The office as a box the window must show whole, for a view of half height `size`, with
  // room for the edge controls in proportion to `edges` (0 none, 1 all).
  [[nodiscard]] std::optional<engine::KeepInView> OfficeInView(float size, float edges) const;
  [[nodiscard]] bool EdgesShown() const;

  static constexpr float kWallTop = 1.0f;  // the office's walls stand one cell high

  engine::RoutineHandle centerCamOffetCoroutine;
  float edgesFrom_ = 0.0f;
  float edgesTo_ = 0.0f;
  engine::Subscription expansionSubscription_;
  [[nodiscard]] engine::SceneObject* GameOverCamera();
  engine::Ref<engine::SceneObject> gameOverCamera_;
  bool gameOverCameraSought_ = false;
};

}  // namespace cubiklo
