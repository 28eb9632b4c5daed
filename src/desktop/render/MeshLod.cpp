#include "desktop/render/MeshLod.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <map>
#include <numeric>

namespace cubiklo::desktop {

using engine::Vec3;

namespace {

Vec3 Pos(const Vertex& v) { return {v.px, v.py, v.pz}; }

struct Joins {
  std::vector<std::size_t> parent;
  std::size_t Root(std::size_t x) {
    while (parent[x] != x) x = parent[x] = parent[parent[x]];
    return x;
  }
};

// The box of the solid each triangle belongs to (triangles joined by shared corners).
struct SolidBox {
  Vec3 lo{1e9f, 1e9f, 1e9f};
  Vec3 hi{-1e9f, -1e9f, -1e9f};
};

std::vector<SolidBox> SolidBoxes(std::span<const Vertex> tris) {
  const std::size_t count = tris.size() / 3;
  Joins joins{std::vector<std::size_t>(count)};
  std::iota(joins.parent.begin(), joins.parent.end(), std::size_t{0});
  std::map<std::array<float, 3>, std::size_t> firstAt;
  for (std::size_t t = 0; t < count; ++t) {
    for (std::size_t k = 0; k < 3; ++k) {
      const Vertex& v = tris[t * 3 + k];
      const auto [it, added] = firstAt.try_emplace({v.px, v.py, v.pz}, t);
      if (!added) joins.parent[joins.Root(t)] = joins.Root(it->second);
    }
  }
  std::vector<SolidBox> boxes(count);
  for (std::size_t t = 0; t < count; ++t) {
    SolidBox& b = boxes[joins.Root(t)];
    for (std::size_t k = 0; k < 3; ++k) {
      const Vec3 p = Pos(tris[t * 3 + k]);
      b.lo = {std::min(b.lo.x, p.x), std::min(b.lo.y, p.y), std::min(b.lo.z, p.z)};
      b.hi = {std::max(b.hi.x, p.x), std::max(b.hi.y, p.y), std::max(b.hi.z, p.z)};
    }
  }
  std::vector<SolidBox> perTriangle(count);
  for (std::size_t t = 0; t < count; ++t) perTriangle[t] = boxes[joins.Root(t)];
  return perTriangle;
}

float Thickness(const Vertex* tri) {
  const Vec3 a = Pos(tri[0]), b = Pos(tri[1]), c = Pos(tri[2]);
  const float twiceArea = Vec3::Cross(b - a, c - a).Length();
  const float longest = std::max({(b - a).Length(), (c - b).Length(), (a - c).Length()});
  return longest > 0.0f ? twiceArea / longest : 0.0f;
}

// Bit for bit: ten floats without padding (see MeshBuilder.h), and -0 is not 0 for a seam.
bool SameVertex(const Vertex& a, const Vertex& b) {
  return std::memcmp(&a, &b, sizeof(Vertex)) == 0;  // NOLINT(bugprone-suspicious-memory-comparison)
}

}  // namespace

LodMesh MeshLod::Build(std::span<const Vertex> tris) {
  const std::size_t count = tris.size() / 3;
  const std::vector<SolidBox> solids = SolidBoxes(tris);
  std::vector<float> detail(count);
  for (std::size_t t = 0; t < count; ++t) {
    const Vec3 e = solids[t].hi - solids[t].lo;
    std::array<float, 3> extent{e.x, e.y, e.z};
    std::sort(extent.begin(), extent.end());
    float d = e.Length();
    // The edge faces of a flat slab (a desk top, a plank) are slivers on screen however
    // big the slab is; faces of round or chunky solids only go with the whole solid.
    const float thickness = Thickness(&tris[t * 3]);
    if (extent[0] < 0.35f * extent[1] && thickness <= 1.2f * extent[0]) d = std::min(d, thickness);
    if (tris[t * 3].ny < -0.99f) d = std::min(d, kUndersideDetail);
    detail[t] = d;
  }
  std::vector<int> group(count);
  for (std::size_t t = 0; t < count; ++t) {
    const Vertex& v = tris[t * 3];
    group[t] = FacingGroup({v.nx, v.ny, v.nz});
  }
  std::vector<std::size_t> order(count);
  std::iota(order.begin(), order.end(), std::size_t{0});
  std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
    return group[a] != group[b] ? group[a] < group[b] : detail[a] > detail[b];
  });

  LodMesh mesh;
  for (std::size_t i = 0; i < count; ++i) {
    TriangleRange& r = mesh.groups[static_cast<std::size_t>(group[order[i]])];
    if (r.count == 0) r.first = i;
    ++r.count;
  }
  // Vertices are shared within a window of recent ones, which catches the corners that the
  // faces of one box have in common without a global search.
  constexpr std::size_t kWindow = 48;
  for (const std::size_t t : order) {
    for (std::size_t k = 0; k < 3; ++k) {
      const Vertex& v = tris[t * 3 + k];
      std::uint32_t index = static_cast<std::uint32_t>(mesh.vertices.size());
      const std::size_t from = mesh.vertices.size() > kWindow ? mesh.vertices.size() - kWindow : 0;
      for (std::size_t i = mesh.vertices.size(); i-- > from;) {
        if (SameVertex(mesh.vertices[i], v)) {
          index = static_cast<std::uint32_t>(i);
          break;
        }
      }
      if (index == mesh.vertices.size()) mesh.vertices.push_back(v);
      mesh.indices.push_back(index);
    }
    mesh.detail.push_back(detail[t]);
  }
  return mesh;
}

int MeshLod::FacingGroup(Vec3 n) {
  constexpr float kStraight = 0.999f;
  if (n.x > kStraight) return 0;
  if (n.x < -kStraight) return 1;
  if (n.y > kStraight) return 2;
  if (n.y < -kStraight) return 3;
  if (n.z > kStraight) return 4;
  if (n.z < -kStraight) return 5;
  return 6;
}

std::array<bool, kFacingGroups> MeshLod::GroupsFacing(Vec3 view) {
  // A face is seen from its front when its normal points against the view direction.
  return {view.x <= 0.0f, view.x >= 0.0f, view.y <= 0.0f, view.y >= 0.0f, view.z <= 0.0f, view.z >= 0.0f, true};
}

std::size_t MeshLod::TrianglesToDraw(std::span<const float> detail, float minDetail) {
  // Detail never increases along the list: the triangles to draw are a prefix.
  const auto end = std::partition_point(detail.begin(), detail.end(), [&](float d) { return d >= minDetail; });
  return static_cast<std::size_t>(end - detail.begin());
}

float MeshLod::MinDetail(float pixelsPerUnit) { return pixelsPerUnit > 0.0f ? kSmallestPixels / pixelsPerUnit : 0.0f; }

Sphere MeshLod::Bounds(std::span<const Vertex> tris) {
  if (tris.empty()) return {};
  Vec3 lo = Pos(tris[0]);
  Vec3 hi = lo;
  for (const Vertex& v : tris) {
    lo = {std::min(lo.x, v.px), std::min(lo.y, v.py), std::min(lo.z, v.pz)};
    hi = {std::max(hi.x, v.px), std::max(hi.y, v.py), std::max(hi.z, v.pz)};
  }
  return {(lo + hi) * 0.5f, (hi - lo).Length() * 0.5f};
}

}  // namespace cubiklo::desktop
