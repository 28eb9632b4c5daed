/*
 * Breaks each shape down into triangles, directly or through QuadFace, and Triangle appends three
 * vertices for each. Placement is applied only there and the normal is taken from the placed
 * points, so shapes work in local coordinates and need only get their winding right. A placement
 * stays in force for later shapes until it is changed or Take hands over the list.
 */
#include "desktop/render/MeshBuilder.h"

#include <array>
#include <cmath>
#include <utility>

namespace cubiklo::desktop {

using engine::Color;
using engine::Quat;
using engine::Vec3;

// Normalising keeps the transform rigid, so lengths and winding survive. placed_ goes back to
// false for the default rotation at the zero origin, which is what ResetPlacement relies on.
MeshBuilder& MeshBuilder::Place(Quat rotation, Vec3 origin) {
  rotation_ = rotation.Normalized();
  origin_ = origin;
  placed_ = !(rotation_ == Quat{} && origin_ == Vec3{});
  return *this;
}

MeshBuilder& MeshBuilder::ResetPlacement() { return Place(Quat{}, Vec3{}); }

MeshBuilder& MeshBuilder::Triangle(Vec3 a, Vec3 b, Vec3 c, Color color) {
  // Most pieces are not placed; skipping the rotation keeps start-up quick in debug builds.
  const Vec3 pa = placed_ ? origin_ + rotation_ * a : a;
  const Vec3 pb = placed_ ? origin_ + rotation_ * b : b;
  const Vec3 pc = placed_ ? origin_ + rotation_ * c : c;
  const Vec3 n = Vec3::Cross(pb - pa, pc - pa).Normalized();
  for (const Vec3& p : {pa, pb, pc}) {
    vertices_.push_back({p.x, p.y, p.z, n.x, n.y, n.z, color.r, color.g, color.b, color.a});
  }
  return *this;
}

// Corners run round the edge, counter-clockwise from outside, and should lie in one plane: the
// split is along a-c and each half computes its own normal.
void MeshBuilder::QuadFace(Vec3 a, Vec3 b, Vec3 c, Vec3 d, Color color) {
  Triangle(a, b, c, color);
  Triangle(a, c, d, color);
}

// Needs min <= max on each axis, since swapping the bounds of one axis turns the winding inside
// out. Corner 5, binary 101, is (max.x, min.y, max.z).
MeshBuilder& MeshBuilder::Box(Vec3 min, Vec3 max, Color color) {
  // Corner i takes max on x, y, z where bit 0, 1, 2 of i is set.
  std::array<Vec3, 8> c{};
  for (int i = 0; i < 8; ++i) {
    c[static_cast<size_t>(i)] = {(i & 1) != 0 ? max.x : min.x, (i & 2) != 0 ? max.y : min.y,
                                 (i & 4) != 0 ? max.z : min.z};
  }
  QuadFace(c[0], c[4], c[6], c[2], color);  // -x
  QuadFace(c[1], c[3], c[7], c[5], color);  // +x
  QuadFace(c[0], c[1], c[5], c[4], color);  // -y
  QuadFace(c[2], c[6], c[7], c[3], color);  // +y
  QuadFace(c[0], c[2], c[3], c[1], color);  // -z
  QuadFace(c[4], c[5], c[7], c[6], color);  // +z
  return *this;
}

MeshBuilder& MeshBuilder::Frustum(Vec3 baseCentre, float bottomRadius, float topRadius, float height, int segments,
                                  Color color) {
  const Vec3 top = baseCentre + Vec3{0, height, 0};
  auto ring = [&](Vec3 centre, float radius, int i) {
    // The modulo gives the last point exactly the floats of the first. A full-turn angle would
    // round differently, leaving a hairline gap and corners that MeshLod cannot join by position.
    const float angle = 2.0f * engine::kPi * static_cast<float>(i % segments) / static_cast<float>(segments);
    return centre + Vec3{radius * std::cos(angle), 0, radius * std::sin(angle)};
  };
  // With no top radius the upper ring shrinks to a point, so the cap and half of each side would
  // have no area.
  const bool cone = topRadius <= 1e-6f;
  for (int i = 0; i < segments; ++i) {
    const Vec3 b0 = ring(baseCentre, bottomRadius, i);
    const Vec3 b1 = ring(baseCentre, bottomRadius, i + 1);
    Triangle(baseCentre, b0, b1, color);
    if (cone) {
      Triangle(b0, top, b1, color);
      continue;
    }
    const Vec3 t0 = ring(top, topRadius, i);
    const Vec3 t1 = ring(top, topRadius, i + 1);
    QuadFace(b0, t0, t1, b1, color);
    Triangle(top, t1, t0, color);
  }
  return *this;
}

MeshBuilder& MeshBuilder::Cylinder(Vec3 baseCentre, float radius, float height, int segments, Color color) {
  return Frustum(baseCentre, radius, radius, height, segments, color);
}

MeshBuilder& MeshBuilder::Wedge(Vec3 min, Vec3 max, Color color) {
  const Vec3 a0{min.x, min.y, min.z}, b0{min.x, min.y, max.z}, c0{min.x, max.y, min.z};
  const Vec3 a1{max.x, min.y, min.z}, b1{max.x, min.y, max.z}, c1{max.x, max.y, min.z};
  Triangle(a0, b0, c0, color);
  Triangle(a1, c1, b1, color);
  QuadFace(a0, a1, b1, b0, color);  // bottom
  QuadFace(a0, c0, c1, a1, color);  // back
  QuadFace(b0, b1, c1, c0, color);  // slope
  return *this;
}

MeshBuilder& MeshBuilder::Octahedron(Vec3 centre, Vec3 radii, Color color) {
  for (int octant = 0; octant < 8; ++octant) {
    // Octant 3 mirrors x and y, so the sign product is +1 and the order x, y, z still faces
    // outwards; octant 1 mirrors one axis and needs two corners swapped.
    const float sx = (octant & 1) != 0 ? -1.0f : 1.0f;
    const float sy = (octant & 2) != 0 ? -1.0f : 1.0f;
    const float sz = (octant & 4) != 0 ? -1.0f : 1.0f;
    const Vec3 x = centre + Vec3{sx * radii.x, 0, 0};
    const Vec3 y = centre + Vec3{0, sy * radii.y, 0};
    const Vec3 z = centre + Vec3{0, 0, sz * radii.z};
    // Mirroring an odd number of axes flips the winding back.
    if (sx * sy * sz > 0.0f) {
      Triangle(x, y, z, color);
    } else {
      Triangle(x, z, y, color);
    }
  }
  return *this;
}

MeshBuilder& MeshBuilder::Quad(Vec3 centre, float width, float height, Color color) {
  const float hw = width * 0.5f;
  const float hh = height * 0.5f;
  QuadFace(centre + Vec3{-hw, -hh, 0}, centre + Vec3{hw, -hh, 0}, centre + Vec3{hw, hh, 0}, centre + Vec3{-hw, hh, 0},
           color);
  return *this;
}

std::vector<Vertex> MeshBuilder::Take() {
  // A moved-from vector has no promised contents, hence the clear; the next model then starts
  // empty and unplaced.
  std::vector<Vertex> out = std::move(vertices_);
  vertices_.clear();
  ResetPlacement();
  return out;
}

}  // namespace cubiklo::desktop
