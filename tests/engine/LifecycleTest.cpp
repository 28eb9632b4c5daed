/*
 * Drives a World frame by frame and compares the exact sequence of lifecycle hooks with what is
 * expected. Spy components append each hook to a journal held by the fixture, and most tests clear
 * it between steps so that a comparison covers one phase alone. Objects are built in the callback
 * given to Instantiate and then moved on with Tick. The later tests leave the journal aside and
 * check look-ups, transforms and messages.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/World.h"

namespace engine {
namespace {

// Writes every hook it receives into a shared journal.
class Spy : public Component {
 public:
  // Keeps only a pointer, so the journal must outlive the component.
  Spy(std::vector<std::string>& journal, std::string label) : journal_(&journal), label_(std::move(label)) {}

 protected:
  void Awake() override { Note("Awake"); }
  void OnEnable() override { Note("OnEnable"); }
  void Start() override { Note("Start"); }
  void Update() override { Note("Update"); }
  void OnDisable() override { Note("OnDisable"); }
  void OnDestroy() override { Note("OnDestroy"); }

 private:
  // Joins label and hook, so "a" and "Awake" give "a.Awake".
  void Note(const char* hook) { journal_->push_back(label_ + "." + hook); }
  std::vector<std::string>* journal_;
  std::string label_;
};

class LifecycleTest : public ::testing::Test {
 protected:
  std::vector<std::string> journal;  // outlives the world, which writes into it at teardown
  // Members are destroyed in reverse order of declaration, so the world goes first. Swapping these
  // two would let teardown hooks write into a dead vector.
  World world;
};

TEST_F(LifecycleTest, InstantiateRunsAwakeAndEnableAtOnceThenStartBeforeFirstUpdate) {
  SceneObject& obj = world.Instantiate([&](SceneObject& root) {
    root.AddComponent<Spy>(journal, "a");
    root.AddComponent<Spy>(journal, "b");
  });
  // Each component finishes its own Awake and OnEnable before the next one wakes.
  EXPECT_EQ(journal, (std::vector<std::string>{"a.Awake", "a.OnEnable", "b.Awake", "b.OnEnable"}));
  journal.clear();
  world.Tick(0.1f);
  // Every pending Start runs before the first Update of the frame, so the hooks are not paired per
  // component here.
  EXPECT_EQ(journal, (std::vector<std::string>{"a.Start", "b.Start", "a.Update", "b.Update"}));
  journal.clear();
  world.Destroy(obj);
  EXPECT_TRUE(journal.empty()) << "destroying is deferred to the end of the frame";
  world.Tick(0.1f);
  // Both still update in the frame that removes them. Teardown then goes in two passes, OnDisable
  // for all and OnDestroy after, so no component is destroyed while a sibling is still enabled.
  EXPECT_EQ(journal, (std::vector<std::string>{"a.Update", "b.Update", "a.OnDisable", "b.OnDisable", "a.OnDestroy",
                                               "b.OnDestroy"}));
}

TEST_F(LifecycleTest, InactiveObjectAwakesOnFirstActivation) {
  SceneObject& obj = world.Instantiate([&](SceneObject& root) {
    root.CreateChild("child").AddComponent<Spy>(journal, "c");
    // Switching off after AddComponent is still in time, because nothing wakes until the callback
    // has returned.
    root.child(0).SetActive(false);
  });
  world.Tick(0.1f);
  EXPECT_TRUE(journal.empty());
  obj.child(0).SetActive(true);
  EXPECT_EQ(journal, (std::vector<std::string>{"c.Awake", "c.OnEnable"}));
  journal.clear();
  obj.SetActive(false);
  // The child's own switch stays on; losing its parent is enough to disable it. No frame has
  // passed since it woke, so its Start is still owed.
  EXPECT_EQ(journal, (std::vector<std::string>{"c.OnDisable"}));
  journal.clear();
  obj.SetActive(true);
  world.Tick(0.1f);
  // Awake is not repeated on the second activation, while the owed Start runs now.
  EXPECT_EQ(journal, (std::vector<std::string>{"c.OnEnable", "c.Start", "c.Update"}));
}

TEST_F(LifecycleTest, ComponentDisabledBeforeItsFirstFrameStartsWhenEnabledAgain) {
  SceneObject& obj = world.Instantiate([&](SceneObject& root) { root.AddComponent<Spy>(journal, "a"); });
  auto* spy = obj.GetComponent<Spy>();
  // Awake and OnEnable have already run inside Instantiate, but Start waits for a frame that finds
  // the component enabled.
  spy->SetEnabled(false);
  world.Tick(0.1f);
  journal.clear();
  spy->SetEnabled(true);
  world.Tick(0.1f);
  EXPECT_EQ(journal, (std::vector<std::string>{"a.OnEnable", "a.Start", "a.Update"}));
}

TEST_F(LifecycleTest, ComponentAddedToLiveObjectAwakesAtOnce) {
  SceneObject& obj = world.Instantiate([](SceneObject&) {});
  // No build callback is running any more, so the component wakes inside this call, without a
  // Tick.
  obj.AddComponent<Spy>(journal, "late");
  EXPECT_EQ(journal, (std::vector<std::string>{"late.Awake", "late.OnEnable"}));
}

TEST_F(LifecycleTest, RefReadsEmptyAfterTeardownOnly) {
  SceneObject& obj = world.Instantiate([&](SceneObject& root) {
    root.AddComponent<Spy>(journal, "a");
    root.CreateChild("kid");
  });
  Ref<SceneObject> objRef(obj);
  Ref<Spy> spyRef(obj.GetComponent<Spy>());
  // A Ref converted to the base type follows the same component and must empty along with the
  // original.
  Ref<Component> asBase = spyRef;
  Ref<SceneObject> kidRef(obj.child(0));
  world.Destroy(obj);
  EXPECT_TRUE(objRef) << "still there until the end of the frame";
  world.Tick(0.1f);
  EXPECT_FALSE(objRef);
  EXPECT_FALSE(spyRef);
  EXPECT_FALSE(asBase);
  EXPECT_FALSE(kidRef) << "children are torn down with their parent";
  EXPECT_EQ(spyRef.Get(), nullptr);
}

TEST_F(LifecycleTest, DestroyingParentAndChildInOneFrameIsSafe) {
  SceneObject& obj =
      world.Instantiate([&](SceneObject& root) { root.CreateChild("kid").AddComponent<Spy>(journal, "k"); });
  // The child is marked twice, by itself and through its parent, yet OnDestroy must run once.
  world.Destroy(obj.child(0));
  world.Destroy(obj);
  world.Tick(0.1f);
  EXPECT_EQ(std::count(journal.begin(), journal.end(), "k.OnDestroy"), 1);
  EXPECT_EQ(world.ComponentCount(), 0u);
}

TEST_F(LifecycleTest, DestroyingOneComponentKeepsTheObject) {
  SceneObject& obj = world.Instantiate([&](SceneObject& root) {
    root.AddComponent<Spy>(journal, "a");
    root.AddComponent<Spy>(journal, "b");
  });
  world.Tick(0.1f);
  journal.clear();
  // Two components match; the expected journal shows that the look-up gives the first added, "a".
  world.Destroy(*obj.GetComponent<Spy>());
  world.Tick(0.1f);
  // A second frame proves that "b" keeps updating after its sibling has gone.
  world.Tick(0.1f);
  EXPECT_EQ(journal, (std::vector<std::string>{"a.Update", "b.Update", "a.OnDisable", "a.OnDestroy", "b.Update"}));
}

TEST_F(LifecycleTest, UpdateRunsInCreationOrderAcrossObjects) {
  world.Instantiate([&](SceneObject& root) { root.AddComponent<Spy>(journal, "first"); });
  world.Instantiate([&](SceneObject& root) { root.AddComponent<Spy>(journal, "second"); });
  world.Tick(0.1f);
  // Drops the wake and Start entries, leaving one frame of plain updates.
  journal.clear();
  world.Tick(0.1f);
  EXPECT_EQ(journal, (std::vector<std::string>{"first.Update", "second.Update"}));
}

TEST_F(LifecycleTest, OnlyComponentsWithPerFrameWorkStayInTheFrameLoop) {
  // Overrides no hook, so it has no work in a frame.
  struct Quiet : Component {};
  SceneObject& obj = world.Instantiate([&](SceneObject& root) {
    root.AddComponent<Quiet>();
    root.AddComponent<Spy>(journal, "a");
  });
  world.Tick(0.1f);
  EXPECT_EQ(world.UpdatingComponentCount(), 1u);
  // Switching off and on again, and a component added later, keep updating in creation order.
  obj.SetActive(false);
  // Runs a frame while "a" is off, so that it has to rejoin the loop afterwards.
  world.Tick(0.1f);
  obj.SetActive(true);
  obj.AddComponent<Spy>(journal, "b");
  journal.clear();
  world.Tick(0.1f);
  world.Tick(0.1f);
  // "b" owes a Start, which comes before all updates; "a" had its own earlier and gets no second
  // one. "a" still updates ahead of "b" in both frames.
  EXPECT_EQ(journal, (std::vector<std::string>{"b.Start", "a.Update", "b.Update", "a.Update", "b.Update"}));
}

TEST_F(LifecycleTest, FindByPathIncludesInactiveChildren) {
  SceneObject& obj = world.Instantiate(
      [](SceneObject& root) {
        SceneObject& bg = root.CreateChild("bg");
        bg.CreateChild("playVideo").SetActive(false);
      },
      nullptr, "panel");
  ASSERT_NE(obj.Find("bg/playVideo"), nullptr);
  // Find takes a path relative to the object it is called on, while Path and FindPath begin with
  // the root's own name, "panel".
  EXPECT_EQ(obj.Find("bg/playVideo")->Path(), "panel/bg/playVideo");
  EXPECT_EQ(obj.Find("bg/missing"), nullptr);
  EXPECT_EQ(world.FindPath("panel/bg/playVideo"), obj.Find("bg/playVideo"));
  EXPECT_EQ(world.FindObject("playVideo"), nullptr) << "a plain find sees active objects only";
  EXPECT_NE(world.FindObject("playVideo", true), nullptr);
}

TEST_F(LifecycleTest, WorldPositionAndRotationFollowParents) {
  SceneObject& parent = world.Instantiate([](SceneObject& root) { root.CreateChild("kid"); });
  parent.transform.SetLocalPosition({1, 0, 0});
  parent.transform.SetLocalRotation(Quat::Euler(0, -90, 0));
  SceneObject& kid = parent.child(0);
  kid.transform.SetLocalPosition({1, 0, 0});
  // The local offset (1, 0, 0) turns into (0, 0, 1); adding the parent's (1, 0, 0) gives (1, 0,
  // 1).
  const Vec3 p = kid.transform.position();
  // -90 degrees about y turns local +x into world +z.
  EXPECT_NEAR(p.x, 1.0f, 1e-5f);
  EXPECT_NEAR(p.z, 1.0f, 1e-5f);
  // Sets a world position under a turned parent, so the local one must be solved backwards: the
  // world offset (2, 0, 4) becomes local (4, 0, -2).
  kid.transform.SetPosition({3, 0, 4});
  EXPECT_NEAR(kid.transform.position().x, 3.0f, 1e-5f);
  EXPECT_NEAR(kid.transform.position().z, 4.0f, 1e-5f);
  // The angle reads back as -90 and not as 270. The tolerance is wider than for positions, as the
  // value is in degrees.
  EXPECT_NEAR(parent.transform.localEulerAngles().y, -90.0f, 1e-3f);
}

TEST_F(LifecycleTest, MessagesReachRegisteredHandlers) {
  std::string received;
  world.Instantiate(
      [&](SceneObject& root) {
        auto& c = root.AddComponent<Spy>(journal, "a");
        // The argument arrives as a view that owns no text, so the handler copies it into a
        // string.
        c.OnMessage("SDKCallBack", [&](std::string_view arg) { received = std::string(arg); });
      },
      nullptr, "VexaSDK");
  // A message is addressed by object name and message name, and the result tells whether it was
  // delivered.
  EXPECT_TRUE(world.SendMessage("VexaSDK", "SDKCallBack", "video"));
  EXPECT_EQ(received, "video");
  EXPECT_FALSE(world.SendMessage("Nobody", "SDKCallBack"));
}

}  // namespace
}  // namespace engine
