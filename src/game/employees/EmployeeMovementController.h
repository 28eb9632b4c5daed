#pragma once
// Decides where the employee goes (its desk, an idle spot, a window, the exit) and what
// happens when it gets there. `Target` equal to the desk's node means "at the desk or on
// the way there": the idle, window and smash moves only start from there, which makes
// each of them happen once per stay at the desk.

#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/SceneObject.h"

namespace cubiklo {

class EmployeeAnimationController;
class EmployeeParticlesController;
class NavMeshController;
class OfficeDesk;
class WindowPoint;

class EmployeeMovementController : public engine::Component {
 public:
  // The scream bubble of the world-space UI, shown a second after a jump starts.
  engine::Ref<engine::SceneObject> ahh;
  engine::Ref<OfficeDesk> personalOfficeDesk;
  engine::Ref<NavMeshController> navMeshController;
  engine::Ref<EmployeeAnimationController> animController;
  engine::Ref<EmployeeParticlesController> particlesController;
  float Speed = 1.0f;

  // Where the employee is heading, or for a rage exit the idle spot picked after leaving.
  [[nodiscard]] engine::Transform* Target() const { return Target_ ? &Target_->transform : nullptr; }
  [[nodiscard]] WindowPoint* windowPoint() const { return windowPoint_.Get(); }
  [[nodiscard]] bool TargetIsDesk() const;

  void MoveToDesk();
  void MoveToProcrastinationTarget();
  void GoToWindow();
  void GoToDestroy();
  void Fire();
  void Holidays();
  void MoveToCrazyTarget(bool isDestroy);
  void GoToRandom();
  void showAhh();

 private:
  // Arrival steps; each tolerates repetition every frame.
  void Work();
  void Idle();
  void Idle2();
  void Idle3();
  void DestroyAnim();
  void JumpAnim();
  void Disable();
  void Destroy();

  void navigate(void (EmployeeMovementController::*arrival)());
  // Every change of Target goes through here: it remembers whether the new target is the
  // desk, so that the behaviour's checks every frame ("still heading for the desk?") read
  // one flag instead of following the desk and target handles.
  void SetTarget(engine::SceneObject* target);
  // Target := a random idle spot; false when the office has none (Target unchanged).
  bool selectNewTarget();
  [[nodiscard]] engine::SceneObject* DeskNode() const;
  void HideRenderer();

  friend class SaveCapture;
  friend class RunRestorer;
  using Arrival = void (EmployeeMovementController::*)();

  engine::Ref<engine::SceneObject> Target_;
  // The desk Target_ was that desk's node for when it was set; null when it was something else.
  const OfficeDesk* targetDesk_ = nullptr;
  Arrival arrival_ = nullptr;     // what the last navigation does on arrival
  engine::InvokeHandle ahhCall_;  // the scream bubble on its way
  engine::Ref<WindowPoint> windowPoint_;
  bool jumpStarted_ = false;  // the jump's one-off steps (ahh, scream without animator) are done
};

}  // namespace cubiklo
