#pragma once
// Flat-shaded, vertex-coloured triangle soup for the low-poly models built in code.
// Every primitive is a closed solid wound counter-clockwise seen from outside, so the
// renderer can cull back faces; normals come from the winding, one per triangle.

#include <vector>

#include "engine/Math.h"

namespace cubiklo::desktop {

struct Vertex {
  float px = 0.0f, py = 0.0f, pz = 0.0f;
  float nx = 0.0f, ny = 0.0f, nz = 0.0f;
  float r = 1.0f, g = 1.0f, b = 1.0f, a = 1.0f;
};
// Interleaved for upload as is: position at 0, normal at 12, colour at 24 bytes.
static_assert(sizeof(Vertex) == 10 * sizeof(float));

class MeshBuilder {
 public:
  // Primitives are described in a local frame and placed by this rigid transform,
  // so tilted pieces (a chair back, a palm trunk) are written like upright ones.
  MeshBuilder& Place(engine::Quat rotation, engine::Vec3 origin);
  MeshBuilder& ResetPlacement();

  MeshBuilder& Triangle(engine::Vec3 a, engine::Vec3 b, engine::Vec3 c, engine::Color color);
  MeshBuilder& Box(engine::Vec3 min, engine::Vec3 max, engine::Color color);
  // Upright prism with `segments` flat sides; radii may differ (a lamp shade, a pot),
  // a top radius of zero makes a cone.
  MeshBuilder& Frustum(engine::Vec3 baseCentre, float bottomRadius, float topRadius, float height, int segments,
                       engine::Color color);
  MeshBuilder& Cylinder(engine::Vec3 baseCentre, float radius, float height, int segments, engine::Color color);
  // Triangular prism filling the lower-back half of the box: full height at min.z,
  // sloping down to nothing at max.z (a ramp, a roof, a cushion bevel).
  MeshBuilder& Wedge(engine::Vec3 min, engine::Vec3 max, engine::Color color);
  // Eight-faced gem, a cheap faceted blob for foliage and hair buns.
  MeshBuilder& Octahedron(engine::Vec3 centre, engine::Vec3 radii, engine::Color color);
  // Single-sided square in the local x/y plane facing +z (particles only; not a solid).
  MeshBuilder& Quad(engine::Vec3 centre, float width, float height, engine::Color color);

  [[nodiscard]] const std::vector<Vertex>& vertices() const { return vertices_; }
  [[nodiscard]] std::vector<Vertex> Take();

 private:
  void QuadFace(engine::Vec3 a, engine::Vec3 b, engine::Vec3 c, engine::Vec3 d, engine::Color color);

  std::vector<Vertex> vertices_;
  engine::Quat rotation_{};
  engine::Vec3 origin_{};
  bool placed_ = false;
};

}  // namespace cubiklo::desktop
