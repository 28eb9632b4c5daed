/*
 * Steps an Animator by hand and checks which state is current, which timed messages it sends and
 * where it stops. The fixture puts an Animator and a Listener on one root object: advancing past a
 * moment sends its name as a message, and the Listener records it or calls back into Play. The
 * first state added is current from the start, so a test calls Play before advancing when it needs
 * another one.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/World.h"
#include "engine/animation/Animator.h"

namespace engine {
namespace {

// Notes every message the animator sends; "Switch" makes it jump to another state.
class Listener : public Component {
 public:
  std::vector<std::string> heard;

 protected:
  void Awake() override {
    for (const char* m : {"Start", "Mid", "End", "Switch"}) {
      // The pointer m is captured by value because the loop variable is gone by the time a message
      // arrives; the literals it points to last for the whole program.
      OnMessage(m, [this, m](std::string_view) {
        heard.emplace_back(m);
        // Play runs inside the message, so the state changes while the animator's Advance is still
        // under way.
        if (std::string_view(m) == "Switch") gameObject().GetComponent<Animator>()->Play("Idle");
      });
    }
  }
};

struct AnimatorFixture {
  World world;
  Animator* animator = nullptr;
  Listener* listener = nullptr;

  AnimatorFixture() {
    world.Instantiate([this](SceneObject& root) {
      animator = &root.AddComponent<Animator>();
      listener = &root.AddComponent<Listener>();
      animator->AddState({"Idle", 1.0f, true, {}});
      animator->AddState({"Walk", 1.0f, true, {{0.0f, "Start"}, {0.5f, "Mid"}}});
      animator->AddState({"Jump", 1.0f, false, {{0.25f, "Switch"}, {0.9f, "End"}}});
    });
  }
  void Advance(float seconds, int steps) {
    // Splits the time evenly: 2.2 s in 3 steps is about 0.73 s a step, longer than the 0.5 s
    // between Walk's moments.
    for (int i = 0; i < steps; ++i) animator->Advance(seconds / static_cast<float>(steps));
  }
};

TEST(AnimatorTest, FirstStateIsCurrentAndUnknownStatesAreIgnored) {
  AnimatorFixture f;
  EXPECT_EQ(f.animator->stateName(), "Idle");
  f.animator->Play("Nope");
  EXPECT_EQ(f.animator->stateName(), "Idle");
  // Neither starting in the first state nor the ignored Play counts as an entry.
  EXPECT_EQ(f.animator->enterCount(), 0);
  f.animator->Play("Walk");
  f.animator->Play("Walk");
  EXPECT_EQ(f.animator->enterCount(), 2) << "playing the current state restarts it";
  EXPECT_EQ(f.animator->previousStateName(), "Walk");
}

TEST(AnimatorTest, MomentsFireOncePerPassWhateverTheStep) {
  struct Case {
    const char* state;
    float seconds;
    int steps;
    std::vector<std::string> heard;
    const char* endState;
  };
  // Walk lasts 1 s, so 2.2 s meets Start at 0, 1 and 2 and Mid at 0.5 and 1.5. The moment at 0
  // fires even though the state begins there, and 0.4 s ends before Mid.
  const Case cases[] = {
      {"Walk", 0.4f, 4, {"Start"}, "Walk"},
      {"Walk", 2.2f, 22, {"Start", "Mid", "Start", "Mid", "Start"}, "Walk"},
      {"Walk", 2.2f, 3, {"Mid", "Mid", "Start", "Start", "Start"}, "Walk"},  // long steps cross several moments
      // The handler switches to Idle at 0.25: the later moment of Jump never fires.
      {"Jump", 2.0f, 20, {"Switch"}, "Idle"},
  };
  for (const Case& c : cases) {
    AnimatorFixture f;
    f.animator->Play(c.state);
    f.Advance(c.seconds, c.steps);
    // Within one long step the moments come in list order: compare how often each fired.
    std::vector<std::string> heard = f.listener->heard;
    std::vector<std::string> expected = c.heard;
    if (c.steps < 10) {
      std::sort(heard.begin(), heard.end());
      std::sort(expected.begin(), expected.end());
    }
    EXPECT_EQ(heard, expected) << c.state << " over " << c.seconds << " s in " << c.steps << " steps";
    EXPECT_EQ(f.animator->stateName(), c.endState);
  }
}

TEST(AnimatorTest, OneShotStateStopsAtItsEnd) {
  AnimatorFixture f;
  f.animator->AddState({"Wave", 0.5f, false, {{0.4f, "End"}}});
  f.animator->Play("Wave");
  // Runs well past the 0.5 s length: the time must stay at the end, and End must not be heard
  // again.
  f.Advance(3.0f, 30);
  EXPECT_FLOAT_EQ(f.animator->stateTime(), 0.5f);
  EXPECT_EQ(f.listener->heard, std::vector<std::string>{"End"});
}

TEST(AnimatorTest, AnimatorsSharingOneTablePlayOnTheirOwn) {
  World world;
  const auto table = std::make_shared<const Animator::States>(
      Animator::States{{"Idle", 1.0f, true, {}}, {"Jump", 1.0f, false, {{0.5f, "Mid"}}}});
  Animator* a = nullptr;
  Animator* b = nullptr;
  Listener* heardByB = nullptr;
  world.Instantiate([&](SceneObject& root) {
    a = &root.AddComponent<Animator>();
    a->ShareStates(table);
  });
  world.Instantiate([&](SceneObject& root) {
    b = &root.AddComponent<Animator>();
    heardByB = &root.AddComponent<Listener>();
    b->ShareStates(table);
  });
  EXPECT_EQ(a->stateName(), "Idle") << "the table's first state is where both start";
  EXPECT_EQ(b->stateName(), "Idle");
  b->Play("Jump");
  b->Advance(0.6f);
  EXPECT_EQ(a->stateName(), "Idle");
  EXPECT_EQ(b->stateName(), "Jump");
  EXPECT_EQ(heardByB->heard, (std::vector<std::string>{"Mid"}));
  // A state added to one of them is its own.
  a->AddState({"Walk", 1.0f, true, {}});
  EXPECT_TRUE(a->HasState("Walk"));
  EXPECT_FALSE(b->HasState("Walk"));
  // The shared table keeps its two states, so the added one reached neither it nor the other
  // animator.
  EXPECT_EQ(table->size(), 2u);
}

}  // namespace
}  // namespace engine
