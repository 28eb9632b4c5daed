/*
 * Checks how scenes load, swap and end in a World: a requested load waits for the next Tick, while
 * LoadSceneNow acts at once. Each test starts from the fixture's two registered scenes, loads one,
 * keeps Refs to what it built, asks for another scene and ticks, then looks at which Refs still
 * hold. Listener's counters are static and outlive each World, so SetUp must zero them before a
 * scene is built.
 */
#include <gtest/gtest.h>

#include "engine/Event.h"
#include "engine/World.h"

namespace engine {
namespace {

// A run-long event, like the game's static ones, that scene objects subscribe to.
Event<>& RunLongEvent() {
  // The event lives on from test to test, so a subscription that outlasted its component would
  // still be counted by a later Raise.
  static Event<> event;
  return event;
}

class Listener : public Component {
 public:
  static inline int heard = 0;
  static inline int created = 0;

 protected:
  void Awake() override {
    ++created;
    // The result must be kept in the member: the subscription is meant to end with the component,
    // which is what the reload test measures.
    subscription_ = RunLongEvent().Subscribe([] { ++heard; });
  }

 private:
  Subscription subscription_;
};

class SceneTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Listener::heard = 0;
    Listener::created = 0;
    world.RegisterScene(0, "Menu", [](Scene& s) { s.CreateObject("menu"); });
    world.RegisterScene(1, "Game", [](Scene& s) { s.CreateObject("root").AddComponent<Listener>(); });
  }
  World world;
};

TEST_F(SceneTest, ReloadingGivesFreshComponentsAndTheOldOnesHearNothing) {
  world.LoadSceneNow(1);
  Ref<Listener> first(world.FindObjectOfType<Listener>());
  ASSERT_TRUE(first);
  world.LoadScene("Game");
  EXPECT_TRUE(first) << "loading waits for the end of the frame";
  world.Tick(0.1f);
  Ref<Listener> second(world.FindObjectOfType<Listener>());
  EXPECT_FALSE(first);
  ASSERT_TRUE(second);
  EXPECT_EQ(Listener::created, 2);
  RunLongEvent().Raise();
  // Two Listeners were created by now, but only the second may still be subscribed. A leftover
  // subscription of the first would make this 2.
  EXPECT_EQ(Listener::heard, 1);
}

// A scene service that notes whether the scene's components were gone when it ended.
class SceneLedger {
 public:
  explicit SceneLedger(World& world) : world_(&world) { ++made; }
  // Asks in two ways, by searching the world and through the watched Ref, and both must find the
  // Listener gone.
  ~SceneLedger() { endedAfterTeardown = world_->FindObjectOfType<Listener>(true) == nullptr && !listener_; }
  void Watch(Listener& l) { listener_ = Ref<Listener>(l); }
  static inline int made = 0;
  static inline bool endedAfterTeardown = false;

 private:
  World* world_;
  Ref<Listener> listener_;
};

TEST_F(SceneTest, ASceneServiceEndsRightAfterItsSceneIsTornDown) {
  SceneLedger::made = 0;
  SceneLedger::endedAfterTeardown = false;
  world.LoadSceneNow(1);
  SceneLedger& ledger = world.SceneService<SceneLedger>();
  ledger.Watch(*world.FindObjectOfType<Listener>());
  EXPECT_EQ(&world.SceneService<SceneLedger>(), &ledger) << "one per scene";
  world.LoadScene("Menu");
  world.Tick(0.1f);
  EXPECT_TRUE(SceneLedger::endedAfterTeardown);
  // FindSceneService only looks, while SceneService makes what is absent; so made is still 1 here
  // and becomes 2 with the next call.
  EXPECT_EQ(world.FindSceneService<SceneLedger>(), nullptr);
  (void)world.SceneService<SceneLedger>();
  EXPECT_EQ(SceneLedger::made, 2) << "the next scene gets a new one";
}

TEST_F(SceneTest, PersistentObjectsSurviveLoads) {
  world.LoadSceneNow(0);
  SceneObject& keep = world.activeScene()->CreateObject("VexaSDK");
  world.DontDestroyOnLoad(keep);
  Ref<SceneObject> kept(keep);
  Ref<SceneObject> menu(world.FindObject("menu"));
  world.LoadScene(1);
  world.Tick(0.1f);
  EXPECT_TRUE(kept);
  EXPECT_FALSE(menu);
  EXPECT_EQ(world.FindObject("VexaSDK"), kept.Get());
  EXPECT_EQ(world.activeScene()->name(), "Game");
}

TEST_F(SceneTest, UnknownSceneIsIgnored) {
  world.LoadSceneNow(0);
  world.LoadScene("Nowhere");
  // Only indices 0 and 1 are registered, so both the name and the index lookup miss, and scene 0
  // must stay active.
  world.LoadScene(7);
  world.Tick(0.1f);
  EXPECT_EQ(world.activeScene()->index(), 0);
}

TEST_F(SceneTest, SceneObjectsAwakeAfterTheWholeSceneIsBuilt) {
  struct Peek : Component {
    bool sawSibling = false;
    void Awake() override { sawSibling = world().FindObject("built-later") != nullptr; }
  };
  world.RegisterScene(2, "Peek", [](Scene& s) {
    s.CreateObject("first").AddComponent<Peek>();
    s.CreateObject("built-later");
  });
  world.LoadSceneNow(2);
  EXPECT_TRUE(world.FindObject("first")->GetComponent<Peek>()->sawSibling);
}

}  // namespace
}  // namespace engine
