// Detail ordering of model parts: nothing lost up close, small things dropped from afar.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <functional>
#include <map>
#include <string>

#include "desktop/render/MeshLod.h"
#include "desktop/render/ModelCatalogue.h"

namespace cubiklo::desktop {
namespace {

using engine::Color;
using engine::Vec3;

using Corner = std::array<float, 10>;
using Triangle = std::array<Corner, 3>;

Corner Key(const Vertex& v) { return {v.px, v.py, v.pz, v.nx, v.ny, v.nz, v.r, v.g, v.b, v.a}; }

// Triangles as a multiset, each with its corners in winding order from the smallest one.
std::map<Triangle, int> TriangleSet(const std::vector<Vertex>& soup) {
  std::map<Triangle, int> set;
  for (std::size_t i = 0; i + 2 < soup.size(); i += 3) {
    Triangle t{Key(soup[i]), Key(soup[i + 1]), Key(soup[i + 2])};
    std::rotate(t.begin(), std::min_element(t.begin(), t.end()), t.end());
    ++set[t];
  }
  return set;
}

std::vector<Vertex> Unindexed(const LodMesh& mesh, std::size_t triangles) {
  std::vector<Vertex> soup;
  for (std::size_t i = 0; i < triangles * 3; ++i) soup.push_back(mesh.vertices[mesh.indices[i]]);
  return soup;
}

// The triangles drawn at a detail limit: a prefix of every facing group.
std::vector<Vertex> Kept(const LodMesh& mesh, float minDetail) {
  std::vector<Vertex> soup;
  for (const TriangleRange& r : mesh.groups) {
    const std::size_t n = MeshLod::TrianglesToDraw({mesh.detail.data() + r.first, r.count}, minDetail);
    for (std::size_t i = r.first * 3; i < (r.first + n) * 3; ++i) soup.push_back(mesh.vertices[mesh.indices[i]]);
  }
  return soup;
}

TEST(MeshLodTest, EveryPartKeepsAllItsTrianglesInDetailOrder) {
  const ModelCatalogue catalogue;
  for (const std::string_view name : catalogue.Names()) {
    for (const ModelPart& part : catalogue.Find(name)->parts) {
      const LodMesh mesh = MeshLod::Build(part.vertices);
      const std::size_t count = part.vertices.size() / 3;
      ASSERT_EQ(mesh.detail.size(), count) << name << "." << part.name;
      EXPECT_EQ(TriangleSet(Unindexed(mesh, count)), TriangleSet(part.vertices)) << name << "." << part.name;
      EXPECT_LT(mesh.vertices.size(), part.vertices.size()) << name << "." << part.name << " shares corners";
      const Sphere bounds = MeshLod::Bounds(part.vertices);
      for (const Vertex& v : part.vertices) {
        ASSERT_LE(Vec3::Distance({v.px, v.py, v.pz}, bounds.centre), bounds.radius + 1e-5f) << name;
      }
    }
  }
}

// Whatever side a copy is seen from, every triangle facing the viewer is in a group drawn.
TEST(MeshLodTest, FacingGroupsHoldEveryFaceTheViewerSees) {
  const ModelCatalogue catalogue;
  const Model& desk = *catalogue.Find("desk");
  const engine::Vec3 views[] = {
      {0.45f, -0.77f, 0.45f}, {-0.3f, -0.9f, 0.2f}, {0, -1, 0}, {1, 0, 0}, {-0.2f, 0.3f, -0.9f}};
  for (const ModelPart& part : desk.parts) {
    const LodMesh mesh = MeshLod::Build(part.vertices);
    std::size_t grouped = 0;
    for (int g = 0; g < kFacingGroups; ++g) {
      const TriangleRange& r = mesh.groups[static_cast<std::size_t>(g)];
      grouped += r.count;
      const auto begin = mesh.detail.begin() + static_cast<std::ptrdiff_t>(r.first);
      EXPECT_TRUE(std::is_sorted(begin, begin + static_cast<std::ptrdiff_t>(r.count), std::greater<>()))
          << part.name << " group " << g << " keeps its detail order";
      for (std::size_t t = r.first; t < r.first + r.count; ++t) {
        const Vertex& v = mesh.vertices[mesh.indices[t * 3]];
        ASSERT_EQ(MeshLod::FacingGroup({v.nx, v.ny, v.nz}), g) << part.name;
      }
    }
    EXPECT_EQ(grouped, mesh.detail.size());
    for (const engine::Vec3 view : views) {
      const auto drawn = MeshLod::GroupsFacing(view);
      for (std::size_t t = 0; t < mesh.detail.size(); ++t) {
        const Vertex& v = mesh.vertices[mesh.indices[t * 3]];
        if (Vec3::Dot({v.nx, v.ny, v.nz}, view) < 0.0f) {
          ASSERT_TRUE(drawn[static_cast<std::size_t>(MeshLod::FacingGroup({v.nx, v.ny, v.nz}))]) << part.name;
        }
      }
    }
  }
}

TEST(MeshLodTest, ZoomedInDrawsEverythingZoomedOutDropsTheSmallStuff) {
  MeshBuilder mb;
  mb.Box({-0.35f, 0.7f, -0.2f}, {0.35f, 0.73f, 0.2f}, Color::Hex(0xE3C59A));        // a desk top: a flat slab
  mb.Box({-0.015f, 0.73f, -0.01f}, {0.015f, 0.745f, 0.01f}, Color::Hex(0xF08A7A));  // an eraser
  const std::vector<Vertex> soup = mb.Take();
  const LodMesh mesh = MeshLod::Build(soup);

  EXPECT_EQ(Kept(mesh, MeshLod::MinDetail(1000.0f)).size(), 24u * 3u);
  // The whole size-30 office on a 720-pixel window: about 24 pixels per cell.
  const std::vector<Vertex> kept = Kept(mesh, MeshLod::MinDetail(24.0f));
  EXPECT_TRUE(std::any_of(kept.begin(), kept.end(), [](const Vertex& v) {
    return v.ny > 0.99f && v.py > 0.72f && v.py < 0.74f;
  })) << "the slab's top stays";
  EXPECT_TRUE(std::none_of(kept.begin(), kept.end(), [](const Vertex& v) { return v.py > 0.74f; }))
      << "the eraser goes";
  EXPECT_TRUE(std::none_of(kept.begin(), kept.end(), [](const Vertex& v) { return v.ny < -0.99f; }))
      << "faces seen only from below go";
  EXPECT_TRUE(std::none_of(kept.begin(), kept.end(), [](const Vertex& v) { return std::abs(v.nx) > 0.99f; }))
      << "the slab's thin edges go";
  EXPECT_TRUE(Kept(mesh, 100.0f).empty());
}

// A chunky or round solid loses its faces only as a whole, never some sides of it.
TEST(MeshLodTest, RoundSolidsStayWholeWhileVisible) {
  MeshBuilder mb;
  mb.Cylinder({0, 0, 0}, 0.05f, 0.4f, 8, Color::Hex(0x4A4E5A));  // a leg: narrow faces, but a solid 0.1 wide
  const LodMesh mesh = MeshLod::Build(mb.Take());
  const std::size_t sides = Kept(mesh, MeshLod::MinDetail(24.0f)).size() / 3;
  EXPECT_GE(sides, mesh.detail.size() - 8) << "at most the underside cap goes";
}

}  // namespace
}  // namespace cubiklo::desktop
