/*
 * Checks the cached world placement of transforms against values worked out anew from the local
 * ones. A Family is built and read once so its caches are full, one change is applied, and each
 * object is compared with the Reference functions; a cache that missed the change shows as a
 * difference. The facing tests do the same for an object that keeps turning towards a point, whose
 * rotation must follow from where it stands when read. They compare bit for bit where both sides
 * should run the same arithmetic, and within a tolerance elsewhere.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <functional>
#include <string>

#include "engine/World.h"

namespace engine {
namespace {

// The world placement worked out from scratch, walking up the chain: what the cache must
// agree with after any change.
Vec3 ReferencePoint(const Transform& t, Vec3 local) {
  // Scale, then rotation, then position; another order gives other results once the scale is
  // uneven. The result is a point in the parent's space, which the next call takes as its local.
  // For a zero point only the positions and what lies above them count.
  const Vec3 inParent = t.localRotation() * local.Scaled(t.localScale()) + t.localPosition();
  return t.parent() != nullptr ? ReferencePoint(*t.parent(), inParent) : inParent;
}

// The parent's rotation goes on the left, since quaternion products do not commute. A root returns
// its local rotation untouched, without normalizing.
Quat ReferenceRotation(const Transform& t) {
  return t.parent() != nullptr ? (ReferenceRotation(*t.parent()) * t.localRotation()).Normalized() : t.localRotation();
}

// Multiplies the scales axis by axis and leaves rotation out, so under a turned parent with uneven
// scale it is only an approximation, as the name lossyScale says.
Vec3 ReferenceScale(const Transform& t) {
  return t.parent() != nullptr ? ReferenceScale(*t.parent()).Scaled(t.localScale()) : t.localScale();
}

void ExpectNear(Vec3 a, Vec3 b, const std::string& what) {
  EXPECT_NEAR(a.x, b.x, 1e-4f) << what;
  EXPECT_NEAR(a.y, b.y, 1e-4f) << what;
  EXPECT_NEAR(a.z, b.z, 1e-4f) << what;
}

// Same orientation, whichever sign the quaternion carries.
void ExpectSameRotation(Quat a, Quat b, const std::string& what) {
  // A quaternion and its negative describe the same turn, so the dot product of equal orientations
  // is 1 or -1. Hence the absolute value.
  const float dot = a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
  EXPECT_NEAR(std::abs(dot), 1.0f, 1e-4f) << what;
}

// grandparent / parent / child, a second root "other", every world value read once so
// that all of it is cached before the change under test.
struct Family {
  // The world owns the objects; the pointers below are only good while this Family lives.
  World world;
  SceneObject* grandparent = nullptr;
  SceneObject* parent = nullptr;
  SceneObject* child = nullptr;
  SceneObject* other = nullptr;

  Family() {
    // The chain is made inside the callback, so parent and child are there when Instantiate
    // returns and can be found by path.
    grandparent = &world.Instantiate([](SceneObject& root) { root.CreateChild("parent").CreateChild("child"); },
                                     nullptr, "grandparent");
    parent = grandparent->Find("parent");
    child = grandparent->Find("parent/child");
    other = &world.Instantiate([](SceneObject&) {}, nullptr, "other");
    grandparent->transform.SetLocalPosition({2, 0, -1});
    grandparent->transform.SetLocalRotation(Quat::Euler(0, 30, 0));
    parent->transform.SetLocalPosition({0, 1, 3});
    // Uneven on purpose, and combined with rotations above and on the same object, so that a wrong
    // order of scale and rotation cannot pass unnoticed.
    parent->transform.SetLocalScale({2, 1, 0.5f});
    parent->transform.SetLocalRotation(Quat::Euler(10, 0, 20));
    child->transform.SetLocalPosition({1, 2, 1});
    other->transform.SetLocalPosition({-4, 0, 5});
    other->transform.SetLocalRotation(Quat::Euler(0, -60, 0));
    // Has to come last: a change can only expose a stale cache if a value was cached before it.
    ReadAll();
  }

  void ReadAll() const {
    for (const SceneObject* o : {grandparent, parent, child, other}) {
      (void)o->transform.position();
      (void)o->transform.rotation();
      (void)o->transform.lossyScale();
    }
  }
};

struct ChangeCase {
  const char* name;
  // May also redirect the Family's pointers, as the last case does, to choose what is compared
  // afterwards.
  std::function<void(Family&)> change;
};

class TransformCacheTest : public ::testing::TestWithParam<ChangeCase> {};

TEST_P(TransformCacheTest, WorldValuesFollowEveryChangeUpTheChain) {
  Family f;
  GetParam().change(f);
  // The list is built after the change, so it holds the pointers as the change left them. All four
  // are checked, including those the change should not have touched.
  for (const SceneObject* o : {f.grandparent, f.parent, f.child, f.other}) {
    const Transform& t = o->transform;
    const std::string what = std::string(GetParam().name) + ": " + o->name;
    ExpectNear(t.position(), ReferencePoint(t, {}), what + " position");
    ExpectNear(t.TransformPoint({0.5f, -1, 2}), ReferencePoint(t, {0.5f, -1, 2}), what + " point");
    ExpectSameRotation(t.rotation(), ReferenceRotation(t), what + " rotation");
    ExpectNear(t.lossyScale(), ReferenceScale(t), what + " scale");
    // Tests the inverse against the forward direction. It can only return the starting point
    // because no scale in the cases is zero.
    ExpectNear(t.InverseTransformPoint(t.TransformPoint({1, 1, 1})), {1, 1, 1}, what + " round trip");
  }
}

// Each case reaches the caches by another way: a local setter, a world setter that has to work
// back to local values, a change of parent, or a read between two changes that leaves some caches
// fresh and others stale.
const ChangeCase kChanges[] = {
    {"grandparent moved",
     [](Family& f) {
       f.grandparent->transform.SetLocalPosition({5, 1, 5});
     }},
    {"grandparent turned", [](Family& f) { f.grandparent->transform.SetLocalRotation(Quat::Euler(0, 135, 0)); }},
    {"grandparent scaled",
     [](Family& f) {
       f.grandparent->transform.SetLocalScale({3, 3, 3});
     }},
    {"parent placed by world position",
     [](Family& f) {
       f.parent->transform.SetPosition({7, 0, 7});
     }},
    {"parent turned by world rotation", [](Family& f) { f.parent->transform.SetRotation(Quat::Euler(0, 90, 0)); }},
    {"parent looks at a point",
     [](Family& f) {
       f.parent->transform.LookAt({0, 0, 10});
     }},
    {"grandparent moved twice, read between",
     [](Family& f) {
       f.grandparent->transform.SetLocalPosition({1, 0, 0});
       (void)f.parent->transform.position();  // the child stays stale: it was not read
       // The parent was refreshed in between but the child was not, so this second move must get
       // past an already stale child and still reach all of them.
       f.grandparent->transform.SetLocalPosition({-3, 0, 2});
     }},
    {"child read alone, then grandparent moved",
     [](Family& f) {
       f.grandparent->transform.SetLocalPosition({1, 0, 0});
       (void)f.child->transform.position();
       // The read refreshed the child and what it needs above it, so this turn has to make the
       // whole chain stale once more.
       f.grandparent->transform.SetLocalRotation(Quat::Euler(0, -45, 0));
     }},
    {"parent moved under another root, world kept", [](Family& f) { f.parent->SetParent(f.other, true); }},
    {"parent moved under another root, local kept", [](Family& f) { f.parent->SetParent(f.other, false); }},
    {"root moved under the child, local kept", [](Family& f) { f.other->SetParent(f.child, false); }},
    {"parent moved to the scene root", [](Family& f) { f.parent->SetParent(nullptr, false); }},
    {"child moved up to the grandparent, then the old parent moved",
     [](Family& f) {
       // After this the old parent must no longer matter to the child, and the move on the next
       // line would show a link left behind.
       f.child->SetParent(f.grandparent, false);
       f.parent->transform.SetLocalPosition({9, 9, 9});
     }},
    {"read object instantiated under the parent",
     [](Family& f) {
       f.world.Instantiate(
           [](SceneObject& root) {
             root.transform.SetLocalPosition({1, 0, 0});
             (void)root.transform.position();  // cached while it still had no parent
           },
           f.parent, "late");
       // Points child at the new object, so that the test's loop compares this one. Its position
       // was cached as a root and must not survive being put under the parent.
       f.child = f.parent->Find("late");
     }},
};

// GoogleTest takes only letters, digits and underscores in these names, so every other character
// becomes an underscore: "parent moved to the scene root" turns into
// parent_moved_to_the_scene_root. Case names must still differ after this.
INSTANTIATE_TEST_SUITE_P(Changes, TransformCacheTest, ::testing::ValuesIn(kChanges), [](const auto& info) {
  std::string name;
  for (const char* c = info.param.name; *c != '\0'; ++c)
    name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
  return name;
});

// A child of the family kept facing a point: after every change its rotation is, bit for
// bit, what turning it with SetRotation(LookRotation(point - position()) * turn) gives.
struct FacingCase {
  const char* name;
  // Gets the point as well, because a case may move the target instead of the object.
  std::function<void(Family&, FacingPoint&)> change;
};

class TransformFacingTest : public ::testing::TestWithParam<FacingCase> {};

// The expected local rotation: look from the object to the point, apply the extra turn, then take
// the parent's rotation off again. It needs an object with a parent; the root test spells out its
// own formula.
Quat FacedLocal(const Transform& t, const FacingPoint& f) {
  const Quat world = Quat::LookRotation(f.point - t.position()) * f.turn;
  return (t.parent()->rotation().Inverse() * world).Normalized();
}

// Stricter than ExpectSameRotation: a negated quaternion or a difference in the last bit fails
// here, so the operations must match in kind and order.
void ExpectBitwise(Quat a, Quat b, const std::string& what) {
  EXPECT_EQ(a.x, b.x) << what;
  EXPECT_EQ(a.y, b.y) << what;
  EXPECT_EQ(a.z, b.z) << what;
  EXPECT_EQ(a.w, b.w) << what;
}

TEST_P(TransformFacingTest, RotationIsDerivedFromWhereTheObjectStandsWhenRead) {
  Family f;
  FacingPoint point{{-6, 8, -6}, Quat::Euler(0, 180, 0)};
  Transform& t = f.child->transform;
  // The transform goes on using this very object: cases change the point in place and do not call
  // Face again.
  t.Face(&point);
  ExpectBitwise(t.localRotation(), FacedLocal(t, point), "before");
  // Both roots are recorded because the change may move the child from one to the other, and which
  // root to ask is only known afterwards.
  const std::uint64_t movesBefore[] = {f.grandparent->moveRevision(), f.other->moveRevision()};
  GetParam().change(f, point);
  const std::string what = GetParam().name;
  ExpectBitwise(t.localRotation(), FacedLocal(t, point), what);
  ExpectSameRotation(t.rotation(), ReferenceRotation(t), what + ": world rotation");
  ExpectNear(t.InverseTransformPoint(t.TransformPoint({1, 1, 1})), {1, 1, 1}, what + " round trip");
  // A host that keeps placements sees that something under the child's root moved.
  const SceneObject* root = f.child;
  while (root->parent() != nullptr) root = root->parent();
  // Picks the earlier value of the root the child now stands under. For "moved under another root"
  // that is other, index 1; otherwise it is the grandparent, index 0.
  const std::uint64_t moves = movesBefore[root == f.grandparent ? 0 : 1];
  // For the case without a change nothing is demanded of the revision, in either direction.
  if (what != "nothing changed") {
    EXPECT_NE(root->moveRevision(), moves) << what;
  }
}

// Turning the object by hand is expected to have no lasting effect: while it faces a point, the
// derived rotation wins over the one that was set.
const FacingCase kFacingChanges[] = {
    {"nothing changed", [](Family&, FacingPoint&) {}},
    {"the point moved",
     [](Family& f, FacingPoint& p) {
       p.point = {3, 5, 9};
       // A plain write to the point cannot be noticed by the transform, so whoever moves the point
       // has to announce it.
       f.child->transform.FacingPointMoved();
     }},
    {"the grandparent walked",
     [](Family& f, FacingPoint&) {
       f.grandparent->transform.SetLocalPosition({4, 0, 1});
     }},
    {"the grandparent turned",
     [](Family& f, FacingPoint&) { f.grandparent->transform.SetLocalRotation(Quat::Euler(0, 75, 0)); }},
    {"the object itself moved",
     [](Family& f, FacingPoint&) {
       f.child->transform.SetLocalPosition({0, 3, 0});
     }},
    {"the object was turned by hand",
     [](Family& f, FacingPoint&) { f.child->transform.SetLocalRotation(Quat::Euler(40, 0, 0)); }},
    {"walked twice, read between",
     [](Family& f, FacingPoint&) {
       f.grandparent->transform.SetLocalPosition({1, 0, 0});
       (void)f.child->transform.rotation();
       // The read in between settled the rotation for the first place; this second walk must make
       // it be worked out again.
       f.grandparent->transform.SetLocalPosition({-2, 0, 3});
     }},
    {"moved under another root", [](Family& f, FacingPoint&) { f.child->SetParent(f.other, false); }},
};

INSTANTIATE_TEST_SUITE_P(Changes, TransformFacingTest, ::testing::ValuesIn(kFacingChanges), [](const auto& info) {
  std::string name;
  for (const char* c = info.param.name; *c != '\0'; ++c)
    name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
  return name;
});

// Two situations in which the rotation is kept instead of derived: when the object is exactly
// where it should look, and after facing has been ended with a null pointer.
TEST(TransformFacingTest, StoppingKeepsTheLastRotationAndStandingOnThePointKeepsIt) {
  Family f;
  FacingPoint point{{-6, 8, -6}, {}};
  Transform& t = f.child->transform;
  t.Face(&point);
  const Quat faced = t.localRotation();
  // On the point there is no direction to look in: the rotation stays.
  point.point = t.position();
  t.FacingPointMoved();
  ExpectBitwise(t.localRotation(), faced, "standing on the point");
  point.point = {5, 5, 5};
  t.FacingPointMoved();
  // Read after the point has moved away again, so it is a newly derived rotation that has to be
  // kept when facing stops.
  const Quat last = t.localRotation();
  t.Face(nullptr);
  EXPECT_FALSE(t.facing());
  // Moves the object relative to the point. If it were still facing, its local rotation would now
  // come out different.
  f.grandparent->transform.SetLocalPosition({-8, 0, 0});
  ExpectBitwise(t.localRotation(), last, "after stopping");
}

TEST(TransformFacingTest, ARootReadsItsOwnValues) {
  World world;
  SceneObject& root = world.Instantiate([](SceneObject&) {}, nullptr, "root");
  root.transform.SetLocalPosition({1.5f, 2, -3});
  root.transform.SetLocalRotation(Quat::Euler(10, 20, 30));
  // Exact equality is fair here: without a parent there is nothing to combine, so the world values
  // are the local ones unchanged.
  EXPECT_EQ(root.transform.position(), root.transform.localPosition());
  ExpectBitwise(root.transform.rotation(), root.transform.localRotation(), "root");
  FacingPoint point{{9, 0, 9}, {}};
  root.transform.Face(&point);
  // There is no parent rotation to take off, so world and local rotation are the same, and the
  // formula ends without the inverse and the normalizing that FacedLocal has.
  ExpectBitwise(root.transform.rotation(),
                Quat::LookRotation(point.point - root.transform.localPosition()) * point.turn, "facing root");
}

}  // namespace
}  // namespace engine
