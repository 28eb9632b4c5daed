#pragma once
// A 4x4 float matrix, column-major like OpenGL wants it (m[column * 4 + row]), for the
// renderer's transforms. Points are columns: p' = M * p.

#include <array>

#include "engine/Math.h"

namespace cubiklo::desktop {

struct Mat4 {
  std::array<float, 16> m{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

  [[nodiscard]] float& at(int row, int column) { return m[static_cast<size_t>(column * 4 + row)]; }
  [[nodiscard]] float at(int row, int column) const { return m[static_cast<size_t>(column * 4 + row)]; }
  [[nodiscard]] const float* data() const { return m.data(); }

  [[nodiscard]] static Mat4 Identity() { return {}; }
  [[nodiscard]] static Mat4 Translation(engine::Vec3 t);
  [[nodiscard]] static Mat4 Rotation(engine::Quat q);
  [[nodiscard]] static Mat4 Scale(engine::Vec3 s);
  // T * R * S: what a transform does to its local points.
  [[nodiscard]] static Mat4 Trs(engine::Vec3 t, engine::Quat r, engine::Vec3 s);

  [[nodiscard]] Mat4 operator*(const Mat4& o) const;
  [[nodiscard]] engine::Vec3 TransformPoint(engine::Vec3 p) const;   // affine part only
  [[nodiscard]] engine::Vec3 TransformVector(engine::Vec3 v) const;  // no translation
  // Homogeneous transform with the divide by w (for projections).
  [[nodiscard]] engine::Vec3 Project(engine::Vec3 p) const;
  // General inverse; identity when the matrix is singular.
  [[nodiscard]] Mat4 Inverse() const;
  [[nodiscard]] engine::Vec3 Column(int column) const { return {at(0, column), at(1, column), at(2, column)}; }
};

}  // namespace cubiklo::desktop
