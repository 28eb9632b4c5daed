/*
 * Turns every copy of every source into world-space triangles, gathers them by floor chunk, then
 * lays the chunks end to end in one array with a bounding sphere each. A copy's matrix gives both
 * the position transform and the cofactor used for normals and for choosing facing groups. Axis
 * groups facing away and triangles below the minimum detail are dropped, so the result suits only
 * the view direction and detail it was baked for.
 */
#include "desktop/render/MeshBake.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <utility>

namespace cubiklo::desktop {

using engine::Vec3;

namespace {

struct Columns {
  Vec3 c0, c1, c2, t;
};

// The matrix is stored row by row, so the x column is m[0], m[4], m[8] and the translation is
// m[3], m[7], m[11].
Columns ColumnsOf(const InstanceData& d) {
  const auto& m = d.rows;
  return {{m[0], m[4], m[8]}, {m[1], m[5], m[9]}, {m[2], m[6], m[10]}, {m[3], m[7], m[11]}};
}

}  // namespace

Vec3 ViewInCopy(const InstanceData& copy, Vec3 forward) {
  const Columns c = ColumnsOf(copy);
  return {Vec3::Dot(Vec3::Cross(c.c1, c.c2), forward), Vec3::Dot(Vec3::Cross(c.c2, c.c0), forward),
          Vec3::Dot(Vec3::Cross(c.c0, c.c1), forward)};
}

void MeshBake::Bake(std::span<const BakeSource> sources, Vec3 forward, float minDetail, BakedMesh& out) {
  // Triangles go to the chunk under their copy's origin.
  std::map<std::pair<int, int>, std::vector<Vertex>> chunks;
  for (const BakeSource& source : sources) {
    const LodMesh& mesh = *source.mesh;
    for (const InstanceData& copy : *source.instances) {
      const Columns c = ColumnsOf(copy);
      const Vec3 n0 = Vec3::Cross(c.c1, c.c2);
      const Vec3 n1 = Vec3::Cross(c.c2, c.c0);
      const Vec3 n2 = Vec3::Cross(c.c0, c.c1);
      // This dot product is the determinant; when it is negative the copy is mirrored, and the
      // cofactor alone would turn its normals inward.
      const float handed = Vec3::Dot(c.c0, n0) < 0.0f ? -1.0f : 1.0f;
      const auto facing = MeshLod::GroupsFacing(ViewInCopy(copy, forward));
      // Floor rather than a plain cast: x = -0.5 belongs to chunk -1, while truncation would merge
      // it into chunk 0.
      const std::pair<int, int> key{static_cast<int>(std::floor(c.t.x / kChunkSize)),
                                    static_cast<int>(std::floor(c.t.z / kChunkSize))};
      std::vector<Vertex>& into = chunks[key];
      for (int g = 0; g < kFacingGroups; ++g) {
        const TriangleRange& range = mesh.groups[static_cast<std::size_t>(g)];
        if (!facing[static_cast<std::size_t>(g)] || range.count == 0) continue;
        const std::size_t n = MeshLod::TrianglesToDraw({mesh.detail.data() + range.first, range.count}, minDetail);
        for (std::size_t i = range.first * 3; i < (range.first + n) * 3; ++i) {
          const Vertex& v = mesh.vertices[mesh.indices[i]];
          const Vec3 p = c.c0 * v.px + c.c1 * v.py + c.c2 * v.pz + c.t;
          const Vec3 normal = ((n0 * v.nx + n1 * v.ny + n2 * v.nz) * handed).Normalized();
          into.push_back({p.x, p.y, p.z, normal.x, normal.y, normal.z, v.r * copy.tint[0], v.g * copy.tint[1],
                          v.b * copy.tint[2], v.a * copy.tint[3]});
        }
      }
    }
  }
  out.vertices.clear();
  out.chunks.clear();
  for (auto& [key, vertices] : chunks) {
    // The lookup by key makes an entry even when none of a copy's triangles survive.
    if (vertices.empty()) continue;
    out.chunks.push_back({out.vertices.size(), vertices.size(), MeshLod::Bounds(vertices)});
    out.vertices.insert(out.vertices.end(), vertices.begin(), vertices.end());
  }
}

}  // namespace cubiklo::desktop
