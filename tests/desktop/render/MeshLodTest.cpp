// Detail ordering of model parts: nothing lost up close, small things dropped from afar.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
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

TEST(MeshLodTest, EveryPartKeepsAllItsTrianglesInDetailOrder) {
  const ModelCatalogue catalogue;
  for (const std::string_view name : catalogue.Names()) {
    for (const ModelPart& part : catalogue.Find(name)->parts) {
      const LodMesh mesh = MeshLod::Build(part.vertices);
      const std::size_t count = part.vertices.size() / 3;
      ASSERT_EQ(mesh.detail.size(), count) << name << "." << part.name;
      EXPECT_TRUE(std::is_sorted(mesh.detail.rbegin(), mesh.detail.rend())) << name << "." << part.name;
      EXPECT_EQ(TriangleSet(Unindexed(mesh, count)), TriangleSet(part.vertices)) << name << "." << part.name;
      EXPECT_LT(mesh.vertices.size(), part.vertices.size()) << name << "." << part.name << " shares corners";
      const Sphere bounds = MeshLod::Bounds(part.vertices);
      for (const Vertex& v : part.vertices) {
        ASSERT_LE(Vec3::Distance({v.px, v.py, v.pz}, bounds.centre), bounds.radius + 1e-5f) << name;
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

  EXPECT_EQ(MeshLod::TrianglesToDraw(mesh.detail, MeshLod::MinDetail(1000.0f)), 24u);
  // The whole size-30 office on a 720-pixel window: about 24 pixels per cell.
  const std::size_t far = MeshLod::TrianglesToDraw(mesh.detail, MeshLod::MinDetail(24.0f));
  const std::vector<Vertex> kept = Unindexed(mesh, far);
  EXPECT_TRUE(std::any_of(kept.begin(), kept.end(), [](const Vertex& v) {
    return v.ny > 0.99f && v.py > 0.72f && v.py < 0.74f;
  })) << "the slab's top stays";
  EXPECT_TRUE(std::none_of(kept.begin(), kept.end(), [](const Vertex& v) { return v.py > 0.74f; }))
      << "the eraser goes";
  EXPECT_TRUE(std::none_of(kept.begin(), kept.end(), [](const Vertex& v) { return v.ny < -0.99f; }))
      << "faces seen only from below go";
  EXPECT_TRUE(std::none_of(kept.begin(), kept.end(), [](const Vertex& v) { return std::abs(v.nx) > 0.99f; }))
      << "the slab's thin edges go";
  EXPECT_EQ(MeshLod::TrianglesToDraw(mesh.detail, 100.0f), 0u);
}

// A chunky or round solid loses its faces only as a whole, never some sides of it.
TEST(MeshLodTest, RoundSolidsStayWholeWhileVisible) {
  MeshBuilder mb;
  mb.Cylinder({0, 0, 0}, 0.05f, 0.4f, 8, Color::Hex(0x4A4E5A));  // a leg: narrow faces, but a solid 0.1 wide
  const LodMesh mesh = MeshLod::Build(mb.Take());
  const std::size_t sides = MeshLod::TrianglesToDraw(mesh.detail, MeshLod::MinDetail(24.0f));
  EXPECT_GE(sides, mesh.detail.size() - 8) << "at most the underside cap goes";
}

}  // namespace
}  // namespace cubiklo::desktop
