#pragma once
// One camera's view of the world for one frame: orthographic, looking along the camera
// object's +z with its +y up and its +x to the right of the screen, as the game's camera
// rig expects. Pure maths, so the picking of world-space canvases is testable headless.
//
// Seen through this view, model triangles that face the camera (wound counter-clockwise
// seen from outside) run clockwise on the screen, hence kFrontFacesClockwise.

#include "desktop/render/Mat4.h"
#include "engine/Math.h"

namespace engine {
class Camera;
struct KeepInView;
}  // namespace engine

namespace cubiklo::desktop {

struct Ray {
  engine::Vec3 origin;
  engine::Vec3 direction;  // unit length
};

class CameraView {
 public:
  static constexpr bool kFrontFacesClockwise = true;

  CameraView() = default;
  CameraView(engine::Vec3 position, engine::Quat rotation, float orthographicSize, float nearClip, float farClip,
             int viewportWidth, int viewportHeight);
  // The camera as placed by its object this frame. `uiPixelsPerUnit` turns the margins of the
  // camera's keep-in-view box from canvas units into window pixels.
  [[nodiscard]] static CameraView Of(const engine::Camera& camera, int viewportWidth, int viewportHeight,
                                     float uiPixelsPerUnit = 0.0f);
  // How a view shows `keep` whole: the least half height (never below `leastHalfHeight`) at
  // which every corner of the box lies inside the viewport less its margins, and the shift
  // of the camera in its own plane (world units along its right and up) that centres the box
  // between the margins, whatever they are on each side. Margins that leave no room give
  // `leastHalfHeight` and no shift.
  struct Framing {
    float halfHeight = 1.0f;
    engine::Vec2 shift;
  };
  [[nodiscard]] static Framing FrameToKeep(const engine::KeepInView& keep, engine::Vec3 position, engine::Quat rotation,
                                           int viewportWidth, int viewportHeight, float uiPixelsPerUnit,
                                           float leastHalfHeight);

  [[nodiscard]] const Mat4& View() const { return view_; }
  [[nodiscard]] const Mat4& Projection() const { return projection_; }
  [[nodiscard]] const Mat4& ViewProjection() const { return viewProjection_; }

  [[nodiscard]] engine::Vec3 position() const { return position_; }
  [[nodiscard]] engine::Vec3 right() const { return rotation_ * engine::Vec3{1, 0, 0}; }
  [[nodiscard]] engine::Vec3 up() const { return rotation_ * engine::Vec3{0, 1, 0}; }
  [[nodiscard]] engine::Vec3 forward() const { return rotation_ * engine::Vec3{0, 0, 1}; }
  [[nodiscard]] int viewportWidth() const { return width_; }
  [[nodiscard]] int viewportHeight() const { return height_; }
  // Screen pixels per world unit across the view.
  [[nodiscard]] float PixelsPerUnit() const;
  // Half the view's width and height in world units.
  [[nodiscard]] engine::Vec2 HalfExtent() const { return {halfWidth_, halfHeight_}; }

  // Window pixels, y down; z is the distance along the view direction.
  [[nodiscard]] engine::Vec3 WorldToScreen(engine::Vec3 world) const;
  // The ray through a window pixel (y down), starting on the near plane.
  [[nodiscard]] Ray ScreenRay(engine::Vec2 screen) const;

 private:
  engine::Vec3 position_;
  engine::Quat rotation_;
  float halfWidth_ = 1.0f;
  float halfHeight_ = 1.0f;
  float near_ = 0.1f;
  float far_ = 100.0f;
  int width_ = 1;
  int height_ = 1;
  Mat4 view_;
  Mat4 projection_;
  Mat4 viewProjection_;
};

// Where a ray meets the plane z = 0 of a local frame, in that frame's coordinates;
// false when the ray runs along the plane or the frame is degenerate.
[[nodiscard]] bool IntersectLocalXYPlane(const Mat4& localToWorld, const Ray& ray, engine::Vec3& localHit);

}  // namespace cubiklo::desktop
