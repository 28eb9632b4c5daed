#pragma once
// Position, rotation and scale of a scene object relative to its parent.
//
// The world placement is cached: setting a local value or moving the object to another
// parent marks it and its descendants stale, and the next world query recomputes only the
// stale part of the chain. A stale object's descendants are always stale too, so marking
// stops at the first one that already is. A root's own position and rotation are its local
// ones and are read without computing anything.
//
// A transform can be kept facing a point (a panel turned to the camera): its rotation is
// then derived when it is read, from where the object stands at that moment, so a panel
// nobody looks at costs nothing however often its owner walks.

#include <cstdint>

#include "engine/Math.h"

namespace engine {

class SceneObject;

// A point that facing transforms look at, and the turn applied after looking at it; owned
// by whoever moves the point, which outlives the transforms facing it.
struct FacingPoint {
  Vec3 point{};
  Quat turn{};
};

class Transform {
 public:
  explicit Transform(SceneObject& owner) : owner_(&owner) {}
  Transform(const Transform&) = delete;
  Transform& operator=(const Transform&) = delete;

  [[nodiscard]] SceneObject& gameObject() const { return *owner_; }
  [[nodiscard]] Transform* parent() const;

  [[nodiscard]] const Vec3& localPosition() const { return localPosition_; }
  void SetLocalPosition(Vec3 position);
  [[nodiscard]] const Quat& localRotation() const { return facing_ != nullptr ? FacedRotation() : localRotation_; }
  void SetLocalRotation(Quat rotation);
  [[nodiscard]] const Vec3& localScale() const { return localScale_; }
  void SetLocalScale(Vec3 scale);

  [[nodiscard]] Vec3 position() const;
  void SetPosition(Vec3 world);
  [[nodiscard]] Quat rotation() const;
  void SetRotation(Quat world);
  [[nodiscard]] Vec3 lossyScale() const { return World().scale; }

  [[nodiscard]] Vec3 localEulerAngles() const;  // yaw-only objects read back exactly
  void SetLocalEulerAngles(Vec3 degrees) { SetLocalRotation(Quat::Euler(degrees)); }

  [[nodiscard]] Vec3 TransformPoint(Vec3 local) const { return World().Apply(local); }
  [[nodiscard]] Vec3 InverseTransformPoint(Vec3 world) const;
  [[nodiscard]] Vec3 forward() const { return rotation() * Vec3{0, 0, 1}; }
  [[nodiscard]] Vec3 right() const { return rotation() * Vec3{1, 0, 0}; }
  [[nodiscard]] Vec3 up() const { return rotation() * Vec3{0, 1, 0}; }

  // Turns the object so that its +z axis points at `target`.
  void LookAt(Vec3 target, Vec3 worldUp = {0, 1, 0});

  // Keeps the object turned as SetRotation(Quat::LookRotation(facing->point - position()) *
  // facing->turn) would turn it, worked out whenever its rotation is read; a local rotation
  // set by hand is replaced by the next read. Nothing turns while the object stands on the
  // point. Call FacingPointMoved when the point moves; nullptr stops facing and keeps the
  // rotation last derived.
  void Face(const FacingPoint* facing);
  void FacingPointMoved();
  [[nodiscard]] bool facing() const { return facing_ != nullptr; }

  // Changes whenever a local value really changes or the object moves to another parent;
  // a host that keeps placements between frames compares it along the parent chain.
  [[nodiscard]] std::uint32_t revision() const { return revision_; }
  // Changes whenever this transform or one below it changes a local value or its parent.
  [[nodiscard]] std::uint64_t moveRevision() const { return moveRevision_; }

 private:
  friend class SceneObject;
  friend class World;

  // Local to world: the images of the three unit axes and of the origin, plus the
  // rotation and the per-axis scale on their own.
  struct WorldPlacement {
    Vec3 axisX{1, 0, 0};
    Vec3 axisY{0, 1, 0};
    Vec3 axisZ{0, 0, 1};
    Vec3 origin{};
    Quat rotation{};
    Vec3 scale = Vec3::One();

    [[nodiscard]] Vec3 Apply(Vec3 p) const { return axisX * p.x + axisY * p.y + axisZ * p.z + origin; }
  };

  [[nodiscard]] const WorldPlacement& World() const;
  // The local rotation of a facing transform, brought up to date first.
  [[nodiscard]] const Quat& FacedRotation() const;
  void TurnToFacingPoint(const WorldPlacement* parent) const;
  [[nodiscard]] bool IsRoot() const;
  void MarkStale();
  // The parent changed: whatever was cached was relative to the old one.
  void ParentChanged();

  // A frame's writes touch these first members only (a walker's position and heading, the
  // revisions, the stale mark); the world placement after them is read when asked for.
  SceneObject* owner_;
  Vec3 localPosition_{};
  mutable Quat localRotation_{};  // derived on reads while facing
  Vec3 localScale_ = Vec3::One();
  std::uint64_t moveRevision_ = 0;
  std::uint32_t revision_ = 0;
  mutable bool stale_ = true;
  mutable bool freshChild_ = false;  // a child has been brought up to date since the last marking
  bool root_ = true;                 // no parent: kept here so that a root's writes stay in the first members
  const FacingPoint* facing_ = nullptr;
  mutable WorldPlacement world_{};
};

}  // namespace engine
