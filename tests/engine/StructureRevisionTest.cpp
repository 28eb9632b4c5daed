// What hosts that keep what they found in the scene rely on: the revisions that say a
// subtree changed, the transform revisions that say a placement changed, and the world's
// index of live components of one kind.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/World.h"

namespace engine {
namespace {

// Three kinds for the index test: Marker is the one asked for, SpecialMarker must be found through
// its base class, and Other must be left out.
class Marker : public Component {};
class SpecialMarker : public Marker {};
class Other : public Component {};

// Members are public because the cases below are plain functions that reach them through a
// reference to the fixture, from outside the class.
class StructureRevisionTest : public ::testing::Test {
 public:
  void SetUp() override {
    world.RegisterScene(0, "Empty", [](Scene&) {});
    // A second, empty scene, so that a test can unload the first one by loading this.
    world.RegisterScene(1, "Other", [](Scene&) {});
    world.LoadSceneNow(0);
    root = &world.activeScene()->CreateObject("root");
    child = &root->CreateChild("child");
    leaf = &child->CreateChild("leaf");
    marker = &leaf->AddComponent<Marker>();
    // A root of its own, beside the tree under test, to show that changes stay within the tree
    // they happen in.
    bystander = &world.activeScene()->CreateObject("bystander");
    // Lets the new objects go through a frame first, so that a revision read by a test is not
    // moved by their start.
    world.Tick(0.01f);
  }

