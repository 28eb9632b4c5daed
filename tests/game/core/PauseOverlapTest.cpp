// Pauses that overlap: the quarterly panel, the instructions panel, the HUD's pause button
// and the loss of the game, each in the others' way. At every step the test knows the time
// scale and the panels that must be open.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/World.h"
#include "game/bridges/VexaSDK.h"
#include "game/core/GameView.h"
#include "support/GameFixture.h"

namespace cubiklo {
namespace {

constexpr const char* kUnlockIntensity = "Canvas/topButton";
constexpr const char* kCloseInstructions = "Canvas/instructions/bg/close";
constexpr const char* kPlayVideo = "Canvas/instructions/bg/playVideo";
constexpr const char* kCloseQuarterly = "Canvas/RandomEvent/bg/ok";
constexpr const char* kPause = "Canvas/pause";
constexpr const char* kPlayAgain = "Canvas/gameOver/bg/playAgain";
constexpr const char* kMenu = "Canvas/gameOver/bg/menu";

class PauseOverlapTest : public testsupport::GameFixture {
 public:
  using GameFixture::AdvanceDays;
  using GameFixture::AdvanceFrames;
  using GameFixture::AdvanceSeconds;
  using GameFixture::Click;
  using GameFixture::Days;
  using GameFixture::world;
  [[nodiscard]] GameView View() const { return GameView(*world); }
};

using Act = std::function<void(PauseOverlapTest&)>;

Act ClickOn(const char* path) {
  return [path](PauseOverlapTest& t) { t.Click(path); };
}
// Real seconds, as the player waits: game time may stand still meanwhile.
Act WaitFor(double seconds) {
  const int frames = static_cast<int>(std::lround(seconds / testsupport::kFrame));
  return [frames](PauseOverlapTest& t) { t.AdvanceFrames(frames); };
}
// Clicks a button that loads another scene, and lets the load happen.
Act Leave(const char* path) {
  return [path](PauseOverlapTest& t) {
    t.Click(path);
    t.AdvanceFrames(2);
  };
}
// The host plays no video here: the unlock completes as soon as it is asked for.
Act PlayVideo() {
  return [](PauseOverlapTest& t) {
    VexaSDK::Instance()->isVideo = false;
    t.Click(kPlayVideo);
  };
}

struct Step {
  const char* what;
  Act act;
  float timeScale;
  OpenPanels open;
};

struct Overlap {
  const char* name;
  std::vector<std::string> tuning;
  Act setUp;  // brings the game to the first step
  std::vector<Step> steps;
};

// Opening panels: {quarterly, instructions, candidate, gameOver}.
constexpr OpenPanels kNone{};
constexpr OpenPanels kInstructions{false, true, false, false};
constexpr OpenPanels kQuarterly{true, false, false, false};
constexpr OpenPanels kBoth{true, true, false, false};
constexpr OpenPanels kGameOver{false, false, false, true};

const std::vector<std::string> kCalm = {"GameStats.DayDurationInSeconds=1", "GameStats.InitialMoney=100000",
                                        "GameStats.OfficeInitialSize=5", "OfficeStats.officeDailyCost=[0]",
                                        "OfficeStats.officeExpansionMoneyTarget=[100000000]"};
// Lost at the first day boundary, one second into the game.
const std::vector<std::string> kDoomed = {"GameStats.DayDurationInSeconds=1", "GameStats.InitialMoney=-10",
                                          "GameStats.MaxDaysWithNegativeMoney=0", "GameStats.OfficeInitialSize=5",
                                          "OfficeStats.officeDailyCost=[0]"};

// Day 89 in long steps (a quarter of frames would take minutes here); the day routine's
// next wait began at the frame that counted the day, so day 90 comes one day later.
double RunToDay89(PauseOverlapTest& t) {
  while (t.Days() < 89) t.world->Tick(0.1f);
  return t.world->time.time;
}
// 0.3 seconds before the quarterly panel opens on day 90.
Act BeforeTheQuarter() {
  return [](PauseOverlapTest& t) {
    const double day89 = RunToDay89(t);
    while (t.world->time.time + 1e-6 < day89 + 0.7) t.AdvanceFrames(1);
  };
}
Act AtTheQuarter() {
  return [](PauseOverlapTest& t) {
    RunToDay89(t);
    t.AdvanceDays(1);
  };
}
// 0.4 seconds before the losing day boundary.
Act BeforeTheLoss() { return WaitFor(0.6); }

const std::vector<Step> kUnlockThenLose = {
    {"the instructions open 0.4 s before the loss", ClickOn(kUnlockIntensity), 1.0f, kInstructions},
    {"the game is lost while their pause is on its way", WaitFor(0.4), 1.0f, kGameOver},
    {"the pause never arrives", WaitFor(1.0), 1.0f, kGameOver},
};

std::vector<Step> Then(std::vector<Step> steps, const Step& last) {
  steps.push_back(last);
  return steps;
}

TEST_F(PauseOverlapTest, EveryStepHasItsTimeScaleAndPanels) {
  const Overlap overlaps[] = {
      {"quarterly panel during the instructions' delay",
       kCalm,
       BeforeTheQuarter(),
       {
           {"the instructions open", ClickOn(kUnlockIntensity), 1.0f, kInstructions},
           {"day 90 opens the quarterly panel", WaitFor(0.3), 1.0f, kBoth},
           {"the instructions' pause arrives", WaitFor(0.3), 0.0f, kBoth},
           {"the quarterly panel closes", ClickOn(kCloseQuarterly), 0.0f, kInstructions},
           {"the video button still works and unlocks", PlayVideo(), 1.0f, kNone},
       }},
      {"quarterly panel closed under the instructions, then they close",
       kCalm,
       BeforeTheQuarter(),
       {
           {"the instructions open", ClickOn(kUnlockIntensity), 1.0f, kInstructions},
           {"day 90 opens the quarterly panel", WaitFor(0.3), 1.0f, kBoth},
           {"the quarterly panel closes before any pause", ClickOn(kCloseQuarterly), 1.0f, kInstructions},
           {"the instructions' pause arrives", WaitFor(0.3), 0.0f, kInstructions},
           {"the instructions close", ClickOn(kCloseInstructions), 1.0f, kNone},
           {"no pause is left over", WaitFor(1.0), 1.0f, kNone},
       }},
      {"loss during a pending pause", kDoomed, BeforeTheLoss(), kUnlockThenLose},
      {"play again after it", kDoomed, BeforeTheLoss(),
       Then(kUnlockThenLose, {"play again: a running game", Leave(kPlayAgain), 1.0f, kNone})},
      {"menu after it", kDoomed, BeforeTheLoss(), Then(kUnlockThenLose, {"the menu runs", Leave(kMenu), 1.0f, kNone})},
      {"the HUD pause with the instructions open",
       kCalm,
       WaitFor(2.0),
       {
           {"the instructions open", ClickOn(kUnlockIntensity), 1.0f, kInstructions},
           {"their pause arrives", WaitFor(0.6), 0.0f, kInstructions},
           {"the pause button adds its own", ClickOn(kPause), 0.0f, kInstructions},
           {"the instructions close", ClickOn(kCloseInstructions), 0.0f, kNone},
           {"the pause button lets go", ClickOn(kPause), 1.0f, kNone},
       }},
      {"the HUD pause during the instructions' delay",
       kCalm,
       WaitFor(2.0),
       {
           {"the instructions open", ClickOn(kUnlockIntensity), 1.0f, kInstructions},
           {"the pause button stops time", ClickOn(kPause), 0.0f, kInstructions},
           {"the instructions' delay stands still too", WaitFor(1.0), 0.0f, kInstructions},
           {"the pause button lets go", ClickOn(kPause), 1.0f, kInstructions},
           {"the rest of the delay passes", WaitFor(0.6), 0.0f, kInstructions},
           {"the instructions close", ClickOn(kCloseInstructions), 1.0f, kNone},
       }},
      {"the HUD pause with the quarterly panel open",
       kCalm,
       AtTheQuarter(),
       {
           {"the quarterly pause arrives", WaitFor(0.6), 0.0f, kQuarterly},
           {"the pause button adds its own", ClickOn(kPause), 0.0f, kQuarterly},
           {"the quarterly panel closes", ClickOn(kCloseQuarterly), 0.0f, kNone},
           {"the pause button lets go", ClickOn(kPause), 1.0f, kNone},
       }},
  };
  for (const Overlap& o : overlaps) {
    SCOPED_TRACE(o.name);
    StartGame(o.tuning);
    o.setUp(*this);
    ASSERT_EQ(View().TimeScale(), 1.0f);
    for (const Step& step : o.steps) {
      SCOPED_TRACE(step.what);
      step.act(*this);
      if (HasFatalFailure()) return;
      const GameView view = View();
      EXPECT_EQ(view.TimeScale(), step.timeScale);
      const OpenPanels open = view.Panels();
      EXPECT_EQ(open.quarterly, step.open.quarterly);
      EXPECT_EQ(open.instructions, step.open.instructions);
      EXPECT_EQ(open.gameOver, step.open.gameOver);
    }
  }
}

}  // namespace
}  // namespace cubiklo
