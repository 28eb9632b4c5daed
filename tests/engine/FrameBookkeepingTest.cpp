// The world's bookkeeping that keeps a frame cheap with many components: the update list
// visits only the components that are ready (across its 64-entry words), stopping routines
// and delayed calls skips components that have none, and kept look-ups give again what they
// found only while it still matches.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/World.h"

namespace engine {
namespace {

constexpr float kStep = 1.0f / 60.0f;

// Records its updates in a shared log; may switch another component on or off when it runs.
class Logger : public Component {
 public:
  std::vector<int>* log = nullptr;
  int number = 0;
  Component* toggles = nullptr;
  bool toggleTo = false;

 protected:
  void Update() override {
    log->push_back(number);
    if (toggles != nullptr) toggles->SetEnabled(toggleTo);
  }
};

struct ToggleCase {
  const char* name;
  int count;      // components in the list
  int toggler;    // which one toggles another during its update
  int target;     // which one it toggles
  bool enableIt;  // on (the target starts switched off) or off
  bool targetRunsThisFrame;
};

class UpdateListToggle : public ::testing::TestWithParam<ToggleCase> {};

TEST_P(UpdateListToggle, AnUpdateSeesTheSwitchesOfEarlierUpdatesInTheSameFrame) {
  const ToggleCase& c = GetParam();
  World world;
  std::vector<int> log;
  std::vector<Logger*> loggers;
  SceneObject& root = world.Instantiate([&](SceneObject& r) {
    for (int i = 0; i < c.count; ++i) {
      auto& l = r.CreateChild("l" + std::to_string(i)).AddComponent<Logger>();
      l.log = &log;
      l.number = i;
      loggers.push_back(&l);
    }
  });
  ASSERT_EQ(root.childCount(), static_cast<std::size_t>(c.count));
  world.Tick(kStep);  // every one starts and updates once
  if (c.enableIt) loggers[c.target]->SetEnabled(false);
  loggers[c.toggler]->toggles = loggers[c.target];
  loggers[c.toggler]->toggleTo = c.enableIt;
  log.clear();
  world.Tick(kStep);
  const bool ran = std::find(log.begin(), log.end(), c.target) != log.end();
  EXPECT_EQ(ran, c.targetRunsThisFrame);
  EXPECT_TRUE(std::is_sorted(log.begin(), log.end())) << "updates run in creation order";
  const auto expected = static_cast<std::size_t>(c.count - (c.targetRunsThisFrame ? 0 : 1));
  EXPECT_EQ(log.size(), expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, UpdateListToggle,
                         ::testing::Values(ToggleCase{"LaterInTheSameWordSwitchedOn", 40, 3, 9, true, true},
                                           ToggleCase{"LaterInTheSameWordSwitchedOff", 40, 3, 9, false, false},
                                           ToggleCase{"LaterInTheNextWordSwitchedOn", 150, 10, 100, true, true},
                                           ToggleCase{"LaterInTheNextWordSwitchedOff", 150, 10, 100, false, false},
                                           ToggleCase{"LastBitOfAWordSwitchedOn", 130, 62, 63, true, true},
                                           ToggleCase{"FirstBitOfTheNextWordSwitchedOff", 130, 63, 64, false, false},
                                           ToggleCase{"EarlierSwitchedOnWaitsForTheNextFrame", 150, 100, 10, true,
                                                      false},
                                           ToggleCase{"EarlierSwitchedOffHasAlreadyRun", 150, 100, 10, false, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// Runs routines and delayed calls as the cases need them.
class Waiter : public Component {
 public:
  int resumed = 0;
  int called = 0;
  Routine Wait(double seconds) {
    co_await Wait::Seconds(seconds);
    ++resumed;
  }
  Routine Quick() { co_return; }
};

TEST(RoutineBookkeeping, StoppingAllStillStopsWhatIsLeftAfterOthersEnded) {
  World world;
  auto& w = *world.Instantiate([](SceneObject& r) { r.AddComponent<Waiter>(); }).GetComponent<Waiter>();
  w.StartRoutine(w.Quick());  // ends at once
  const RoutineHandle stopped = w.StartRoutine(w.Wait(0.1));
  w.StopRoutine(stopped);
  w.StopRoutine(stopped);  // a second stop of the same routine changes nothing
  w.StartRoutine(w.Wait(0.5));
  w.StartRoutine(w.Wait(0.05));
  for (int i = 0; i < 6; ++i) world.Tick(kStep);  // the short one ends by itself
  EXPECT_EQ(w.resumed, 1);
  w.StopAllRoutines();
  for (int i = 0; i < 60; ++i) world.Tick(kStep);
  EXPECT_EQ(w.resumed, 1) << "the long wait was stopped";
  EXPECT_EQ(world.RoutineCount(), 0U);
  // And the component can start again after all that.
  w.StartRoutine(w.Wait(0.05));
  w.gameObject().SetActive(false);
  for (int i = 0; i < 10; ++i) world.Tick(kStep);
  EXPECT_EQ(w.resumed, 1) << "switching the object off stops it";
}

TEST(RoutineBookkeeping, DestroyingAComponentCancelsWhatIsLeftAfterOthersRanOrWereCancelled) {
  World world;
  int called = 0;
  SceneObject& o = world.Instantiate([](SceneObject& r) { r.AddComponent<Waiter>(); });
  auto& w = *o.GetComponent<Waiter>();
  w.Invoke([&called] { ++called; }, 0.02);
  const InvokeHandle cancelled = w.Invoke([&called] { called += 100; }, 0.02);
  w.CancelInvoke(cancelled);
  w.CancelInvoke(cancelled);  // a second cancel of the same call changes nothing
  w.Invoke([&called] { called += 10; }, 0.5);
  for (int i = 0; i < 5; ++i) world.Tick(kStep);
  EXPECT_EQ(called, 1);
  world.Destroy(w);
  for (int i = 0; i < 60; ++i) world.Tick(kStep);
  EXPECT_EQ(called, 1) << "the pending call went with its component";
}

struct KeptCase {
  const char* name;
  // What happens to the found object between the two look-ups.
  void (*change)(World&, SceneObject& found);
  bool includeInactive;
  // Name of the object the second look-up must give, or "" for none.
  const char* second;
};

void Nothing(World&, SceneObject&) {}
void Renamed(World&, SceneObject& found) { found.name = "renamed"; }
void Retagged(World&, SceneObject& found) { found.tag = "other"; }
void SwitchedOff(World&, SceneObject& found) { found.SetActive(false); }
void Destroyed(World& world, SceneObject& found) {
  world.Destroy(found);
  world.Tick(kStep);
}

class KeptLookup : public ::testing::TestWithParam<KeptCase> {};

// Two objects of the same name and tag: the first is found and kept; when it no longer
// matches, the search runs again and finds the second (or none).
TEST_P(KeptLookup, GivesTheKeptObjectOnlyWhileItStillMatches) {
  const KeptCase& c = GetParam();
  for (const bool byTag : {false, true}) {
    World world;
    world.Instantiate([](SceneObject& r) {
      r.name = "first";
      r.CreateChild("store").tag = "Store";
    });
    world.Instantiate([](SceneObject& r) {
      r.name = "second";
      r.CreateChild("store").tag = "Store";
    });
    const auto look = [&]() -> SceneObject* {
      if (byTag) return c.includeInactive ? nullptr : world.FindWithTagKept("Store");
      return world.FindObjectKept("store", c.includeInactive);
    };
    if (byTag && c.includeInactive) continue;  // tags are looked up among active objects only
    SceneObject* found = look();
    ASSERT_NE(found, nullptr);
    ASSERT_EQ(found->parent()->name, "first");
    EXPECT_EQ(look(), found) << "found again without a change";
    if (byTag && c.change == &Renamed) continue;    // a new name keeps the tag
    if (!byTag && c.change == &Retagged) continue;  // a new tag keeps the name
    c.change(world, *found);
    SceneObject* again = look();
    if (std::string(c.second).empty()) {
      EXPECT_EQ(again, nullptr);
    } else {
      ASSERT_NE(again, nullptr) << (byTag ? "by tag" : "by name");
      EXPECT_EQ(again->parent()->name, c.second) << (byTag ? "by tag" : "by name");
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, KeptLookup,
                         ::testing::Values(KeptCase{"Unchanged", &Nothing, false, "first"},
                                           KeptCase{"Renamed", &Renamed, false, "second"},
                                           KeptCase{"Retagged", &Retagged, false, "second"},
                                           KeptCase{"SwitchedOff", &SwitchedOff, false, "second"},
                                           KeptCase{"SwitchedOffButInactiveCount", &SwitchedOff, true, "first"},
                                           KeptCase{"Destroyed", &Destroyed, false, "second"},
                                           KeptCase{"DestroyedInactiveCount", &Destroyed, true, "second"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(KeptLookupEnd, NothingLeftFindsNothing) {
  World world;
  SceneObject& only = world.Instantiate([](SceneObject& r) { r.name = "only"; });
  ASSERT_EQ(world.FindObjectKept("only"), &only);
  world.Destroy(only);
  world.Tick(kStep);
  EXPECT_EQ(world.FindObjectKept("only"), nullptr);
  EXPECT_EQ(world.FindObjectKept("missing", true), nullptr);
  EXPECT_EQ(world.FindWithTagKept("Missing"), nullptr);
}

}  // namespace
}  // namespace engine

namespace engine {
namespace {

// Notes the order in which the pieces of a filled object wake.
class Waking : public Component {
 public:
  std::vector<std::string>* log = nullptr;
  std::string label;

 protected:
  void Awake() override { log->push_back(label); }
};

Waking& AddWaking(SceneObject& o, std::vector<std::string>& log, std::string label) {
  auto& w = o.AddComponent<Waking>();
  w.log = &log;
  w.label = std::move(label);
  return w;
}

// How the object waiting for its content is first switched on.
enum class ShownBy { ItsOwnSwitch, ItsParentsSwitch, NeverShown };

struct FillCase {
  const char* name;
  ShownBy shownBy;
};

class FillWhenShownTest : public ::testing::TestWithParam<FillCase> {};

TEST_P(FillWhenShownTest, ContentArrivesOnceWhenFirstShownAndWakesAsIfBuiltWithIt) {
  const FillCase& c = GetParam();
  World world;
  std::vector<std::string> log;
  int fills = 0;
  SceneObject& root = world.Instantiate([&](SceneObject& r) {
    r.name = "root";
    SceneObject& holder = r.CreateChild("holder");
    SceneObject& part = holder.CreateChild("part");
    AddWaking(part, log, "part");
    part.SetActive(false);
    part.FillWhenShown([&](SceneObject& p) {
      ++fills;
      AddWaking(p, log, "part+");
      SceneObject& child = p.CreateChild("child");
      AddWaking(child, log, "child");
      SceneObject& hidden = p.CreateChild("hidden");
      AddWaking(hidden, log, "hidden");
      hidden.SetActive(false);
    });
    if (c.shownBy == ShownBy::ItsParentsSwitch) {
      part.SetActive(true);
      holder.SetActive(false);
    }
  });
  SceneObject& holder = *root.Find("holder");
  SceneObject& part = *root.Find("holder/part");
  EXPECT_EQ(fills, 0);
  EXPECT_TRUE(part.WaitsToBeFilled());
  EXPECT_EQ(part.childCount(), 0U);
  EXPECT_TRUE(log.empty());
  const std::uint64_t before = part.treeRevision();
  switch (c.shownBy) {
    case ShownBy::ItsOwnSwitch:
      part.SetActive(true);
      break;
    case ShownBy::ItsParentsSwitch:
      holder.SetActive(true);
      break;
    case ShownBy::NeverShown:
      holder.SetActive(false);
      holder.SetActive(true);
      break;
  }
  if (c.shownBy == ShownBy::NeverShown) {
    EXPECT_EQ(fills, 0);
    EXPECT_TRUE(log.empty());
    world.Destroy(root);
    world.Tick(kStep);
    EXPECT_EQ(fills, 0) << "torn down without ever being filled";
    return;
  }
  EXPECT_EQ(fills, 1);
  EXPECT_FALSE(part.WaitsToBeFilled());
  EXPECT_NE(part.treeRevision(), before) << "hosts see the new pieces";
  ASSERT_EQ(part.childCount(), 2U);
  EXPECT_EQ(part.child(0).name, "child");
  EXPECT_FALSE(part.child(1).activeSelf());
  EXPECT_EQ(log, (std::vector<std::string>{"part", "part+", "child"})) << "its own pieces, then its children";
  part.SetActive(false);
  part.SetActive(true);
  EXPECT_EQ(fills, 1) << "filled once";
  EXPECT_EQ(part.childCount(), 2U);
}

INSTANTIATE_TEST_SUITE_P(Cases, FillWhenShownTest,
                         ::testing::Values(FillCase{"ItsOwnSwitch", ShownBy::ItsOwnSwitch},
                                           FillCase{"ItsParentsSwitch", ShownBy::ItsParentsSwitch},
                                           FillCase{"NeverShown", ShownBy::NeverShown}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(FillWhenShown, AnObjectThatIsOnAlreadyIsFilledAtOnce) {
  World world;
  int fills = 0;
  SceneObject& o = world.Instantiate([](SceneObject& r) { r.name = "shown"; });
  o.FillWhenShown([&](SceneObject& p) {
    ++fills;
    p.CreateChild("child");
  });
  EXPECT_EQ(fills, 1);
  EXPECT_FALSE(o.WaitsToBeFilled());
  EXPECT_EQ(o.childCount(), 1U);
}

}  // namespace
}  // namespace engine

namespace engine {
namespace {

// Sleeps after every Update; counts the frames it ran on.
class Sleeper : public Component {
 public:
  std::vector<std::uint64_t> ran;

 protected:
  void Update() override {
    ran.push_back(world().time.frameCount);
    SleepUpdates();
  }
};

// Wakes the sleeper from its own Update on one chosen frame.
class Rouser : public Component {
 public:
  Component* target = nullptr;
  std::uint64_t onFrame = 0;

 protected:
  void Update() override {
    if (world().time.frameCount == onFrame) target->WakeUpdates();
  }
};

enum class WakeBy { Nothing, FrameStart, EarlierUpdate, LaterUpdate, SwitchOffAndOn };

struct SleepCase {
  const char* name;
  WakeBy by;
  std::vector<std::uint64_t> ran;  // frames 1 to 6, woken on frame 4
};

class SleepingUpdates : public ::testing::TestWithParam<SleepCase> {};

TEST_P(SleepingUpdates, RunOnceAndAgainOnlyWhenWoken) {
  const SleepCase& c = GetParam();
  World world;
  Rouser* before = nullptr;
  Sleeper* sleeper = nullptr;
  Rouser* after = nullptr;
  world.Instantiate([&](SceneObject& r) {
    before = &r.AddComponent<Rouser>();
    sleeper = &r.AddComponent<Sleeper>();
    after = &r.AddComponent<Rouser>();
  });
  before->target = after->target = sleeper;
  if (c.by == WakeBy::EarlierUpdate) before->onFrame = 4;
  if (c.by == WakeBy::LaterUpdate) after->onFrame = 4;
  world.AddFrameStart([&](float) {
    if (c.by == WakeBy::FrameStart && world.time.frameCount == 4) sleeper->WakeUpdates();
  });
  for (std::uint64_t frame = 1; frame <= 6; ++frame) {
    if (c.by == WakeBy::SwitchOffAndOn && frame == 4) {
      sleeper->SetEnabled(false);
      sleeper->SetEnabled(true);
    }
    world.Tick(kStep);
  }
  EXPECT_EQ(sleeper->ran, c.ran);
}

INSTANTIATE_TEST_SUITE_P(Cases, SleepingUpdates,
                         ::testing::Values(SleepCase{"NothingWakesIt", WakeBy::Nothing, {1}},
                                           SleepCase{"AFrameStartWakesItThatFrame", WakeBy::FrameStart, {1, 4}},
                                           SleepCase{"AnEarlierUpdateWakesItThatFrame", WakeBy::EarlierUpdate, {1, 4}},
                                           SleepCase{"ALaterUpdateWakesItTheNextFrame", WakeBy::LaterUpdate, {1, 5}},
                                           SleepCase{"SwitchedOffAndOnItRunsAgain", WakeBy::SwitchOffAndOn, {1, 4}}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace engine
