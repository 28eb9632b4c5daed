#include "game/employees/EmployeeMovementController.h"

#include "engine/Random.h"
#include "engine/World.h"
#include "engine/rendering/MeshRenderer.h"
#include "game/core/GameMetaManager.h"
#include "game/employees/EmployeeAnimationController.h"
#include "game/employees/EmployeeManager.h"
#include "game/employees/EmployeeParticlesController.h"
#include "game/employees/NavMeshController.h"
#include "game/office/IdlePoint.h"
#include "game/office/OfficeDesk.h"
#include "game/office/WindowPoint.h"

namespace cubiklo {
namespace {

constexpr double kAhhDelaySeconds = 1.0;

}  // namespace

engine::SceneObject* EmployeeMovementController::DeskNode() const {
  const OfficeDesk* desk = personalOfficeDesk.Get();
  return desk != nullptr ? &desk->Transform().gameObject() : nullptr;
}

// A desk keeps its seat node for its whole life, so the target is the desk's node exactly
// while it was set to that node, it still lives, and the employee still has that desk.
bool EmployeeMovementController::TargetIsDesk() const {
  return targetDesk_ != nullptr && Target_.Get() != nullptr && personalOfficeDesk.Get() == targetDesk_;
}

void EmployeeMovementController::SetTarget(engine::SceneObject* target) {
  Target_ = target;
  const engine::SceneObject* desk = DeskNode();
  targetDesk_ = target != nullptr && target == desk ? personalOfficeDesk.Get() : nullptr;
}

void EmployeeMovementController::navigate(void (EmployeeMovementController::*arrival)()) {
  engine::SceneObject* target = Target_.Get();
  if (target == nullptr) return;
  arrival_ = arrival;
  if (NavMeshController* nav = navMeshController.Get())
    nav->NavigateTo(target->transform, Speed, [this, arrival] { (this->*arrival)(); });
  if (EmployeeAnimationController* anim = animController.Get()) anim->WalkAnim();
}

bool EmployeeMovementController::selectNewTarget() {
  if (GameMetaManager::Instance() == nullptr) return false;
  IdlePoint* idle = GameMetaManager::Office().GetRandomIdle();
  if (idle == nullptr) return false;
  SetTarget(&idle->gameObject());
  return true;
}

void EmployeeMovementController::MoveToDesk() {
  // Asked every frame while the employee works: there already, or on the way.
  if (TargetIsDesk()) return;
  engine::SceneObject* desk = DeskNode();
  if (desk == nullptr) return;
  SetTarget(desk);
  navigate(&EmployeeMovementController::Work);
}

void EmployeeMovementController::MoveToProcrastinationTarget() {
  if (!TargetIsDesk()) return;
  // An office without idle spots keeps its employees at their desks.
  if (!selectNewTarget()) return;
  const float r = random().Value();
  void (EmployeeMovementController::*arrival)() = &EmployeeMovementController::Idle3;
  if (r > 0.0f && r < 0.35f) {
    arrival = &EmployeeMovementController::Idle;
  } else if (r > 0.35f && r < 0.75f) {
    arrival = &EmployeeMovementController::Idle2;
  }
  navigate(arrival);
}

void EmployeeMovementController::GoToWindow() {
  if (!TargetIsDesk() || GameMetaManager::Instance() == nullptr) return;
  WindowPoint* window = GameMetaManager::Office().GetRandomWindow();
  if (window == nullptr) return;
  windowPoint_ = window;
  SetTarget(&window->gameObject());
  if (EmployeeManager* roster = GameMetaManager::Roster()) roster->OnEmployeeWindow.Raise(window);
  if (OfficeDesk* desk = personalOfficeDesk.Get()) desk->Filled = false;
  navigate(&EmployeeMovementController::JumpAnim);
  // Only Target moves on; the agent keeps heading for the window. Without an idle spot the
  // window stays the target, which is not the desk either.
  selectNewTarget();
}

void EmployeeMovementController::GoToDestroy() {
  if (!TargetIsDesk()) return;
  if (EmployeeManager* roster = GameMetaManager::Roster()) roster->OnRageDestroy.Raise();
  navigate(&EmployeeMovementController::DestroyAnim);
  // Only Target moves on; further rage moves must find it off the desk.
  if (!selectNewTarget()) SetTarget(nullptr);
}

void EmployeeMovementController::Fire() {
  engine::SceneObject* out = world().FindObjectKept("out");
  if (out == nullptr) {
    // No door yet: the employee leaves on the spot.
    Destroy();
    return;
  }
  SetTarget(out);
  navigate(&EmployeeMovementController::Destroy);
}

void EmployeeMovementController::Holidays() {
  engine::SceneObject* out = world().FindObjectKept("out");
  if (out == nullptr) {
    Disable();
    return;
  }
  SetTarget(out);
  navigate(&EmployeeMovementController::Disable);
}

void EmployeeMovementController::MoveToCrazyTarget(bool isDestroy) {
  if (isDestroy) {
    GoToDestroy();
  } else {
    GoToWindow();
  }
}

void EmployeeMovementController::GoToRandom() {
  if (!selectNewTarget()) return;
  navigate(&EmployeeMovementController::GoToRandom);
}

void EmployeeMovementController::showAhh() {
  if (engine::SceneObject* bubble = ahh.Get()) bubble->SetActive(true);
}

void EmployeeMovementController::Work() {
  if (EmployeeAnimationController* anim = animController.Get()) anim->WorkAnim();
}

void EmployeeMovementController::Idle() {
  if (EmployeeAnimationController* anim = animController.Get()) anim->IdleAnim();
}

void EmployeeMovementController::Idle2() {
  if (EmployeeAnimationController* anim = animController.Get()) anim->IdleAnim2();
}

void EmployeeMovementController::Idle3() {
  if (EmployeeAnimationController* anim = animController.Get()) anim->IdleAnim3();
}

void EmployeeMovementController::DestroyAnim() {
  if (EmployeeAnimationController* anim = animController.Get()) anim->DestroyAnim();
  if (EmployeeParticlesController* particles = particlesController.Get()) particles->PlayDestroyComputerParticles();
}

void EmployeeMovementController::JumpAnim() {
  EmployeeAnimationController* anim = animController.Get();
  if (anim != nullptr) anim->JumpAnim();
  if (EmployeeManager* roster = GameMetaManager::Roster()) roster->OnEmployeeClosed.Raise(windowPoint_.Get());
  if (jumpStarted_) return;
  jumpStarted_ = true;
  // Once per jump, although the arrival step repeats every frame.
  ahhCall_ = Invoke([this] { showAhh(); }, kAhhDelaySeconds);
  // The jump animation ends the employee through its two moments; a model without an
  // animation controller would stand at the window for ever, so it jumps at once.
  if (anim == nullptr || !anim->HasAnimator()) {
    gameObject().SendMessage("InitScream");
    gameObject().SendMessage("DestroyMe");
  }
}

void EmployeeMovementController::HideRenderer() {
  if (auto* renderer = gameObject().GetComponentInChildren<engine::MeshRenderer>()) renderer->visible = false;
}

void EmployeeMovementController::Disable() {
  HideRenderer();
  if (NavMeshController* nav = navMeshController.Get()) nav->SetEnabled(false);
  if (EmployeeManager* roster = GameMetaManager::Roster()) roster->OnDoorFired.Raise();
}

void EmployeeMovementController::Destroy() {
  if (EmployeeManager* roster = GameMetaManager::Roster()) roster->OnDoorFired.Raise();
  world().Destroy(gameObject());
}

}  // namespace cubiklo
