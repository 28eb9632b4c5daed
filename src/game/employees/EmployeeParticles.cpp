/*
 * Plays a one-shot burst by moving child quads along fixed directions. Awake collects the quads
 * and hides them, Play resets the clock and enables updates, and each Step poses the quads until
 * the duration has passed, then hides them again.
 */
#include "game/employees/EmployeeParticles.h"

#include <cmath>

#include "engine/SceneObject.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "engine/rendering/MeshRenderer.h"

namespace cubiklo {

void EmployeeParticles::Awake() {
  for (std::size_t i = 0; i < gameObject().childCount(); ++i) {
    engine::SceneObject& child = gameObject().child(i);
    if (auto* renderer = child.GetComponent<engine::MeshRenderer>()) {
      // Both lists grow together, since Pose pairs them by index; with four children the angles
      // are 0, 90, 180 and 270 degrees.
      quads_.push_back(renderer);
      // Evenly round the circle, alternately a little higher.
      const float angle = 2.0f * engine::kPi * static_cast<float>(i) / static_cast<float>(gameObject().childCount());
      directions_.push_back({std::cos(angle), i % 2 == 0 ? 1.0f : 0.6f, std::sin(angle)});
    }
  }
  Show(false);
  SetEnabled(false);
}

void EmployeeParticles::Play() {
  if (playing_ || !gameObject().activeInHierarchy()) return;
  playing_ = true;
  elapsed_ = 0.0f;
  // Resets the quads, which still stand where the last burst left them.
  Pose(0.0f);
  Show(true);
  SetEnabled(true);
}

void EmployeeParticles::Update() { Step(); }

void EmployeeParticles::Step() {
  if (!playing_) return;
  elapsed_ += time().deltaTime;
  if (elapsed_ < duration) {
    Pose(duration > 0.0f ? elapsed_ / duration : 1.0f);
    return;
  }
  playing_ = false;
  Show(false);
  SetEnabled(false);
  if (destroyWhenDone) world().Destroy(gameObject());
}

void EmployeeParticles::Show(bool visible) {
  for (engine::MeshRenderer* quad : quads_) quad->visible = visible;
}

void EmployeeParticles::Pose(float t) {
  // Out fast, then slowing down, shrinking as they go.
  const float out = 1.0f - (1.0f - t) * (1.0f - t);
  // Halfway, at t = 0.5, out is 0.75 and the size is half of startSize: 0.04 from the default
  // 0.08.
  const float size = startSize * (1.0f - t);
  for (std::size_t i = 0; i < quads_.size(); ++i) {
    engine::Transform& quad = quads_[i]->gameObject().transform;
    const engine::Vec3 d = directions_[i];
    quad.SetLocalPosition({d.x * spread * out, d.y * rise * out, d.z * spread * out});
    quad.SetLocalScale({size, size, size});
  }
}

}  // namespace cubiklo
