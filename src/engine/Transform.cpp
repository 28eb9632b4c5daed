#include "engine/Transform.h"

#include "engine/SceneObject.h"

namespace engine {

Transform* Transform::parent() const {
  SceneObject* p = owner_->parent();
  return p != nullptr ? &p->transform : nullptr;
}

Vec3 Transform::TransformPoint(Vec3 local) const {
  Vec3 p = localRotation * local.Scaled(localScale) + localPosition;
  return parent() != nullptr ? parent()->TransformPoint(p) : p;
}

Vec3 Transform::InverseTransformPoint(Vec3 world) const {
  const Vec3 inParent = parent() != nullptr ? parent()->InverseTransformPoint(world) : world;
  const Vec3 unrotated = localRotation.Inverse() * (inParent - localPosition);
  auto safeDiv = [](float v, float s) { return s != 0.0f ? v / s : 0.0f; };
  return {safeDiv(unrotated.x, localScale.x), safeDiv(unrotated.y, localScale.y), safeDiv(unrotated.z, localScale.z)};
}

Vec3 Transform::position() const { return parent() != nullptr ? parent()->TransformPoint(localPosition) : localPosition; }

void Transform::SetPosition(Vec3 world) {
  localPosition = parent() != nullptr ? parent()->InverseTransformPoint(world) : world;
}

Quat Transform::rotation() const {
  return parent() != nullptr ? (parent()->rotation() * localRotation).Normalized() : localRotation;
}

void Transform::SetRotation(Quat world) {
  localRotation = parent() != nullptr ? (parent()->rotation().Inverse() * world).Normalized() : world;
}

Vec3 Transform::lossyScale() const {
  return parent() != nullptr ? parent()->lossyScale().Scaled(localScale) : localScale;
}

Vec3 Transform::localEulerAngles() const {
  // Decompose as yaw (y), pitch (x), roll (z), the inverse of Quat::Euler.
  const Quat& q = localRotation;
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
