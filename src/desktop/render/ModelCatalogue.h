#pragma once
// The game's low-poly models, built in code at start-up, and their animation poses.
// Plain data: the renderer uploads the vertices and turns poses into matrices.
//
// Space: y up, right-handed, one office cell is 1x1 centred at the origin, floor top
// at y = 0. Models are in their object's local space; the game applies placement.
//
// Parts the game and renderer address by name:
//   desk: desk, chair, holidayCartel (drawn unless the game hides it)
//   window_wall: wall, sash_left, sash_right      door: frame, door_leaf
//   boss_corner: desk, chair, plant, boss, boss_head
//   employee_a/b/c: legs_l, legs_r, body, arm_l, arm_r, head (facing +z)
//   every other model: one part named after the model ("quad" for particle_quad)
// Glass and the water bottle have alpha below 1; everything else is opaque.

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "desktop/render/MeshBuilder.h"
#include "engine/Math.h"

namespace cubiklo::desktop {

// Triangles, three vertices each, counter-clockwise seen from outside.
struct ModelPart {
  std::string name;
  engine::Vec3 pivot;
  std::vector<Vertex> vertices;
};

struct Model {
  std::string name;
  std::vector<ModelPart> parts;
};

// Moves one part about its pivot, in model space. Poses are final: a child part's pose
// already includes its parent's motion, so the renderer needs no hierarchy.
//
//   p' = pivot + translation + rotation * (scale * (p - pivot))
// i.e. the matrix T(pivot + translation) * R(rotation) * S(scale) * T(-pivot).
struct PartPose {
  engine::Vec3 translation;
  engine::Quat rotation;
  engine::Vec3 scale{1, 1, 1};

  [[nodiscard]] engine::Vec3 Apply(engine::Vec3 pivot, engine::Vec3 p) const {
    return pivot + translation + rotation * (p - pivot).Scaled(scale);
  }
  // For cross-fading between two states.
  [[nodiscard]] static PartPose Lerp(const PartPose& a, const PartPose& b, float t) {
    return {engine::Vec3::Lerp(a.translation, b.translation, t), engine::Quat::Slerp(a.rotation, b.rotation, t),
            engine::Vec3::Lerp(a.scale, b.scale, t)};
  }
};

struct AnimationClip {
  std::string_view name;
  float duration = 0.0f;  // seconds
  bool loop = false;      // looping clips wrap; the others hold their last pose
};

class ModelCatalogue {
 public:
  ModelCatalogue();  // builds everything

  [[nodiscard]] const Model* Find(std::string_view name) const;  // nullptr if unknown
  [[nodiscard]] std::vector<std::string_view> Names() const;
  // The animation states a model knows; empty for static models.
  [[nodiscard]] std::span<const AnimationClip> Clips(const Model& model) const;

  // Pose of every part (same order as parts) for an animation state at stateTime seconds;
  // unknown state or model without animation -> rest pose.
  void Pose(const Model& model, std::string_view state, float stateTime, std::vector<PartPose>& out) const;

 private:
  enum class Rig { None, Person, Boss, Window, Door };
  struct Entry {
    Model model;
    Rig rig = Rig::None;
  };

  [[nodiscard]] const Entry* FindEntry(std::string_view name) const;

  std::vector<Entry> entries_;
};

}  // namespace cubiklo::desktop
