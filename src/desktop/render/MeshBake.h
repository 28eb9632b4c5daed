#pragma once
// Furniture that has settled is baked: every copy's camera-facing triangles, at the detail
// the zoom needs, transformed into world space once and kept in one vertex buffer. Software
// GL pays per copy for instanced draws, so a thousand desks drawn from one baked buffer cost
// a fraction of a thousand instances, while the camera glides or the kept image is redrawn.
// The buffer is cut into square chunks of floor so a zoomed-in view skips what it cannot see.
// Pure CPU work; MeshPass uploads and draws the result.

#include <cstddef>
#include <span>
#include <vector>

#include "desktop/render/MeshLod.h"
#include "desktop/render/SceneCollector.h"

namespace cubiklo::desktop {

struct BakeChunk {
  std::size_t first = 0;  // vertices
  std::size_t count = 0;
  Sphere bounds;
};

struct BakedMesh {
  std::vector<Vertex> vertices;  // world space, tint applied, three per triangle
  std::vector<BakeChunk> chunks;
};

struct BakeSource {
  const LodMesh* mesh = nullptr;                         // the part's opaque triangles
  const std::vector<InstanceData>* instances = nullptr;  // every copy, seen or not
};

class MeshBake {
 public:
  static constexpr float kChunkSize = 8.0f;  // world units of floor per chunk side

  // `forward` is the camera's view direction; `minDetail` as for MeshLod::TrianglesToDraw.
  static void Bake(std::span<const BakeSource> sources, engine::Vec3 forward, float minDetail, BakedMesh& out);
};

// The view direction as a copy sees it in its own space, through the transposed cofactor
// of its matrix (the one normals go through), so scaled copies judge their faces right.
[[nodiscard]] engine::Vec3 ViewInCopy(const InstanceData& copy, engine::Vec3 forward);

}  // namespace cubiklo::desktop
