/*
 * Keeps one shared facing point and the list of panels turned towards it. Join records each
 * panel's slot in the panel itself, so Leave can find it without a search. Step compares the
 * camera's position with the stored point and notifies the panels only when it differs.
 */
#include "game/camera/CameraFacing.h"

#include "engine/World.h"
#include "game/camera/NullifyRotation.h"

namespace cubiklo {
namespace {

// Looking at the camera, then half a turn: the readable face points at it.
const engine::Quat kHalfTurn = engine::Quat::Euler(0.0f, 180.0f, 0.0f);

}  // namespace

CameraFacing::CameraFacing(engine::World& world) : world_(&world) {
  point_.turn = kHalfTurn;
  systemId_ = world_->AddSystem([this](float) { Step(); });
}

CameraFacing::~CameraFacing() {
  world_->RemoveSystem(systemId_);
  // The panels' transforms hold the address of point_, so they must let go before it is destroyed.
  for (NullifyRotation* panel : panels_) panel->Detached();
}

void CameraFacing::Follow(engine::SceneObject& camera) {
  if (camera_.Get() == &camera) return;
  camera_ = &camera;
  point_.point = camera.transform.position();
  for (NullifyRotation* panel : panels_) panel->transform().FacingPointMoved();
}

void CameraFacing::Join(NullifyRotation& panel, engine::SceneObject& camera) {
  Follow(camera);
  if (panel.facingIndex_ < panels_.size() && panels_[panel.facingIndex_] == &panel) return;
  panel.facingIndex_ = panels_.size();
  panels_.push_back(&panel);
  panel.transform().Face(&point_);
}

void CameraFacing::Leave(NullifyRotation& panel) {
  const std::size_t index = panel.facingIndex_;
  if (index >= panels_.size() || panels_[index] != &panel) return;
  // The last panel fills the gap: leaving slot 1 of 4 moves slot 3's panel there. Detached comes
  // last because a panel in the last slot has its own index rewritten here.
  panels_[index] = panels_.back();
  panels_[index]->facingIndex_ = index;
  panels_.pop_back();
  panel.Detached();
}

void CameraFacing::Step() {
  const engine::SceneObject* camera = camera_.Get();
  if (camera == nullptr || panels_.empty()) return;
  const engine::Vec3 at = camera->transform.position();
  if (at == point_.point) return;
  point_.point = at;
  for (NullifyRotation* panel : panels_) panel->transform().FacingPointMoved();
}

}  // namespace cubiklo
