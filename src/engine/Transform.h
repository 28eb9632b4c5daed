#pragma once
// Position, rotation and scale of a scene object relative to its parent.

#include "engine/Math.h"

namespace engine {

class SceneObject;

class Transform {
 public:
  explicit Transform(SceneObject& owner) : owner_(&owner) {}

  Vec3 localPosition{};
  Quat localRotation{};
  Vec3 localScale = Vec3::One();

  [[nodiscard]] SceneObject& gameObject() const { return *owner_; }
  [[nodiscard]] Transform* parent() const;

  [[nodiscard]] Vec3 position() const;
  void SetPosition(Vec3 world);
  [[nodiscard]] Quat rotation() const;
  void SetRotation(Quat world);
  [[nodiscard]] Vec3 lossyScale() const;

  [[nodiscard]] Vec3 localEulerAngles() const;  // yaw-only objects read back exactly
  void SetLocalEulerAngles(Vec3 degrees) { localRotation = Quat::Euler(degrees); }

  [[nodiscard]] Vec3 TransformPoint(Vec3 local) const;
  [[nodiscard]] Vec3 InverseTransformPoint(Vec3 world) const;
  [[nodiscard]] Vec3 forward() const { return rotation() * Vec3{0, 0, 1}; }
  [[nodiscard]] Vec3 right() const { return rotation() * Vec3{1, 0, 0}; }
  [[nodiscard]] Vec3 up() const { return rotation() * Vec3{0, 1, 0}; }

  // Turns the object so that its +z axis points at `target`.
  void LookAt(Vec3 target, Vec3 worldUp = {0, 1, 0});

 private:
  SceneObject* owner_;
};

}  // namespace engine
