// Baking settled furniture into world space: the same triangles a copy would draw.

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <vector>

#include "desktop/render/Mat4.h"
#include "desktop/render/MeshBake.h"
#include "desktop/render/ModelCatalogue.h"

namespace cubiklo::desktop {
namespace {

using engine::Quat;
using engine::Vec3;

// Packs a placement the way the renderer takes it: the top three rows of the matrix, row after
// row, so row 1, column 3 lands in rows[7]. The fourth row is left out.
InstanceData Copy(Vec3 at, float yaw, std::array<float, 4> tint) {
  const Mat4 m = Mat4::Trs(at, Quat::Euler(0, yaw, 0), {1, 1, 1});
  InstanceData d;
  for (int row = 0; row < 3; ++row) {
    for (int column = 0; column < 4; ++column) d.rows[static_cast<size_t>(row * 4 + column)] = m.at(row, column);
  }
  d.tint = tint;
  return d;
}

class MeshBakeTest : public ::testing::Test {
 protected:
  // Must stay above the desk mesh, whose initialiser looks the model up in it.
  const ModelCatalogue catalogue;
  const LodMesh desk = MeshLod::Build(catalogue.Find("desk")->parts.front().vertices);
  // The direction the camera looks in: a face is turned towards the viewer when its normal has a
  // negative dot product with this.
  const Vec3 forward = (Quat::Euler(50, 45, 0) * Vec3{0, 0, 1}).Normalized();
};

TEST_F(MeshBakeTest, CopiesLandInTheirChunksPlacedTintedAndFacingTheCamera) {
  const std::vector<InstanceData> copies{Copy({1, 0, 1}, 0, {1, 1, 1, 1}), Copy({2, 0, 1}, 90, {0.5f, 0.5f, 0.5f, 1}),
                                         Copy({20, 0, 3}, 180, {1, 1, 1, 1})};
  // The source holds pointers, so the mesh and the copies must outlive the Bake call.
  const BakeSource source{&desk, &copies};
  BakedMesh baked;
  MeshBake::Bake({&source, 1}, forward, 0.0f, baked);

  ASSERT_EQ(baked.chunks.size(), 2u) << "two copies share a chunk, the third is far away";
  std::size_t total = 0;
  for (const BakeChunk& chunk : baked.chunks) {
    total += chunk.count;
    for (std::size_t i = chunk.first; i < chunk.first + chunk.count; ++i) {
      const Vertex& v = baked.vertices[i];
      ASSERT_LE(Vec3::Distance({v.px, v.py, v.pz}, chunk.bounds.centre), chunk.bounds.radius + 1e-4f);
      const Vec3 n{v.nx, v.ny, v.nz};
      ASSERT_NEAR(n.Length(), 1.0f, 1e-4f);
      // Straight faces turned away from the camera are left out; slanted ones are kept.
      if (std::fabs(n.x) > 0.999f || std::fabs(n.y) > 0.999f || std::fabs(n.z) > 0.999f) {
        ASSERT_LE(Vec3::Dot(n, forward), 1e-4f);
      }
    }
  }
  // The chunk ranges add up to the whole vertex list, and in whole triangles.
  EXPECT_EQ(total, baked.vertices.size());
  EXPECT_EQ(total % 3, 0u);
  // Baked vertices are not shared, three to a triangle like the indices, so the two counts compare
  // directly.
  EXPECT_LT(total, copies.size() * desk.indices.size()) << "back faces stay out";

  // No chunk order is assumed: the near copies stand at x 1 and 2, the far one at 20, so 10 tells
  // them apart.
  const BakeChunk& far = baked.chunks[0].bounds.centre.x > 10.0f ? baked.chunks[0] : baked.chunks[1];
  EXPECT_NEAR(far.bounds.centre.x, 20.0f, 1.0f);
}

TEST_F(MeshBakeTest, ABakedCornerIsWhereTheCopyPutsIt) {
  const std::vector<InstanceData> copies{Copy({4, 0, 2}, 90, {1, 0.5f, 1, 1})};
  const BakeSource source{&desk, &copies};
  BakedMesh baked;
  MeshBake::Bake({&source, 1}, forward, 0.0f, baked);
  ASSERT_FALSE(baked.vertices.empty());
  // Every baked vertex is some model vertex moved by the copy's matrix.
  const Mat4 m = Mat4::Trs({4, 0, 2}, Quat::Euler(0, 90, 0), {1, 1, 1});
  // A step of 97 keeps the nested search short and, being one more than a multiple of 3, samples
  // each corner of a triangle in turn.
  for (std::size_t i = 0; i < baked.vertices.size(); i += 97) {
    const Vertex& b = baked.vertices[i];
    bool found = false;
    for (const Vertex& v : desk.vertices) {
      const Vec3 p = m.TransformPoint({v.px, v.py, v.pz});
      // Green is checked with the place because the copy's tint halves only that channel.
      if (Vec3::Distance(p, {b.px, b.py, b.pz}) < 1e-4f && std::fabs(v.g * 0.5f - b.g) < 1e-5f) {
        found = true;
        break;
      }
    }
    EXPECT_TRUE(found) << "baked vertex " << i;
  }
}

TEST_F(MeshBakeTest, CoarserDetailBakesFewerTriangles) {
  const std::vector<InstanceData> copies{Copy({0, 0, 0}, 0, {1, 1, 1, 1})};
  const BakeSource source{&desk, &copies};
  BakedMesh close;
  BakedMesh far;
  MeshBake::Bake({&source, 1}, forward, MeshLod::MinDetail(400.0f), close);
  MeshBake::Bake({&source, 1}, forward, MeshLod::MinDetail(20.0f), far);
  EXPECT_LT(far.vertices.size(), close.vertices.size());
  EXPECT_GT(far.vertices.size(), 0u);
}

}  // namespace
}  // namespace cubiklo::desktop
