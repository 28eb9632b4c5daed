/*
 * Checks the mesh builder's basic solids, then the geometry of the catalogue's models, then the
 * poses that animate them. Small helpers measure raw triangle lists (area, volume, matching
 * edges), and tables of expected names, sizes and clips feed the parameterised tests, so a new
 * model needs a row in several tables. Tests on catalogue models share one constant catalogue,
 * built on first use. Pose tests run a model's vertices through its part poses and compare where
 * they land, so they judge what is seen and not the pose values.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "desktop/render/MeshBuilder.h"
#include "desktop/render/ModelCatalogue.h"

namespace cubiklo::desktop {
namespace {

using engine::Color;
using engine::Quat;
using engine::Vec3;

Vec3 Pos(const Vertex& v) { return {v.px, v.py, v.pz}; }
Vec3 Normal(const Vertex& v) { return {v.nx, v.ny, v.nz}; }

// Points the way the winding faces and is twice the triangle's area long, which is why callers
// halve its length. The argument must be the first of three consecutive vertices.
Vec3 TriangleCross(const Vertex* tri) { return Vec3::Cross(Pos(tri[1]) - Pos(tri[0]), Pos(tri[2]) - Pos(tri[0])); }

Vec3 TriangleCentroid(const Vertex* tri) { return (Pos(tri[0]) + Pos(tri[1]) + Pos(tri[2])) / 3.0f; }

// Volume enclosed by a closed, outward-wound mesh (negative when it is inside out).
float SignedVolume(const std::vector<Vertex>& vs) {
  float volume = 0.0f;
  for (size_t i = 0; i + 2 < vs.size(); i += 3) {
    // Each triangle forms a tetrahedron with the origin. Those whose face looks back at the origin
    // count as negative and cancel the excess, so the origin need not lie inside the mesh.
    volume += Vec3::Dot(Pos(vs[i]), Vec3::Cross(Pos(vs[i + 1]), Pos(vs[i + 2]))) / 6.0f;
  }
  return volume;
}

// A union of closed, consistently wound solids uses every directed edge as often as its reverse.
bool EveryEdgeHasTwin(const std::vector<Vertex>& vs) {
  using Key = std::array<float, 3>;
  // Corners match only when their coordinates are equal as floats, so a builder has to produce a
  // shared corner with identical values, not merely close ones.
  auto key = [](const Vertex& v) { return Key{v.px, v.py, v.pz}; };
  std::map<std::pair<Key, Key>, int> edges;
  for (size_t i = 0; i + 2 < vs.size(); i += 3) {
    for (size_t k = 0; k < 3; ++k) {
      // The remainder closes the triangle: corner 2 is joined back to corner 0.
      ++edges[{key(vs[i + k]), key(vs[i + (k + 1) % 3])}];
    }
  }
  // Two faces sharing an edge in a sound solid run along it in opposite directions, once A to B
  // and once B to A. Flip one face and A to B is counted twice with no B to A, which fails.
  // Comparing counts lets several solids touch along the same edge. An empty mesh passes, so
  // emptiness is checked elsewhere.
  return std::all_of(edges.begin(), edges.end(), [&](const auto& e) {
    const auto twin = edges.find({e.first.second, e.first.first});
    return twin != edges.end() && twin->second == e.second;
  });
}

// The ASSERT macros leave only this helper when they fail; the calling test carries on with its
// own checks.
void ExpectWellFormedTriangles(const std::vector<Vertex>& vs, const std::string& what) {
  ASSERT_FALSE(vs.empty()) << what;
  ASSERT_EQ(vs.size() % 3, 0u) << what;
  for (size_t i = 0; i < vs.size(); i += 3) {
    const Vec3 cross = TriangleCross(&vs[i]);
    // Comes before the normal check, because a triangle without area has no direction to compare a
    // normal with.
    ASSERT_GT(cross.Length() * 0.5f, 1e-7f) << what << ": degenerate triangle " << i / 3;
    for (size_t k = 0; k < 3; ++k) {
      const Vertex& v = vs[i + k];
      ASSERT_NEAR(Normal(v).Length(), 1.0f, 1e-4f) << what << ": triangle " << i / 3;
      // Flat shading: the stored normal is the face normal given by the winding.
      ASSERT_GT(Vec3::Dot(Normal(v), cross.Normalized()), 0.999f) << what << ": triangle " << i / 3;
      for (const float c : {v.r, v.g, v.b, v.a}) {
        ASSERT_TRUE(c >= 0.0f && c <= 1.0f) << what;
      }
      ASSERT_GT(v.a, 0.0f) << what;
    }
  }
}

// ---------------------------------------------------------------------------------------------
// Primitives: closed, outward facing, and the right size.

struct PrimitiveCase {
  const char* name;
  // A captureless lambda that draws one solid into an empty builder.
  void (*build)(MeshBuilder&);
  // A point inside the solid from which to judge facing; it need not be the exact centroid.
  Vec3 centre;
  float volume;
};

// Eight triangles, each half of r squared times the sine of 45 degrees. For a radius of 0.1 that
// gives about 0.0283.
constexpr float OctagonArea(float r) { return 4.0f * r * r * 0.70710678f; }  // 8/2 * r^2 * sin(45 deg)

const PrimitiveCase kPrimitives[] = {
    {"box",
     [](MeshBuilder& mb) {
       mb.Box({-0.1f, 0.0f, 0.2f}, {0.3f, 0.2f, 0.3f}, Color{});
     },
     {0.1f, 0.1f, 0.25f},
     0.4f * 0.2f * 0.1f},
    {"placed box",
     [](MeshBuilder& mb) {
       // Turning and moving leave the volume alone, so it stays 0.2 cubed, or 0.008, while the
       // centre goes to the placed position.
       mb.Place(Quat::Euler(20, 35, -10), {1, 2, 3}).Box({-0.1f, -0.1f, -0.1f}, {0.1f, 0.1f, 0.1f}, Color{});
     },
     {1, 2, 3},
     0.008f},
    {"cylinder",
     [](MeshBuilder& mb) {
       // The position is the middle of the base, so the solid spans y 0 to 0.3 and its centre is
       // at half of that.
       mb.Cylinder({0, 0, 0}, 0.1f, 0.3f, 8, Color{});
     },
     {0, 0.15f, 0},
     OctagonArea(0.1f) * 0.3f},
    {"frustum",
     [](MeshBuilder& mb) {
       // The volume of a cut cone: a third of the height times the two end areas and the root of
       // their product, here about 0.0198. The centre is just a point inside.
       mb.Frustum({0, 0, 0}, 0.2f, 0.1f, 0.3f, 8, Color{});
     },
     {0, 0.1f, 0},
     0.3f / 3.0f * (OctagonArea(0.2f) + OctagonArea(0.1f) + std::sqrt(OctagonArea(0.2f) * OctagonArea(0.1f)))},
    {"cone",
     [](MeshBuilder& mb) {
       // With a top radius of 0 the solid ends in a point, and no triangles may be left for the
       // vanished cap, since they would fail as degenerate.
       mb.Frustum({0, 0, 0}, 0.1f, 0.0f, 0.3f, 8, Color{});
     },
     {0, 0.075f, 0},
     OctagonArea(0.1f) * 0.3f / 3.0f},
    {"wedge",
     [](MeshBuilder& mb) {
       // Half of the box with the same corners: 0.024 halved is 0.012. Its centroid lies a third
       // of the way along y and z, nearer the edge where its two straight sides meet.
       mb.Wedge({0, 0, 0}, {0.2f, 0.3f, 0.4f}, Color{});
     },
     {0.1f, 0.1f, 0.4f / 3.0f},
     0.2f * 0.3f * 0.4f * 0.5f},
    {"octahedron",
     [](MeshBuilder& mb) {
       // The second argument gives half sizes along each axis, so the volume is 4/3 times their
       // product, here 0.008.
       mb.Octahedron({0.5f, 0, 0}, {0.1f, 0.2f, 0.3f}, Color{});
     },
     {0.5f, 0, 0},
     4.0f / 3.0f * 0.1f * 0.2f * 0.3f},
};

class PrimitiveTest : public ::testing::TestWithParam<PrimitiveCase> {};

TEST_P(PrimitiveTest, IsClosedOutwardFacingSolidOfItsSize) {
  const PrimitiveCase& c = GetParam();
  MeshBuilder mb;
  c.build(mb);
  const std::vector<Vertex> vs = mb.Take();
  ExpectWellFormedTriangles(vs, c.name);
  EXPECT_TRUE(EveryEdgeHasTwin(vs)) << c.name;
  for (size_t i = 0; i < vs.size(); i += 3) {
    // Works because these solids are convex: seen from a point inside, each face's centre lies in
    // the direction its outward normal points. A hollow shape would need another test.
    EXPECT_GT(Vec3::Dot(Normal(vs[i]), TriangleCentroid(&vs[i]) - c.centre), 0.0f)
        << c.name << ": triangle " << i / 3 << " faces inward";
  }
  // The tolerance is a thousandth of the expected volume, so small and large solids are held to
  // the same precision.
  EXPECT_NEAR(SignedVolume(vs), c.volume, c.volume * 1e-3f) << c.name;
}

// Test names may not contain spaces, so "placed box" is registered as "placed_box".
INSTANTIATE_TEST_SUITE_P(Shapes, PrimitiveTest, ::testing::ValuesIn(kPrimitives), [](const auto& info) {
  std::string n = info.param.name;
  std::replace(n.begin(), n.end(), ' ', '_');
  return n;
});

TEST(MeshBuilderTest, QuadFacesPlusZAndTakeStartsOver) {
  MeshBuilder mb;
  // A quarter turn and a shift by 5: if Take kept them, the quad below would face sideways and lie
  // well outside the limits checked.
  mb.Place(Quat::AngleAxis(90, {0, 1, 0}), {5, 5, 5});
  static_cast<void>(mb.Take());  // also drops the placement
  mb.Quad({0, 0, 0}, 1.0f, 1.0f, Color{});
  const std::vector<Vertex> vs = mb.Take();
  ASSERT_EQ(vs.size(), 6u);
  for (const Vertex& v : vs) {
    EXPECT_NEAR(v.nz, 1.0f, 1e-6f);
    EXPECT_LE(std::fabs(v.px), 0.5f + 1e-6f);
    EXPECT_LE(std::fabs(v.py), 0.5f + 1e-6f);
    EXPECT_EQ(v.pz, 0.0f);
  }
  EXPECT_TRUE(mb.vertices().empty());
}

// ---------------------------------------------------------------------------------------------
// Catalogue geometry

const ModelCatalogue& Catalogue() {
  // Built on first use and shared by the tests, which is sound because it is constant and saves
  // building the models for each case.
  static const ModelCatalogue catalogue;
  return catalogue;
}

// Throws for an unknown name, so the test reports which model is missing instead of following a
// null pointer. The reference stays good for the whole run.
const Model& Get(std::string_view name) {
  const Model* m = Catalogue().Find(name);
  if (m == nullptr) throw std::runtime_error("model missing: " + std::string(name));
  return *m;
}

// Gives null when the model has no such part. Otherwise the pointer leads into the model's own
// part list, which PartIndex depends on.
const ModelPart* FindPart(const Model& m, std::string_view part) {
  const auto it = std::find_if(m.parts.begin(), m.parts.end(), [&](const ModelPart& p) { return p.name == part; });
  return it != m.parts.end() ? &*it : nullptr;
}

struct BoundsCase {
  const char* model;
  const char* part;  // empty: every part
  Vec3 min;
  Vec3 max;
};

// Where each model may draw at rest; the game's navigation relies on the same numbers.
const BoundsCase kBounds[] = {
    {"floor", "", {-0.5f, -0.05f, -0.5f}, {0.5f, 0.0f, 0.5f}},
    {"desk", "desk", {-0.35f, 0.0f, -0.1f}, {0.35f, 0.7f, 0.3f}},
    {"desk", "holidayCartel", {-0.35f, 0.42f, -0.1f}, {0.35f, 0.7f, 0.3f}},
    {"desk", "chair", {-0.15f, 0.0f, -0.4f}, {0.15f, 0.5f, -0.1f}},
    {"wall", "", {-0.5f, 0.0f, -0.5f}, {-0.42f, 1.0f, 0.5f}},
    {"window_wall", "", {-0.5f, 0.0f, -0.5f}, {-0.42f, 1.0f, 0.5f}},
    {"door", "", {-0.5f, 0.0f, -0.5f}, {-0.42f, 1.0f, 0.5f}},
    {"boss_corner", "", {-0.45f, 0.0f, -0.45f}, {0.45f, 1.0f, 0.45f}},
    {"sofa", "", {-0.45f, 0.0f, -0.4f}, {-0.15f, 0.5f, 0.4f}},
    {"water_cooler", "", {-0.45f, 0.0f, -0.1f}, {-0.25f, 0.6f, 0.1f}},
    {"plant_shelf", "", {-0.45f, 0.0f, -0.35f}, {-0.3f, 0.9f, 0.35f}},
    {"employee_a", "", {-0.12f, 0.0f, -0.12f}, {0.12f, 0.48f, 0.12f}},
    {"employee_b", "", {-0.12f, 0.0f, -0.12f}, {0.12f, 0.48f, 0.12f}},
    {"employee_c", "", {-0.12f, 0.0f, -0.12f}, {0.12f, 0.48f, 0.12f}},
    {"particle_quad", "", {-0.5f, -0.5f, 0.0f}, {0.5f, 0.5f, 0.0f}},
};

// An empty part list asks for no particular names, but the model must still have at least one
// part.
struct PartsCase {
  const char* model;
  std::vector<std::string> parts;  // must exist (employees: exactly, in this order)
  bool solid = true;               // closed solids; the particle sprite is one flat face
};

// The order is relied on further down, where parts are addressed by number: 0 and 1 are the legs,
// 2 the body, 3 and 4 the arms, 5 the head. It must be defined above the tables that copy it,
// since globals in a file are initialised from the top.
const std::vector<std::string> kPersonParts{"legs_l", "legs_r", "body", "arm_l", "arm_r", "head"};

const PartsCase kParts[] = {
    {"floor", {}},
    {"desk", {"desk", "chair", "holidayCartel"}},
    {"wall", {}},
    {"window_wall", {"sash_left", "sash_right"}},
    {"door", {"door_leaf"}},
    {"boss_corner", {}},
    {"sofa", {}},
    {"water_cooler", {}},
    {"plant_shelf", {}},
    {"employee_a", kPersonParts},
    {"employee_b", kPersonParts},
    {"employee_c", kPersonParts},
    {"particle_quad", {}, false},
};

// Comparing whole sets catches an extra model as well as a missing one, so a new model needs a row
// in kParts.
TEST(ModelCatalogueTest, HoldsExactlyTheModelsTheGameAsksFor) {
  std::set<std::string> expected;
  for (const PartsCase& c : kParts) expected.insert(c.model);
  std::set<std::string> actual;
  for (const std::string_view n : Catalogue().Names()) actual.insert(std::string(n));
  EXPECT_EQ(actual, expected);
  // Lookup wants the exact name, capitals included, and answers anything else with null.
  EXPECT_EQ(Catalogue().Find("exit_marker"), nullptr);
  EXPECT_EQ(Catalogue().Find(""), nullptr);
  EXPECT_EQ(Catalogue().Find("Desk"), nullptr);
}

class ModelGeometryTest : public ::testing::TestWithParam<PartsCase> {};

TEST_P(ModelGeometryTest, PartsAreNamedAndWellFormed) {
  const PartsCase& c = GetParam();
  const Model* m = Catalogue().Find(c.model);
  ASSERT_NE(m, nullptr) << c.model;
  EXPECT_EQ(m->name, c.model);
  ASSERT_FALSE(m->parts.empty());
  std::set<std::string> names;
  for (const ModelPart& p : m->parts) {
    // A set refuses a second equal name, which exposes duplicates. Parts are looked up by name, so
    // a duplicate could not be reached.
    EXPECT_TRUE(names.insert(p.name).second) << c.model << ": duplicate part " << p.name;
    EXPECT_TRUE(std::isfinite(p.pivot.x) && std::isfinite(p.pivot.y) && std::isfinite(p.pivot.z));
    ExpectWellFormedTriangles(p.vertices, std::string(c.model) + "/" + p.name);
  }
  // Extra parts are allowed here; the employees alone are held to an exact list, in the block
  // below.
  for (const std::string& part : c.parts) EXPECT_NE(FindPart(*m, part), nullptr) << c.model << " lacks " << part;
  if (c.parts == kPersonParts) {
    ASSERT_EQ(m->parts.size(), kPersonParts.size());
    for (size_t i = 0; i < kPersonParts.size(); ++i) EXPECT_EQ(m->parts[i].name, kPersonParts[i]);
  }
}

TEST_P(ModelGeometryTest, PartsAreClosedAndWoundOutward) {
  const PartsCase& c = GetParam();
  for (const ModelPart& p : Get(c.model).parts) {
    // A single flat face has open edges and encloses no volume, so the solid checks cannot apply.
    // Its direction is checked instead.
    if (!c.solid) {
      for (const Vertex& v : p.vertices) EXPECT_NEAR(v.nz, 1.0f, 1e-6f) << c.model << " must face +z";
      continue;
    }
    EXPECT_TRUE(EveryEdgeHasTwin(p.vertices)) << c.model << "/" << p.name << " has a hole or a flipped face";
    EXPECT_GT(SignedVolume(p.vertices), 0.0f) << c.model << "/" << p.name << " is inside out";
  }
}

INSTANTIATE_TEST_SUITE_P(Models, ModelGeometryTest, ::testing::ValuesIn(kParts),
                         [](const auto& info) { return std::string(info.param.model); });

class ModelBoundsTest : public ::testing::TestWithParam<BoundsCase> {};

TEST_P(ModelBoundsTest, RestPoseStaysInsideItsFootprint) {
  const BoundsCase& c = GetParam();
  constexpr float kTol = 1e-4f;
  for (const ModelPart& p : Get(c.model).parts) {
    // A row with a part name limits that part alone; a row without one limits each part of the
    // model.
    if (*c.part != '\0' && p.name != c.part) continue;
    for (const Vertex& v : p.vertices) {
      ASSERT_TRUE(v.px >= c.min.x - kTol && v.px <= c.max.x + kTol && v.py >= c.min.y - kTol &&
                  v.py <= c.max.y + kTol && v.pz >= c.min.z - kTol && v.pz <= c.max.z + kTol)
          << c.model << "/" << p.name << " reaches (" << v.px << ", " << v.py << ", " << v.pz << ")";
    }
  }
}

// The part is added to the name because the desk has three rows and test names must be unique,
// giving for example "desk_chair".
INSTANTIATE_TEST_SUITE_P(Models, ModelBoundsTest, ::testing::ValuesIn(kBounds), [](const auto& info) {
  return std::string(info.param.model) + (*info.param.part != '\0' ? "_" + std::string(info.param.part) : "");
});

// Total area of upward faces of a part lying at height y.
float UpwardAreaAt(const ModelPart& p, float y, float tol) {
  float area = 0.0f;
  for (size_t i = 0; i < p.vertices.size(); i += 3) {
    const Vec3 cross = TriangleCross(&p.vertices[i]);
    // Flat shading lets the first corner's normal speak for the whole triangle. Height is taken at
    // the centroid, so a level face counts in full or not at all.
    if (p.vertices[i].ny > 0.999f && std::fabs(TriangleCentroid(&p.vertices[i]).y - y) <= tol) {
      area += cross.Length() * 0.5f;
    }
  }
  return area;
}

struct SurfaceCase {
  const char* model;
  const char* part;
  float y;
  float tol;
  // A lower limit and not an exact size. The floor's top can be at most 1 by 1, so 0.9 asks for
  // nearly the whole cell.
  float minArea;
};

const SurfaceCase kSurfaces[] = {
    {"floor", "floor", 0.0f, 1e-5f, 0.9f},  // walkable top at exactly 0
    {"desk", "desk", 0.42f, 0.005f, 0.2f},  // table top
    {"sofa", "sofa", 0.2f, 0.02f, 0.1f},    // seat cushions
    {"boss_corner", "desk", 0.42f, 0.01f, 0.15f},
};

class SurfaceTest : public ::testing::TestWithParam<SurfaceCase> {};

TEST_P(SurfaceTest, TopSurfaceAtItsHeight) {
  const SurfaceCase& c = GetParam();
  const ModelPart* p = FindPart(Get(c.model), c.part);
  ASSERT_NE(p, nullptr);
  EXPECT_GE(UpwardAreaAt(*p, c.y, c.tol), c.minArea) << c.model << "/" << c.part << " at y=" << c.y;
}

INSTANTIATE_TEST_SUITE_P(Models, SurfaceTest, ::testing::ValuesIn(kSurfaces),
                         [](const auto& info) { return std::string(info.param.model); });

TEST(ModelCatalogueTest, FloorNeverRisesAboveZero) {
  // Stricter than the footprint test, which forgives 1e-4: here nothing above 0 passes.
  for (const Vertex& v : Get("floor").parts[0].vertices) ASSERT_LE(v.py, 0.0f);
}

class EmployeeShapeTest : public ::testing::TestWithParam<const char*> {};

TEST_P(EmployeeShapeTest, SmallUprightFigureFacingPlusZ) {
  const Model& m = Get(GetParam());
  float top = 0.0f;
  float radius = 0.0f;
  for (const ModelPart& p : m.parts) {
    for (const Vertex& v : p.vertices) {
      top = std::max(top, v.py);
      // Distance from the upright axis, so the figure keeps within its circle whichever way it
      // turns.
      radius = std::max(radius, std::hypot(v.px, v.pz));
    }
  }
  EXPECT_NEAR(top, 0.45f, 0.025f);
  EXPECT_LE(radius, 0.12f);
  // The face (eyes, mouth) sits on the +z side of the head.
  const ModelPart& head = *FindPart(m, "head");
  float frontMost = -1.0f;
  for (const Vertex& v : head.vertices) {
    // Dark vertices stand for the eyes and mouth. If the head had none, the starting value of -1
    // would fail the check below.
    if (v.r < 0.3f && v.g < 0.3f && v.b < 0.3f) frontMost = std::max(frontMost, v.pz);
  }
  EXPECT_GT(frontMost, 0.07f);
}

TEST(EmployeeShapeTest, EachEmployeeLooksDifferent) {
  const std::array<const char*, 3> names{"employee_a", "employee_b", "employee_c"};
  for (size_t i = 0; i < names.size(); ++i) {
    for (size_t j = i + 1; j < names.size(); ++j) {
      for (const char* part : {"head", "body"}) {
        const ModelPart& a = *FindPart(Get(names[i]), part);
        const ModelPart& b = *FindPart(Get(names[j]), part);
        // Two parts count as the same when they have equal corners in the same order and the same
        // red values. A recoloured copy therefore has to differ in red to pass as a different
        // look.
        bool same = a.vertices.size() == b.vertices.size();
        for (size_t k = 0; same && k < a.vertices.size(); ++k) {
          same = Pos(a.vertices[k]) == Pos(b.vertices[k]) && a.vertices[k].r == b.vertices[k].r;
        }
        EXPECT_FALSE(same) << names[i] << " and " << names[j] << " share a " << part;
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(People, EmployeeShapeTest, ::testing::Values("employee_a", "employee_b", "employee_c"));

// ---------------------------------------------------------------------------------------------
// Poses

std::vector<PartPose> PoseAt(const Model& m, std::string_view state, float t) {
  // Starts from an empty list, which Pose itself brings to one entry per part.
  std::vector<PartPose> out;
  Catalogue().Pose(m, state, t, out);
  return out;
}

// Largest distance any vertex moves between two poses: what a player would see.
float VisibleDifference(const Model& m, const std::vector<PartPose>& a, const std::vector<PartPose>& b) {
  float most = 0.0f;
  for (size_t i = 0; i < m.parts.size(); ++i) {
    for (const Vertex& v : m.parts[i].vertices) {
      // Comparing moved vertices avoids false alarms from the numbers: a quaternion and its
      // negative differ in each component yet turn a point the same way. Both lists need an entry
      // for each part of the model.
      most = std::max(most, Vec3::Distance(a[i].Apply(m.parts[i].pivot, Pos(v)), b[i].Apply(m.parts[i].pivot, Pos(v))));
    }
  }
  return most;
}

float LowestPosedY(const ModelPart& p, const PartPose& pose) {
  // Starts at the largest float so that the first vertex replaces it; a part without vertices
  // would return that value.
  float lowest = std::numeric_limits<float>::max();
  for (const Vertex& v : p.vertices) lowest = std::min(lowest, pose.Apply(p.pivot, Pos(v)).y);
  return lowest;
}

std::vector<float> SampleTimes(float duration) {
  std::vector<float> times;
  // Gives 25 even steps from 0 to a quarter past the end, so wrapping or holding is sampled too. A
  // duration of 0.4 is sampled up to 0.5.
  for (int i = 0; i <= 24; ++i) times.push_back(duration * 1.25f * static_cast<float>(i) / 24.0f);
  return times;
}

// A default pose for each part neither moves, turns nor scales it, so this is the model as it was
// built.
const std::vector<PartPose> Rest(const Model& m) { return std::vector<PartPose>(m.parts.size()); }

struct ClipCase {
  const char* model;
  // Compared in order with the catalogue's clips. An empty list says that the model has none, and
  // the tests that go through clips then have nothing to do.
  std::vector<std::string> states;
};

const std::vector<std::string> kPersonStates{"Walking", "Working", "Idle", "Idle2", "Idle3", "Jump", "Destroy", "Run"};

const ClipCase kClips[] = {
    {"window_wall", {"Open", "Close"}},
    {"door", {"Door"}},
    {"boss_corner", {"Idle"}},
    {"employee_a", kPersonStates},
    {"employee_b", kPersonStates},
    {"employee_c", kPersonStates},
    {"floor", {}},
    {"desk", {}},
    {"wall", {}},
    {"sofa", {}},
    {"water_cooler", {}},
    {"plant_shelf", {}},
    {"particle_quad", {}},
};

class ClipTest : public ::testing::TestWithParam<ClipCase> {};

TEST_P(ClipTest, ListsItsStates) {
  const ClipCase& c = GetParam();
  std::vector<std::string> names;
  for (const AnimationClip& clip : Catalogue().Clips(Get(c.model))) {
    names.emplace_back(clip.name);
    EXPECT_GT(clip.duration, 0.0f);
  }
  EXPECT_EQ(names, c.states);
}

TEST_P(ClipTest, EveryStateGivesFinitePosesThatMove) {
  const Model& m = Get(GetParam().model);
  for (const AnimationClip& clip : Catalogue().Clips(m)) {
    float moved = 0.0f;
    for (const float t : SampleTimes(clip.duration)) {
      const std::vector<PartPose> pose = PoseAt(m, clip.name, t);
      ASSERT_EQ(pose.size(), m.parts.size());
      for (const PartPose& p : pose) {
        for (const float f : {p.translation.x, p.translation.y, p.translation.z, p.rotation.x, p.rotation.y,
                              p.rotation.z, p.rotation.w, p.scale.x, p.scale.y, p.scale.z}) {
          ASSERT_TRUE(std::isfinite(f)) << m.name << " " << clip.name << " at " << t;
        }
        const float len = std::sqrt(p.rotation.x * p.rotation.x + p.rotation.y * p.rotation.y +
                                    p.rotation.z * p.rotation.z + p.rotation.w * p.rotation.w);
        ASSERT_NEAR(len, 1.0f, 1e-4f);
        // Keeps parts from being squashed flat or mirrored by a zero or negative scale.
        ASSERT_GT(std::min({p.scale.x, p.scale.y, p.scale.z}), 0.5f);
      }
      // The largest distance from the rest pose over the samples, so a clip may begin or end at
      // rest as long as it moves in between.
      moved = std::max(moved, VisibleDifference(m, pose, Rest(m)));
    }
    EXPECT_GT(moved, 0.01f) << m.name << " " << clip.name << " never moves";
  }
}

TEST_P(ClipTest, LoopsWrapAndOneShotsHoldTheirEnd) {
  const Model& m = Get(GetParam().model);
  for (const AnimationClip& clip : Catalogue().Clips(m)) {
    const float d = clip.duration;
    for (const float t : {0.0f, d * 0.3f, d * 0.77f}) {
      const std::vector<PartPose> base = PoseAt(m, clip.name, t);
      if (clip.loop) {
        EXPECT_LT(VisibleDifference(m, base, PoseAt(m, clip.name, t + d)), 1e-3f) << m.name << " " << clip.name;
        // Three rounds later as well, which a clip that subtracts its length just once would fail.
        EXPECT_LT(VisibleDifference(m, base, PoseAt(m, clip.name, t + 3 * d)), 1e-3f) << m.name << " " << clip.name;
      }
    }
    if (clip.loop) {
      // No jump where the loop wraps round.
      EXPECT_LT(VisibleDifference(m, PoseAt(m, clip.name, d - 1e-3f), PoseAt(m, clip.name, 0.0f)), 0.01f)
          << m.name << " " << clip.name;
    } else {
      // Well past its end, a clip that does not loop must still show its last pose.
      EXPECT_LT(VisibleDifference(m, PoseAt(m, clip.name, d), PoseAt(m, clip.name, d + 7.0f)), 1e-6f)
          << m.name << " " << clip.name;
    }
    // Times before the start or not a number read as the start.
    const std::vector<PartPose> start = PoseAt(m, clip.name, 0.0f);
    EXPECT_LT(VisibleDifference(m, start, PoseAt(m, clip.name, -0.3f)), 1e-6f);
    EXPECT_LT(VisibleDifference(m, start, PoseAt(m, clip.name, std::numeric_limits<float>::quiet_NaN())), 1e-6f);
    // Infinity has no place within a clip and also reads as the start, even for one-shots, which
    // hold their end at the late finite time tested above.
    EXPECT_LT(VisibleDifference(m, start, PoseAt(m, clip.name, std::numeric_limits<float>::infinity())), 1e-6f);
  }
}

TEST_P(ClipTest, UnknownStateIsTheRestPose) {
  const Model& m = Get(GetParam().model);
  // Near misses of real names (other capitals, a trailing space, an added digit) show that the
  // whole name has to match.
  for (const char* state : {"", "Dance", "walking", "Open ", "Door2"}) {
    const std::vector<PartPose> pose = PoseAt(m, state, 0.5f);
    ASSERT_EQ(pose.size(), m.parts.size());
    EXPECT_EQ(VisibleDifference(m, pose, Rest(m)), 0.0f) << m.name << " " << state;
  }
}

INSTANTIATE_TEST_SUITE_P(Models, ClipTest, ::testing::ValuesIn(kClips),
                         [](const auto& info) { return std::string(info.param.model); });

TEST(PoseTest, ModelFromElsewhereGetsRestPoseOfItsOwnSize) {
  Model stranger{"stranger", {}};
  stranger.parts.resize(3);
  // Deliberately too long and with a leftover translation: Pose has to shrink the list to the
  // model's three parts and clear what was there.
  std::vector<PartPose> out(9);
  out[0].translation = {1, 2, 3};
  Catalogue().Pose(stranger, "Walking", 0.2f, out);
  ASSERT_EQ(out.size(), 3u);
  for (const PartPose& p : out) {
    EXPECT_EQ(p.translation, Vec3{});
    EXPECT_EQ(p.rotation, Quat{});
  }
}

TEST(PoseTest, CopiedModelPosesLikeTheOriginal) {
  // The copy lives at another address, so poses must not depend on being handed the catalogue's
  // own object.
  const Model copy = Get("employee_b");
  EXPECT_EQ(VisibleDifference(copy, PoseAt(copy, "Run", 0.1f), PoseAt(Get("employee_b"), "Run", 0.1f)), 0.0f);
  // Without this, the check above would also pass if both models merely stayed at rest.
  EXPECT_GT(VisibleDifference(copy, PoseAt(copy, "Run", 0.1f), Rest(copy)), 0.03f);
}

TEST(PoseTest, LerpBlendsBetweenPoses) {
  const PartPose a{{0, 0, 0}, Quat{}, {1, 1, 1}};
  const PartPose b{{0.2f, 0, 0}, Quat::AngleAxis(90, {0, 1, 0}), {2, 1, 1}};
  const PartPose mid = PartPose::Lerp(a, b, 0.5f);
  EXPECT_NEAR(mid.translation.x, 0.1f, 1e-6f);
  EXPECT_NEAR(Quat::AngleBetween(mid.rotation, Quat::AngleAxis(45, {0, 1, 0})), 0.0f, 0.1f);
  EXPECT_NEAR(mid.scale.x, 1.5f, 1e-6f);
  // Scale, then rotation, both about the pivot; translation last.
  const Vec3 p = b.Apply({1, 0, 0}, {2, 0, 0});
  // The point lies 1 from the pivot along x. Scaling makes that 2, the quarter turn about y swings
  // it to z -2, and adding the pivot's 1 and the translation's 0.2 gives (1.2, 0, -2).
  EXPECT_NEAR(p.x, 1.2f, 1e-5f);
  EXPECT_NEAR(p.z, -2.0f, 1e-5f);
}

// ---------------------------------------------------------------------------------------------
// Window and door

float PartYawFromRest(const std::vector<PartPose>& pose, size_t part) {
  // An angle in degrees without a sign: it tells how far a part has turned but not which way, so
  // the window and door tests also look at where the vertices end up.
  return Quat::AngleBetween(pose[part].rotation, Quat{});
}

size_t PartIndex(const Model& m, std::string_view part) {
  // The distance between pointers into one array is the index, so the part has to exist in this
  // very model.
  return static_cast<size_t>(FindPart(m, part) - m.parts.data());
}

TEST(WindowTest, OpensInwardAndClosesAgainSmoothly) {
  const Model& m = Get("window_wall");
  const float d = 0.4f;
  EXPECT_EQ(VisibleDifference(m, PoseAt(m, "Open", 0.0f), Rest(m)), 0.0f);
  const std::vector<PartPose> open = PoseAt(m, "Open", d);
  for (const char* sash : {"sash_left", "sash_right"}) {
    EXPECT_GT(PartYawFromRest(open, PartIndex(m, sash)), 60.0f) << sash;
    // It swings into the room, not through the outside wall.
    const ModelPart& p = *FindPart(m, sash);
    float inmost = -1.0f;
    // The wall fills x -0.5 to -0.42 and the room lies towards +x. Passing -0.3 means that the
    // sash reaches clearly beyond the wall's inner face.
    for (const Vertex& v : p.vertices) inmost = std::max(inmost, open[PartIndex(m, sash)].Apply(p.pivot, Pos(v)).x);
    EXPECT_GT(inmost, -0.3f) << sash;
  }
  // Closing has to begin where opening ended, or the sashes would jump when the state changes.
  EXPECT_LT(VisibleDifference(m, PoseAt(m, "Close", 0.0f), open), 1e-5f);
  EXPECT_EQ(VisibleDifference(m, PoseAt(m, "Close", d), Rest(m)), 0.0f);
  EXPECT_GT(VisibleDifference(m, PoseAt(m, "Open", d), PoseAt(m, "Close", d)), 0.1f);
}

TEST(WindowTest, SashesNeverSweepThroughTheWindowPoint) {
  // Someone up to 0.48 tall stands at (-0.25, 0, 0) to work the window.
  constexpr float kPersonTop = 0.48f;
  const Model& m = Get("window_wall");
  for (const char* state : {"Open", "Close"}) {
    for (const float t : SampleTimes(0.4f)) {
      const std::vector<PartPose> pose = PoseAt(m, state, t);
      for (const char* sash : {"sash_left", "sash_right"}) {
        const ModelPart& p = *FindPart(m, sash);
        for (const Vertex& v : p.vertices) {
          const Vec3 q = pose[PartIndex(m, sash)].Apply(p.pivot, Pos(v));
          // A corner passes when it is above the person's head or more than 0.12 from their
          // upright axis. At height 0.3, the point (-0.15, 0) is only 0.1 away and would fail.
          ASSERT_TRUE(q.y > kPersonTop || std::hypot(q.x + 0.25f, q.z) > 0.12f) << state << " " << sash << " at " << t;
        }
      }
    }
  }
}

TEST(DoorTest, SwingsOpenIntoTheRoomThenShuts) {
  const Model& m = Get("door");
  const size_t leaf = PartIndex(m, "door_leaf");
  float widest = 0.0f;
  // Takes the widest angle over the whole clip; the check at 0.5 further down then makes sure that
  // the door is open at that moment.
  for (const float t : SampleTimes(1.2f)) widest = std::max(widest, PartYawFromRest(PoseAt(m, "Door", t), leaf));
  EXPECT_GT(widest, 80.0f);
  const std::vector<PartPose> mid = PoseAt(m, "Door", 0.5f);
  EXPECT_GT(PartYawFromRest(mid, leaf), 80.0f);
  const ModelPart& p = m.parts[leaf];
  // The wall's outer face is at x -0.5, so the leaf may pass it by no more than 0.01.
  for (const Vertex& v : p.vertices) EXPECT_GT(mid[leaf].Apply(p.pivot, Pos(v)).x, -0.51f);
  EXPECT_LT(VisibleDifference(m, PoseAt(m, "Door", 1.2f), Rest(m)), 1e-4f);
}

// ---------------------------------------------------------------------------------------------
// Employees

class EmployeeAnimationTest : public ::testing::TestWithParam<const char*> {};

TEST_P(EmployeeAnimationTest, EveryStateLooksDifferentFromEveryOther) {
  const Model& m = Get(GetParam());
  for (size_t i = 0; i < kPersonStates.size(); ++i) {
    for (size_t j = i + 1; j < kPersonStates.size(); ++j) {
      float most = 0.0f;
      for (int k = 1; k <= 20; ++k) {
        // Both clips are read at the same moments, from 0.1 to 2.0. One clearly different moment
        // is enough to tell a pair apart.
        const float t = 0.1f * static_cast<float>(k);
        most = std::max(most, VisibleDifference(m, PoseAt(m, kPersonStates[i], t), PoseAt(m, kPersonStates[j], t)));
      }
      EXPECT_GT(most, 0.04f) << m.name << ": " << kPersonStates[i] << " vs " << kPersonStates[j];
    }
  }
}

TEST_P(EmployeeAnimationTest, FeetNeverSinkIntoTheFloor) {
  const Model& m = Get(GetParam());
  for (const std::string& state : kPersonStates) {
    // The same span of 0 to 5 is used for each state whatever its clip's length, so loops are seen
    // in later rounds and one-shots after their end.
    for (const float t : SampleTimes(4.0f)) {
      const std::vector<PartPose> pose = PoseAt(m, state, t);
      for (size_t i = 0; i < m.parts.size(); ++i) {
        ASSERT_GE(LowestPosedY(m.parts[i], pose[i]), -0.003f)
            << m.name << " " << state << " at " << t << " " << m.parts[i].name;
      }
    }
  }
}

TEST_P(EmployeeAnimationTest, JointsHoldTogether) {
  // Head and arms hang on the body, legs on the hips: whatever the body does, they follow.
  struct Joint {
    // An index into kPersonParts.
    size_t part;
    float slack;  // the body may bob a little on its hips
  };
  // Legs 0 and 1 get the wider slack, arms 3 and 4 and head 5 the tight one. The body, part 2, is
  // what the others are measured against.
  constexpr std::array<Joint, 5> kJoints{{{0, 0.012f}, {1, 0.012f}, {3, 0.003f}, {4, 0.003f}, {5, 0.003f}}};
  const Model& m = Get(GetParam());
  const ModelPart& body = m.parts[2];
  for (const std::string& state : kPersonStates) {
    for (const float t : SampleTimes(4.0f)) {
      const std::vector<PartPose> pose = PoseAt(m, state, t);
      for (const Joint& j : kJoints) {
        const Vec3 joint = m.parts[j.part].pivot;
        // Turning and scaling about its own pivot leave that point in place, so this is the joint
        // as the limb carries it. The next line moves the same point with the body, and the
        // distance between the two is the gap that would show.
        const Vec3 onChild = pose[j.part].Apply(joint, joint);
        const Vec3 onBody = pose[2].Apply(body.pivot, joint);
        ASSERT_LT(Vec3::Distance(onChild, onBody), j.slack)
            << m.name << " " << state << " at " << t << ": " << m.parts[j.part].name << " comes off";
      }
    }
  }
}

TEST_P(EmployeeAnimationTest, JumpLeavesTheFloorAndLandsInRestPose) {
  const Model& m = Get(GetParam());
  float highest = 0.0f;
  for (const float t : SampleTimes(1.0f)) {
    const std::vector<PartPose> pose = PoseAt(m, "Jump", t);
    // The lower foot decides, so both have to be off the floor at the same moment for the jump to
    // count.
    highest = std::max(highest, std::min(LowestPosedY(m.parts[0], pose[0]), LowestPosedY(m.parts[1], pose[1])));
  }
  EXPECT_GT(highest, 0.05f);
  EXPECT_LT(VisibleDifference(m, PoseAt(m, "Jump", 1.0f), Rest(m)), 1e-4f);
}

TEST_P(EmployeeAnimationTest, WorkingSitsOnTheDeskChair) {
  // The employee stands on the chair's spot, so its local origin is the chair's centre.
  constexpr float kChairZ = -0.25f;
  const ModelPart& chair = *FindPart(Get("desk"), "chair");
  float seat = 0.0f;
  for (size_t i = 0; i < chair.vertices.size(); i += 3) {
    const Vec3 c = TriangleCentroid(&chair.vertices[i]);
    // The seat is the highest level face whose middle is within 0.05 of the chair's centre, which
    // leaves out surfaces near the edges such as a backrest's top.
    if (chair.vertices[i].ny > 0.999f && std::fabs(c.x) < 0.05f && std::fabs(c.z - kChairZ) < 0.05f) {
      seat = std::max(seat, c.y);
    }
  }
  // Stops the test if no seat was found, since the heights below are measured from it.
  ASSERT_GT(seat, 0.15f);
  // The limits start the wrong way round so that the first seat corner replaces them.
  Vec3 seatMin{1, 0, 1};
  Vec3 seatMax{-1, 0, -1};
  for (const Vertex& v : chair.vertices) {
    if (std::fabs(v.py - seat) < 1e-5f) {
      // Subtracting the chair's centre puts z in the employee's own space: an edge at -0.4 becomes
      // -0.15.
      seatMin = {std::min(seatMin.x, v.px), 0, std::min(seatMin.z, v.pz - kChairZ)};
      seatMax = {std::max(seatMax.x, v.px), 0, std::max(seatMax.z, v.pz - kChairZ)};
    }
  }
  const Model& m = Get(GetParam());
  for (const float t : {0.0f, 0.17f, 0.4f}) {
    const std::vector<PartPose> pose = PoseAt(m, "Working", t);
    EXPECT_LT(LowestPosedY(m.parts[2], pose[2]), seat + 0.02f) << "floats above the seat";
    for (const size_t part : {size_t{0}, size_t{1}, size_t{2}}) {
      for (const Vertex& v : m.parts[part].vertices) {
        const Vec3 q = pose[part].Apply(m.parts[part].pivot, Pos(v));
        // Only points above the seat's own area are held to its height; legs hanging past its edge
        // may go lower.
        if (q.x > seatMin.x && q.x < seatMax.x && q.z > seatMin.z && q.z < seatMax.z) {
          ASSERT_GT(q.y, seat - 0.01f) << m.parts[part].name << " sinks into the seat at " << t;
        }
      }
    }
    // Hands up at the desk, not in the lap.
    EXPECT_GT(LowestPosedY(m.parts[3], pose[3]), 0.38f);
    EXPECT_GT(LowestPosedY(m.parts[4], pose[4]), 0.38f);
  }
}

INSTANTIATE_TEST_SUITE_P(People, EmployeeAnimationTest, ::testing::Values("employee_a", "employee_b", "employee_c"));

}  // namespace
}  // namespace cubiklo::desktop