  World world;
  SceneObject* root = nullptr;
  SceneObject* child = nullptr;
  SceneObject* leaf = nullptr;
  Marker* marker = nullptr;
  SceneObject* bystander = nullptr;
};

// The function is a bare pointer, so the lambdas given for it cannot capture; all they need comes
// through the fixture.
struct Change {
  const char* name;
  void (*apply)(StructureRevisionTest& t);
  bool changes;  // whether the tree under root (and the world) takes a new revision
};

// Adds the parameter to the shared fixture through WithParamInterface, so that the plain tests can
// go on using that fixture without one.
class StructureRevisionChangeTest : public StructureRevisionTest, public ::testing::WithParamInterface<Change> {};

TEST_P(StructureRevisionChangeTest, RootAndWorldFollowChangesBelowAndNothingElse) {
  // The three revisions are read before the change and only compared for being equal or not. How
  // far a revision moves is left open.
  const std::uint64_t rootBefore = root->treeRevision();
  const std::uint64_t worldBefore = world.structureRevision();
  const std::uint64_t bystanderBefore = bystander->treeRevision();
  GetParam().apply(*this);
  world.Tick(0.01f);  // deferred destruction happens at the end of the frame
  // Comparing two bools checks both directions: a change that goes unnoticed fails, and so does a
  // new revision where nothing changed.
  EXPECT_EQ(root->treeRevision() != rootBefore, GetParam().changes);
  EXPECT_EQ(world.structureRevision() != worldBefore, GetParam().changes);
  EXPECT_EQ(bystander->treeRevision(), bystanderBefore) << "another root's subtree did not change";
}

// The two AgainNothing cases set a flag to the value it already has, which must not cost hosts a
// new search. MoveIsNoStructure keeps placement apart from structure: a move shows in the
// transform's revision instead.
INSTANTIATE_TEST_SUITE_P(
    Cases, StructureRevisionChangeTest,
    ::testing::Values(Change{"AddComponent", [](StructureRevisionTest& t) { t.leaf->AddComponent<Other>(); }, true},
                      Change{"CreateChild", [](StructureRevisionTest& t) { t.leaf->CreateChild("new"); }, true},
                      Change{"Deactivate", [](StructureRevisionTest& t) { t.leaf->SetActive(false); }, true},
                      Change{"ActivateAgainNothing", [](StructureRevisionTest& t) { t.leaf->SetActive(true); }, false},
                      Change{"Disable", [](StructureRevisionTest& t) { t.marker->SetEnabled(false); }, true},
                      Change{"EnableAgainNothing", [](StructureRevisionTest& t) { t.marker->SetEnabled(true); }, false},
                      Change{"DestroyObject", [](StructureRevisionTest& t) { t.world.Destroy(*t.leaf); }, true},
                      Change{"DestroyComponent", [](StructureRevisionTest& t) { t.world.Destroy(*t.marker); }, true},
                      Change{"Reparent", [](StructureRevisionTest& t) { t.leaf->SetParent(t.root); }, true},
                      Change{"InstantiateUnder",
                             [](StructureRevisionTest& t) {
                               // The parent passed to Instantiate puts the new object inside
                               // root's tree, so root must notice it as it does CreateChild.
                               t.world.Instantiate([](SceneObject& o) { o.AddComponent<Marker>(); }, t.child);
                             },
                             true},
                      Change{"MoveIsNoStructure",
                             [](StructureRevisionTest& t) {
                               t.leaf->transform.SetLocalPosition({1, 2, 3});
                             },
                             false}),
    [](const ::testing::TestParamInfo<Change>& info) { return std::string(info.param.name); });

// The reading is renewed after each step, since otherwise the first change would make every later
// comparison pass.
TEST_F(StructureRevisionTest, NewAndRemovedRootsChangeTheWorldRevision) {
  std::uint64_t before = world.structureRevision();
  SceneObject& added = world.activeScene()->CreateObject("added");
  EXPECT_NE(world.structureRevision(), before);
  before = world.structureRevision();
  world.Instantiate([](SceneObject&) {});
  EXPECT_NE(world.structureRevision(), before);
  before = world.structureRevision();
  world.Destroy(added);
  // Destroy only takes effect at the end of a frame, so the revision is compared after a tick.
  // Creating, instantiating and LoadSceneNow are compared straight away.
  world.Tick(0.01f);
  EXPECT_NE(world.structureRevision(), before);
  before = world.structureRevision();
  world.LoadSceneNow(1);
  EXPECT_NE(world.structureRevision(), before);
}

TEST_F(StructureRevisionTest, MovingAnObjectOutOfASubtreeChangesBothSides) {
  const std::uint64_t rootBefore = root->treeRevision();
  const std::uint64_t bystanderBefore = bystander->treeRevision();
  // The leaf leaves root's tree and enters bystander's. A host watching only one of them must
  // still learn of it, and without waiting for a tick.
  leaf->SetParent(bystander);
  EXPECT_NE(root->treeRevision(), rootBefore);
  EXPECT_NE(bystander->treeRevision(), bystanderBefore);
}

// Like Change, but applied to one Transform and judged by that transform's own revision.
struct Move {
  const char* name;
  void (*apply)(Transform& t);
  bool changes;
};

class TransformRevisionTest : public StructureRevisionTest, public ::testing::WithParamInterface<Move> {};

// The three setters give the leaf known values, and the Same cases repeat exactly these. The
// revision is read after them, so only the case's own call can move it.
TEST_P(TransformRevisionTest, ChangesOnlyWhenALocalValueReallyChanges) {
  Transform& t = leaf->transform;
  t.SetLocalPosition({1, 0, 0});
  t.SetLocalRotation(Quat::Euler(0, 30, 0));
  t.SetLocalScale({2, 2, 2});
  const std::uint32_t before = t.revision();
  GetParam().apply(t);
  EXPECT_EQ(t.revision() != before, GetParam().changes);
}

// Position differs from the starting value in z alone and Scale in x alone, so a change of one
// component has to be enough. NewParent counts as a change although false keeps the local values,
// because the object now stands under something else.
INSTANTIATE_TEST_SUITE_P(
    Cases, TransformRevisionTest,
    ::testing::Values(Move{"Position",
                           [](Transform& t) {
                             t.SetLocalPosition({1, 0, 1});
                           },
                           true},
                      Move{"SamePosition",
                           [](Transform& t) {
                             t.SetLocalPosition({1, 0, 0});
                           },
                           false},
                      Move{"Rotation",
                           [](Transform& t) {
                             t.SetLocalEulerAngles({0, 60, 0});
                           },
                           true},
                      Move{"SameRotation", [](Transform& t) { t.SetLocalRotation(Quat::Euler(0, 30, 0)); }, false},
                      Move{"Scale",
                           [](Transform& t) {
                             t.SetLocalScale({1, 2, 2});
                           },
                           true},
                      Move{"SameScale",
                           [](Transform& t) {
                             t.SetLocalScale({2, 2, 2});
                           },
                           false},
                      Move{"WorldPosition",
                           [](Transform& t) {
                             t.SetPosition({5, 5, 5});
                           },
                           true},
                      Move{"NewParent", [](Transform& t) { t.gameObject().SetParent(nullptr, false); }, true}),
    [](const ::testing::TestParamInfo<Move>& info) { return std::string(info.param.name); });

TEST_F(StructureRevisionTest, AParentsMoveLeavesTheChildsRevisionAlone) {
  // Hosts compare revisions along the parent chain; a child's own stays as it was.
  const std::uint32_t before = leaf->transform.revision();
  // The leaf's world position does move here, two levels down, yet its own revision speaks only
  // for its own values and parent.
  root->transform.SetLocalPosition({3, 0, 0});
  EXPECT_EQ(leaf->transform.revision(), before);
}

// Compares addresses, so it tells whether this very component is listed, not merely one of its
// type.
bool Lists(const ComponentIndex& index, const Component* c) {
  return std::find(index.items().begin(), index.items().end(), c) != index.items().end();
}

TEST_F(StructureRevisionTest, IndexGathersWhatIsThereAndFollowsWhatComesAndGoes) {
  // Done before the first Index call, so the marker is already inactive when the index gathers
  // what exists.
  leaf->SetActive(false);  // inactive objects count too
  SpecialMarker& derived = bystander->AddComponent<SpecialMarker>();
  // Both markers exist before this, which tests the gathering. The reference is then kept to the
  // end, so the later checks test that the same index follows along by itself.
  const ComponentIndex& index = world.Index<Marker>();
  EXPECT_EQ(&index, &world.Index<Marker>()) << "one index per type";
  EXPECT_EQ(index.items().size(), 2u);
  EXPECT_TRUE(Lists(index, marker));
  EXPECT_TRUE(Lists(index, &derived)) << "a derived class is of the kind";

  std::uint64_t revision = index.revision();
  bystander->AddComponent<Other>();
  EXPECT_EQ(index.revision(), revision) << "another kind changes nothing";
  // The Marker sits on a child of the new object, so the count only goes from 2 to 3 if the whole
  // instantiated tree is taken in.
  SceneObject& made = world.Instantiate([](SceneObject& o) { o.CreateChild("inner").AddComponent<Marker>(); });
  EXPECT_EQ(index.items().size(), 3u);
  EXPECT_NE(index.revision(), revision);

  revision = index.revision();
  // One marker goes directly and one along with the object above it. Both leave at the end of the
  // tick, taking the count from 3 to 1.
  world.Destroy(*marker);
  world.Destroy(made);
  world.Tick(0.01f);
  EXPECT_NE(index.revision(), revision);
  // Must be an ASSERT: the next line reads the first item, which an empty list does not have.
  ASSERT_EQ(index.items().size(), 1u);
  EXPECT_EQ(index.items()[0], &derived);

  world.LoadSceneNow(1);
  EXPECT_TRUE(index.items().empty()) << "an unloaded scene takes its components along";
}

TEST(WorldIdTest, EveryWorldHasItsOwn) {
  // Starting from 0 also demands that the first world's id is not 0.
  std::uint64_t previous = 0;
  for (int i = 0; i < 3; ++i) {
    // Each world is gone before the next is made, so an address could repeat. The id is what tells
    // a new world from the old one.
    const World world;  // likely made where the last one was
    EXPECT_NE(world.id(), previous);
    previous = world.id();
  }
}

}  // namespace
}  // namespace engine
