#include "engine/Transform.h"

#include "engine/SceneObject.h"

namespace engine {

Transform* Transform::parent() const {
  SceneObject* p = owner_->parent();
  return p != nullptr ? &p->transform : nullptr;
}

bool Transform::IsRoot() const { return root_; }

// A root's world values are its local ones, bit for bit: nothing to compute.
Vec3 Transform::position() const { return IsRoot() ? localPosition_ : World().origin; }

Quat Transform::rotation() const {
  if (IsRoot() && facing_ == nullptr) return localRotation_;
  return World().rotation;
}

const Quat& Transform::FacedRotation() const {
  if (stale_) static_cast<void>(World());
  return localRotation_;
}

void Transform::Face(const FacingPoint* facing) {
  if (facing == facing_) return;
  // The rotation derived last stays when facing stops.
  if (facing == nullptr) static_cast<void>(FacedRotation());
  facing_ = facing;
  if (facing_ != nullptr) FacingPointMoved();
}

void Transform::FacingPointMoved() {
  ++revision_;
  owner_->NoteMove();
  MarkStale();
}

// What a panel turned towards the point every frame would hold: the world rotation looking
// at the point from where the object stands, then the turn, made local to the parent as
// SetRotation does. Where the object stands does not depend on its own rotation.
void Transform::TurnToFacingPoint(const WorldPlacement* up) const {
  const Vec3 here = up != nullptr ? up->Apply(localPosition_) : localPosition_;
  const Vec3 toPoint = facing_->point - here;
  if (toPoint.Length() < 1e-6f) return;
  const Quat world = Quat::LookRotation(toPoint) * facing_->turn;
  localRotation_ = up != nullptr ? (up->rotation.Inverse() * world).Normalized() : world;
}

void Transform::SetLocalPosition(Vec3 position) {
  if (localPosition_ == position) return;  // followers set the same value every frame
  localPosition_ = position;
  ++revision_;
  owner_->NoteMove();
  MarkStale();
}

void Transform::SetLocalRotation(Quat rotation) {
  if (localRotation() == rotation) return;  // followers set the same value every frame
  localRotation_ = rotation;
  ++revision_;
  owner_->NoteMove();
  MarkStale();
}

void Transform::SetLocalScale(Vec3 scale) {
  if (localScale_ == scale) return;  // followers set the same value every frame
  localScale_ = scale;
  ++revision_;
  owner_->NoteMove();
  MarkStale();
}

void Transform::MarkStale() {
  if (stale_) return;
  stale_ = true;
  // Children are only visited when one of them has been brought up to date since.
  if (!freshChild_) return;
  freshChild_ = false;
  for (const auto& child : owner_->children_) child->transform.MarkStale();
}

void Transform::ParentChanged() {
  root_ = owner_->parent_ == nullptr;
  ++revision_;
  owner_->NoteMove();
  stale_ = false;
  freshChild_ = true;
  MarkStale();
}

const Transform::WorldPlacement& Transform::World() const {
  if (!stale_) return world_;
  const Transform* p = parent();
  const WorldPlacement* up = p != nullptr ? &p->World() : nullptr;
  if (facing_ != nullptr) TurnToFacingPoint(up);
  const Vec3 x = localRotation_ * Vec3{localScale_.x, 0, 0};
  const Vec3 y = localRotation_ * Vec3{0, localScale_.y, 0};
  const Vec3 z = localRotation_ * Vec3{0, 0, localScale_.z};
  if (up != nullptr) {
    p->freshChild_ = true;
    world_.axisX = up->axisX * x.x + up->axisY * x.y + up->axisZ * x.z;
    world_.axisY = up->axisX * y.x + up->axisY * y.y + up->axisZ * y.z;
    world_.axisZ = up->axisX * z.x + up->axisY * z.y + up->axisZ * z.z;
    world_.origin = up->Apply(localPosition_);
    world_.rotation = (up->rotation * localRotation_).Normalized();
    world_.scale = up->scale.Scaled(localScale_);
  } else {
    world_ = {x, y, z, localPosition_, localRotation_, localScale_};
  }
  stale_ = false;
  return world_;
}

Vec3 Transform::InverseTransformPoint(Vec3 world) const {
  const Vec3 inParent = parent() != nullptr ? parent()->InverseTransformPoint(world) : world;
  const Vec3 unrotated = localRotation().Inverse() * (inParent - localPosition_);
  auto safeDiv = [](float v, float s) { return s != 0.0f ? v / s : 0.0f; };
  return {safeDiv(unrotated.x, localScale_.x), safeDiv(unrotated.y, localScale_.y),
          safeDiv(unrotated.z, localScale_.z)};
}

void Transform::SetPosition(Vec3 world) {
  SetLocalPosition(parent() != nullptr ? parent()->InverseTransformPoint(world) : world);
}

void Transform::SetRotation(Quat world) {
  SetLocalRotation(parent() != nullptr ? (parent()->rotation().Inverse() * world).Normalized() : world);
}

Vec3 Transform::localEulerAngles() const {
  // Decompose as yaw (y), pitch (x), roll (z), the inverse of Quat::Euler.
  const Quat& q = localRotation();
  const float sinPitch = 2.0f * (q.w * q.x - q.y * q.z);
  const float pitch = std::asin(std::clamp(sinPitch, -1.0f, 1.0f));
  const float yaw = std::atan2(2.0f * (q.w * q.y + q.x * q.z), 1.0f - 2.0f * (q.x * q.x + q.y * q.y));
  const float roll = std::atan2(2.0f * (q.w * q.z + q.x * q.y), 1.0f - 2.0f * (q.x * q.x + q.z * q.z));
  return {pitch * kRadToDeg, yaw * kRadToDeg, roll * kRadToDeg};
}

void Transform::LookAt(Vec3 target, Vec3 worldUp) {
  const Vec3 dir = target - position();
  if (dir.Length() < 1e-6f) return;
  SetRotation(Quat::LookRotation(dir, worldUp));
}

}  // namespace engine
