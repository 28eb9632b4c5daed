/*
 * Describes an orthographic camera for one viewport size and converts between world, screen and
 * local plane coordinates. Of() reads the scene camera, lets FrameToKeep widen and shift the view
 * if a box has to stay visible, and passes the result to the constructor, which derives the
 * matrices. WorldToScreen and ScreenRay are built on the same half extents, and
 * IntersectLocalXYPlane takes such a ray into an object's own space.
 */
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
  // The last column moves the camera to the origin: an unrotated camera at x = 5 gives view x =
  // world x - 5.
  for (int row = 0; row < 3; ++row) {
    view_.at(row, 0) = axes[row].x;
    view_.at(row, 1) = axes[row].y;
    view_.at(row, 2) = axes[row].z;
    view_.at(row, 3) = -Vec3::Dot(axes[row], position_);
  }
  // Depth runs from the near plane (-1) to the far plane (+1) along the view direction.
  projection_.at(0, 0) = 1.0f / halfWidth_;
  projection_.at(1, 1) = 1.0f / halfHeight_;
  // With near 1 and far 11 this is 0.2 and the offset below -1.2, so depth 1 maps to -1 and depth
  // 11 to +1. The constructor keeps far_ beyond near_, so the divisor is not zero.
  projection_.at(2, 2) = 2.0f / (far_ - near_);
  projection_.at(2, 3) = -(far_ + near_) / (far_ - near_);
  viewProjection_ = projection_ * view_;
}

CameraView CameraView::Of(const engine::Camera& camera, int viewportWidth, int viewportHeight, float uiPixelsPerUnit) {
  const engine::Transform& t = camera.gameObject().transform;
  Vec3 position = t.position();
  float halfHeight = camera.orthographicSize;
  if (camera.keepInView) {
    // Only the local position and half height change; the scene camera keeps its own. The shift
    // runs along the camera's right and up axes, so depths along the view stay the same.
    const Framing framing = FrameToKeep(*camera.keepInView, position, t.rotation(), viewportWidth, viewportHeight,
                                        uiPixelsPerUnit, halfHeight);
    halfHeight = framing.halfHeight;
    const Quat turn = t.rotation().Normalized();
    position = position + turn * Vec3{1, 0, 0} * framing.shift.x + turn * Vec3{0, 1, 0} * framing.shift.y;
  }
  return {position, t.rotation(), halfHeight, camera.nearClip, camera.farClip, viewportWidth, viewportHeight};
}

CameraView::Framing CameraView::FrameToKeep(const engine::KeepInView& keep, Vec3 position, Quat rotation,
                                            int viewportWidth, int viewportHeight, float uiPixelsPerUnit,
                                            float leastHalfHeight) {
  const auto w = static_cast<float>(std::max(1, viewportWidth));
  const auto h = static_cast<float>(std::max(1, viewportHeight));
  const float px = std::max(0.0f, uiPixelsPerUnit);
  // The free part of the view in -1..1 across (a..b) and up (c..d).
  const float a = 2.0f * keep.left * px / w - 1.0f;
  // The margins are in UI units, and px turns them into pixels. In a view 1000 pixels wide, a left
  // margin of 200 pixels and none on the right give a = -0.6 and b = 1.
  const float b = 1.0f - 2.0f * keep.right * px / w;
  const float c = 2.0f * keep.bottom * px / h - 1.0f;
  const float d = 1.0f - 2.0f * keep.top * px / h;
  // Margins that meet or overlap leave no free part, and the view stays as it was. The negated
  // test also catches NaN.
  if (!(a < b && c < d)) return {leastHalfHeight, {}};
  // The box's extent in the camera's plane, from the camera.
  const Quat turn = rotation.Normalized();
  const Vec3 right = turn * Vec3{1, 0, 0};
  const Vec3 up = turn * Vec3{0, 1, 0};
  Vec2 low{1e30f, 1e30f};
  Vec2 high{-1e30f, -1e30f};
  // Bits 0, 1 and 2 of corner choose max or min for x, y and z, so corner 5 is max x, min y, max
  // z. Under a rotated camera any of the eight can be the outermost.
  for (int corner = 0; corner < 8; ++corner) {
    const Vec3 p{(corner & 1) != 0 ? keep.max.x : keep.min.x, (corner & 2) != 0 ? keep.max.y : keep.min.y,
                 (corner & 4) != 0 ? keep.max.z : keep.min.z};
    const float x = Vec3::Dot(p - position, right);
    const float y = Vec3::Dot(p - position, up);
    low = {std::min(low.x, x), std::min(low.y, y)};
    high = {std::max(high.x, x), std::max(high.y, y)};
  }
  // Half width is half height times the aspect: the box's width and height each bound it.
  const float aspect = w / h;
  // The free part is (b - a) * half * aspect units wide. For a box 16 by 6 at aspect 2, with b - a
  // = 1.6 and d - c = 2, the bounds are 16 / 3.2 = 5 and 6 / 2 = 3, so 5 is needed.
  const float needed = std::max((high.x - low.x) / ((b - a) * aspect), (high.y - low.y) / (d - c));
  if (!std::isfinite(needed)) return {leastHalfHeight, {}};
  // The view only ever grows from the requested size; a small box does not zoom it in.
  const float half = std::max(leastHalfHeight, needed);
  // The box's middle goes to the middle of the free part.
  const Vec2 shift{0.5f * (low.x + high.x) - 0.5f * (a + b) * half * aspect,
                   0.5f * (low.y + high.y) - 0.5f * (c + d) * half};
  // With a + b = 0.4, half 5 and aspect 2, a box centred on the camera gives shift.x = -2: the
  // camera moves left so that the box appears to the right.
  return {half, shift};
}

float CameraView::PixelsPerUnit() const { return static_cast<float>(height_) / (2.0f * halfHeight_); }

// Screen y grows downwards from the top edge, hence the flipped sign. The returned z is the
// distance along the view direction, not a pixel value.
Vec3 CameraView::WorldToScreen(Vec3 world) const {
  const Vec3 v = view_.TransformPoint(world);
  const float sx = (v.x / halfWidth_ * 0.5f + 0.5f) * static_cast<float>(width_);
  const float sy = (0.5f - v.y / halfHeight_ * 0.5f) * static_cast<float>(height_);
  return {sx, sy, v.z};
}

// Undoes WorldToScreen for x and y. The projection is orthographic, so rays differ only in their
// origin on the near plane and share one direction.
Ray CameraView::ScreenRay(Vec2 screen) const {
  const float x = (screen.x / static_cast<float>(width_) * 2.0f - 1.0f) * halfWidth_;
  const float y = (1.0f - screen.y / static_cast<float>(height_) * 2.0f) * halfHeight_;
  return {position_ + right() * x + up() * y + forward() * near_, forward()};
}

bool IntersectLocalXYPlane(const Mat4& localToWorld, const Ray& ray, Vec3& localHit) {
  const Mat4 worldToLocal = localToWorld.Inverse();
  const Vec3 origin = worldToLocal.TransformPoint(ray.origin);
  const Vec3 direction = worldToLocal.TransformVector(ray.direction);
  // A ray parallel to the plane has no single hit, and dividing by its z would blow up.
  if (std::fabs(direction.z) < 1e-7f) return false;
  const float t = -origin.z / direction.z;
  // Behind the near plane nothing is drawn, so nothing there can be hit.
  if (t < 0.0f) return false;
  localHit = origin + direction * t;
  localHit.z = 0.0f;
  // localHit has already been written here, so callers must go by the return value.
  return std::isfinite(localHit.x) && std::isfinite(localHit.y);
}

}  // namespace cubiklo::desktop
