#include "desktop/render/CameraView.h"

#include <algorithm>
#include <cmath>

#include "engine/SceneObject.h"
#include "engine/rendering/Camera.h"

namespace cubiklo::desktop {

using engine::Quat;
using engine::Vec2;
using engine::Vec3;

CameraView::CameraView(Vec3 position, Quat rotation, float orthographicSize, float nearClip, float farClip,
                       int viewportWidth, int viewportHeight)
    : position_(position),
      rotation_(rotation.Normalized()),
      near_(nearClip),
      far_(farClip > nearClip ? farClip : nearClip + 1.0f),
      width_(std::max(1, viewportWidth)),
      height_(std::max(1, viewportHeight)) {
  halfHeight_ = std::max(1e-4f, orthographicSize);
  halfWidth_ = halfHeight_ * static_cast<float>(width_) / static_cast<float>(height_);

  // The view matrix is the inverse of the camera's rigid placement: rows are its axes.
  const Vec3 axes[3] = {right(), up(), forward()};
  for (int row = 0; row < 3; ++row) {
    view_.at(row, 0) = axes[row].x;
    view_.at(row, 1) = axes[row].y;
    view_.at(row, 2) = axes[row].z;
    view_.at(row, 3) = -Vec3::Dot(axes[row], position_);
  }
  // Depth runs from the near plane (-1) to the far plane (+1) along the view direction.
  projection_.at(0, 0) = 1.0f / halfWidth_;
  projection_.at(1, 1) = 1.0f / halfHeight_;
  projection_.at(2, 2) = 2.0f / (far_ - near_);
  projection_.at(2, 3) = -(far_ + near_) / (far_ - near_);
  viewProjection_ = projection_ * view_;
}

CameraView CameraView::Of(const engine::Camera& camera, int viewportWidth, int viewportHeight) {
  const engine::Transform& t = camera.gameObject().transform;
  return {t.position(),   t.rotation(),  camera.orthographicSize, camera.nearClip,
          camera.farClip, viewportWidth, viewportHeight};
}

float CameraView::PixelsPerUnit() const { return static_cast<float>(height_) / (2.0f * halfHeight_); }

Vec3 CameraView::WorldToScreen(Vec3 world) const {
  const Vec3 v = view_.TransformPoint(world);
  const float sx = (v.x / halfWidth_ * 0.5f + 0.5f) * static_cast<float>(width_);
  const float sy = (0.5f - v.y / halfHeight_ * 0.5f) * static_cast<float>(height_);
  return {sx, sy, v.z};
}

Ray CameraView::ScreenRay(Vec2 screen) const {
  const float x = (screen.x / static_cast<float>(width_) * 2.0f - 1.0f) * halfWidth_;
  const float y = (1.0f - screen.y / static_cast<float>(height_) * 2.0f) * halfHeight_;
  return {position_ + right() * x + up() * y + forward() * near_, forward()};
}

bool IntersectLocalXYPlane(const Mat4& localToWorld, const Ray& ray, Vec3& localHit) {
  const Mat4 worldToLocal = localToWorld.Inverse();
  const Vec3 origin = worldToLocal.TransformPoint(ray.origin);
  const Vec3 direction = worldToLocal.TransformVector(ray.direction);
  if (std::fabs(direction.z) < 1e-7f) return false;
  const float t = -origin.z / direction.z;
  // Behind the near plane nothing is drawn, so nothing there can be hit.
  if (t < 0.0f) return false;
  localHit = origin + direction * t;
  localHit.z = 0.0f;
  return std::isfinite(localHit.x) && std::isfinite(localHit.y);
}

}  // namespace cubiklo::desktop
