#pragma once
// Prepares a part's triangle soup for drawing at any zoom: identical vertices are shared
// through an index list, and triangles are ordered by how much they matter on screen, so a
// zoomed-out view draws only a prefix. A triangle's detail is the size of the solid it
// belongs to (triangles joined by shared corners), except that the edge faces of a flat
// slab count only as thick as the slab (twice the face's area over its longest edge).
// Faces that look straight down only show from below, which the office camera never
// does up close.
//
// Triangles are also grouped by facing: one group per axis direction for faces that look
// straight along an axis (most of a low-poly model), one for the rest. Seen from one side,
// a copy of the part only needs three of the six axis groups; the others would be culled
// as back faces after costing their vertices.

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "desktop/render/MeshBuilder.h"
#include "engine/Math.h"

namespace cubiklo::desktop {

// +x, -x, +y, -y, +z, -z, and every other direction.
inline constexpr int kFacingGroups = 7;

struct TriangleRange {
  std::size_t first = 0;  // triangles
  std::size_t count = 0;
};

struct LodMesh {
  std::vector<Vertex> vertices;
  std::vector<std::uint32_t> indices;  // three per triangle, group by group
  std::vector<float> detail;           // per triangle, never increasing within a group
  std::array<TriangleRange, kFacingGroups> groups{};
};

struct Sphere {
  engine::Vec3 centre;
  float radius = 0.0f;
};

class MeshLod {
 public:
  // Detail given to faces that only show from below.
  static constexpr float kUndersideDetail = 0.03f;
  // Features narrower than this many pixels are skipped.
  static constexpr float kSmallestPixels = 1.25f;

  [[nodiscard]] static LodMesh Build(std::span<const Vertex> triangles);
  // The facing group of a normal.
  [[nodiscard]] static int FacingGroup(engine::Vec3 normal);
  // Which groups can face a viewer looking along `view` (in the part's own space): one
  // of each pair of axis groups, and the group of other directions.
  [[nodiscard]] static std::array<bool, kFacingGroups> GroupsFacing(engine::Vec3 view);
  // Triangles (a prefix) whose detail is at least `minDetail`.
  [[nodiscard]] static std::size_t TrianglesToDraw(std::span<const float> detail, float minDetail);
  // The smallest detail worth drawing at `pixelsPerUnit` screen pixels per world unit.
  [[nodiscard]] static float MinDetail(float pixelsPerUnit);
  // A sphere around the triangles (centre of their box, for culling).
  [[nodiscard]] static Sphere Bounds(std::span<const Vertex> triangles);
};

}  // namespace cubiklo::desktop
