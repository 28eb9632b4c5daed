/*
 * Runs the game with its HUD and checks what the player would see: labels, panels, cameras, the
 * clock and the stored best result. The first two tests call static helpers and need no game. The
 * others use HudTest: they start a game, mostly with flags that fix money, costs or day length,
 * then advance time, click or call the controller, and read scene objects by path. State is shared
 * through `world` and GameMetaManager, so each of them starts its game first.
 */
#include <gtest/gtest.h>

#include "engine/rendering/Camera.h"
#include "game/bridges/VexaSDK.h"
#include "game/core/GameMetaManager.h"
#include "game/core/TimeManager.h"
#include "game/employees/EmployeeManager.h"
#include "game/hiring/CVManager.h"
#include "game/localization/languages.h"
#include "game/scenes/UiBuilder.h"
#include "game/ui/GameUIController.h"
#include "game/ui/HudDisplay.h"
#include "game/ui/StandingOrderControls.h"
#include "support/GameFixture.h"

namespace cubiklo {
namespace {

// Half full is the neutral point. Growth adds half of money / target, so 500 of 1000 gives 0.5 +
// 0.25 = 0.75, and 2000 gives 1.5, as nothing caps it. Debt takes off half of negativeDays /
// maxDays: one day of three leaves about 0.333, three leave 0. A balance of -50 alone stays at
// 0.5.
TEST(GameUIControllerTest, ProgressBarFillCountsUpToGrowthAndDownToLosing) {
  struct Case {
    int money, target, negativeDays, maxDays;
    float fill;
  };
  // The last two rows cover zero divisors: a target of 0 with money in hand gives 1, no allowed
  // days gives 0.
  const Case cases[] = {
      {0, 1000, 0, 3, 0.5f},
      {500, 1000, 0, 3, 0.75f},
      {2000, 1000, 0, 3, 1.5f},
      {-50, 1000, 0, 3, 0.5f},
      {-50, 1000, 1, 3, 0.5f - 0.5f / 3.0f},
      {-50, 1000, 3, 3, 0.0f},
      {10, 0, 0, 3, 1.0f},
      {-5, 100, 1, 0, 0.0f},
  };
  for (const Case& c : cases) {
    EXPECT_FLOAT_EQ(HudDisplay::ProgressFill(c.money, c.target, c.negativeDays, c.maxDays), c.fill)
        << c.money << "/" << c.target << " negative " << c.negativeDays << "/" << c.maxDays;
  }
}

TEST(GameUIControllerTest, SliderRangesTruncateAndRoundTheFactor) {
  // The raise drops the fraction, so 0.99 * 50 = 49.5 becomes 49. A factor above 1 is held to the
  // maximum.
  EXPECT_EQ(StandingOrderControls::RaiseFor(0.5f, 50), 25);
  EXPECT_EQ(StandingOrderControls::RaiseFor(0.99f, 50), 49);
  EXPECT_EQ(StandingOrderControls::RaiseFor(1.0f, 50), 50);
  EXPECT_EQ(StandingOrderControls::RaiseFor(0.0f, 50), 0);
  EXPECT_EQ(StandingOrderControls::RaiseFor(2.0f, 50), 50);
  // Recruiting rounds a half to the even neighbour: 12.5 goes down to 12, 13.5 goes up to 14.
  EXPECT_EQ(StandingOrderControls::RecruitFor(1.0f, 12.5f), 12);
  EXPECT_EQ(StandingOrderControls::RecruitFor(1.0f, 13.5f), 14);
  EXPECT_EQ(HudDisplay::Format("$ {0}", "-35"), "$ -35");
  EXPECT_EQ(HudDisplay::Format("CV: {0}", "Marely"), "CV: Marely");
}

class HudTest : public testsupport::GameFixture {
 protected:
  // Dereferences what it finds without a check, so the canvas must already exist.
  GameUIController& Hud() { return *world->FindPath("Canvas")->GetComponent<GameUIController>(); }
  std::string TextAt(const std::string& path) { return world->FindPath(path)->GetComponent<engine::Text>()->text; }
};

// With a target of 400, 120 in hand is 280 short. The day's cost of 15 leaves 105, and removing
// 140 leaves -35, so the shortfall becomes 400 + 35 = 435. Adding 1000 gives 965, past the target.
TEST_F(HudTest, MoneyShortfallAndDaysAreDrawn) {
  StartGame({"GameStats.DayDurationInSeconds=1", "GameStats.InitialMoney=120", "OfficeStats.officeDailyCost=[15]",
             "OfficeStats.officeExpansionMoneyTarget=[400]"});
  EXPECT_EQ(TextAt("Canvas/money/Text"), "$ 120");
  EXPECT_EQ(TextAt("Canvas/short/Text"), "280 \uFF04");
  AdvanceDays(1);
  EXPECT_EQ(TextAt("Canvas/days/Text"), "1");
  EXPECT_EQ(TextAt("Canvas/dailyTax"), "-15 $");
  EXPECT_EQ(TextAt("Canvas/fallingSheet/Text"), "0") << "the sheet that falls shows the day that ended";
  EXPECT_EQ(TextAt("Canvas/money/Text"), "$ 105");
  // No frame passes between this change and the reads below, so the labels must follow within the
  // call itself.
  GameMetaManager::Money().RemoveMoney(140);
  EXPECT_EQ(TextAt("Canvas/money/Text"), "$ -35");
  EXPECT_EQ(TextAt("Canvas/short/Text"), "435 \uFF04");
  // Past the target before the day ends, nothing more is needed: never a negative amount.
  GameMetaManager::Money().AddMoney(1000);
  EXPECT_EQ(TextAt("Canvas/short/Text"), "0 \uFF04");
}

// While in debt the player sees how many days have begun in debt of the most allowed; back
// out of debt, the count and the notice are gone.
TEST_F(HudTest, TheDebtCountdownShowsWhileInDebt) {
  StartGame({"GameStats.DayDurationInSeconds=1", "GameStats.InitialMoney=10", "GameStats.MaxDaysWithNegativeMoney=3",
             "OfficeStats.officeDailyCost=[50]"});
  const auto shown = [this] { return world->FindPath("Canvas/debt")->activeSelf(); };
  EXPECT_FALSE(shown());
  struct Step {
    int days;
    bool shown;
    const char* text;
  };
  // At 50 a day the 10 in hand become -40, -90 and -140. The day that first brings the balance
  // below zero is not counted yet, so the text runs 0, 1, 2.
  for (const Step& step : {Step{1, true, "0 / 3"}, Step{1, true, "1 / 3"}, Step{1, true, "2 / 3"}}) {
    AdvanceDays(step.days);
    EXPECT_EQ(shown(), step.shown) << Money();
    EXPECT_EQ(TextAt("Canvas/debt/Text"), step.text);
  }
  GameMetaManager::Money().AddMoney(1000);
  EXPECT_FALSE(shown()) << "out of debt";
}

TEST_F(HudTest, BestResultKeepsTheLongestRun) {
  struct Case {
    bool stored;
    int before;
    int expected;
  };
  // Every game here is lost on day 2.
  for (const Case c : {Case{false, 0, 2}, Case{true, 30, 30}, Case{true, 1, 2}}) {
    StartGame({"GameStats.DayDurationInSeconds=1", "GameStats.InitialMoney=-1", "GameStats.MaxDaysWithNegativeMoney=1",
               "OfficeStats.officeDailyCost=[0]"});
    // Written once the game is running, so a best result remembered from the start would miss the
    // 30 and let 2 replace it.
    if (c.stored) world->prefs().SetInt("_best", c.before);
    // Runs a day past the loss. The panel must still say 2, so the count has to stop with the
    // game.
    AdvanceDays(3);
    EXPECT_EQ(world->prefs().GetInt("_best", -1), c.expected);
    EXPECT_TRUE(world->FindPath("Canvas/gameOver")->activeSelf());
    EXPECT_EQ(TextAt("Canvas/gameOver/bg/Text"), "2");
    EXPECT_TRUE(world->FindObject("Main Camera2", true)->GetComponent<engine::Camera>()->isActiveAndEnabled());
    EXPECT_FALSE(world->FindObject("Main Camera", true)->GetComponent<engine::Camera>()->isActiveAndEnabled());
  }
}

TEST_F(HudTest, AutomaticHiringAcceptsUpToTheLimit) {
  const std::vector<std::string> flags = {"GameStats.DayDurationInSeconds=1", "GameStats.InitialMoney=5000",
                                          "OfficeStats.officeDailyCost=[0]",
                                          "EmployeeCVGenerationStats.DaysBeforeFirstCV=1"};
  // The same seed brings the same first candidate: learn its cost with hiring left to the player.
  StartGame(flags);
  AdvanceDays(1);
  ASSERT_NE(GameMetaManager::CVs().PendingCV(), nullptr);
  const int cost = GameMetaManager::CVs().PendingCV()->MoneyCost();
  // A margin of 0 puts the limit exactly at the cost, which hires; -1 puts it one below, which
  // does not.
  for (const int margin : {0, -1}) {
    StartGame(flags);
    GameMetaManager::Settings().isAutoRecruit = true;
    GameMetaManager::Settings().recruitMoney = cost + margin;
    AdvanceDays(1);
    EXPECT_EQ(GameMetaManager::Employee().CurrentEmployees(), margin == 0 ? 1 : 0) << "limit " << cost + margin;
    // Holds for both margins: a candidate over the limit is turned away, not left waiting for the
    // player.
    EXPECT_EQ(GameMetaManager::CVs().PendingCV(), nullptr);
    EXPECT_FALSE(world->FindPath("Canvas/cv")->activeSelf());
  }
}

TEST_F(HudTest, PlayerHiresThroughTheCandidatePanel) {
  // With no money and no office cost, the hire alone moves the balance, so it must end at exactly
  // -cost.
  StartGame({"GameStats.DayDurationInSeconds=1", "GameStats.InitialMoney=0", "OfficeStats.officeDailyCost=[0]",
             "EmployeeCVGenerationStats.DaysBeforeFirstCV=1"});
  AdvanceDays(1);
  ASSERT_TRUE(world->FindPath("Canvas/cv")->activeSelf());
  const int cost = GameMetaManager::CVs().PendingCV()->MoneyCost();
  EXPECT_EQ(TextAt("Canvas/cv/cost"), "$ " + std::to_string(cost));
  Click("Canvas/cv/accept");
  EXPECT_EQ(GameMetaManager::Employee().CurrentEmployees(), 1);
  EXPECT_EQ(Money(), -cost) << "hiring is never refused for lack of money";
  EXPECT_EQ(TextAt("Canvas/cvCost"), "-" + std::to_string(cost) + "$");
  EXPECT_FALSE(world->FindPath("Canvas/cv")->activeSelf());
}

// A candidate dearer than the account is marked while it waits, and the mark comes and goes
// with the money; hiring stays possible.
TEST_F(HudTest, TheCandidatePanelMarksACostTheAccountCannotPay) {
  StartGame({"GameStats.DayDurationInSeconds=1", "GameStats.InitialMoney=0", "OfficeStats.officeDailyCost=[0]",
             "EmployeeCVGenerationStats.DaysBeforeFirstCV=1"});
  AdvanceDays(1);
  ASSERT_TRUE(world->FindPath("Canvas/cv")->activeSelf());
  const int cost = GameMetaManager::CVs().PendingCV()->MoneyCost();
  const auto marked = [this] { return world->FindPath("Canvas/cv/cantAfford")->activeSelf(); };
  const auto costColour = [this] { return world->FindPath("Canvas/cv/cost")->GetComponent<engine::Text>()->color; };
  MoneyManager& account = GameMetaManager::Money();
  struct Step {
    int money;  // the account before the check
    bool marked;
  };
  // Each step after the first flips the mark, so a missed update shows. Exactly the cost is
  // enough, one less is not. The first row relies on a cost above 0.
  const Step steps[] = {{0, true}, {cost, false}, {cost - 1, true}, {cost + 500, false}, {-40, true}};
  for (const Step& step : steps) {
    SCOPED_TRACE(std::to_string(step.money) + " for a cost of " + std::to_string(cost));
    // AddMoney takes a difference, so this sets the balance to step.money; the amount is negative
    // when the balance has to fall.
    account.AddMoney(step.money - account.CurrentMoney());
    EXPECT_EQ(marked(), step.marked);
    EXPECT_EQ(costColour(), step.marked ? ui::palette::kCoral : ui::palette::kTeal);
  }
  Click("Canvas/cv/accept");
  EXPECT_EQ(GameMetaManager::Employee().CurrentEmployees(), 1) << "hiring is never refused for lack of money";
}

TEST_F(HudTest, InstructionsPauseAfterADelayAndClosingEarlyCancelsIt) {
  StartGame({"GameStats.OfficeInitialSize=5"});
  AdvanceSeconds(2.0);
  GameUIController& hud = Hud();
  hud.showInstructions(2);
  EXPECT_TRUE(world->FindPath("Canvas/instructions/bg/instructions2")->activeSelf());
  EXPECT_EQ(TextAt("Canvas/instructions/bg/title/Text"), languages::getText(languages::currentLanguage, "approve"));
  AdvanceSeconds(0.3);
  Click("Canvas/instructions/bg/playVideo");  // too early: the pause has not set in
  EXPECT_FALSE(GameMetaManager::Settings().isAutoRise);
  Click("Canvas/instructions/bg/close");
  // By now 1.3 s have passed since the panel opened, beyond the 0.6 s delay. A pause that outlived
  // the closing would have stopped the clock.
  AdvanceSeconds(1.0);
  EXPECT_EQ(world->time.timeScale, 1.0f);
  EXPECT_FALSE(world->FindPath("Canvas/instructions")->activeSelf());
}

TEST_F(HudTest, WorkLevelsToggleAndTheRequestListFollowsTheStandingOrders) {
  StartGame({"GameStats.OfficeInitialSize=5"});
  AdvanceSeconds(2.0);
  GameUIController& hud = Hud();
  ManagementSettings* root = &GameMetaManager::Settings();
  hud.changeWorkLevel(2);
  EXPECT_EQ(root->workLevel, 2);
  // Choosing the level already set switches it off, so this gives 0.
  hud.changeWorkLevel(2);
  EXPECT_EQ(root->workLevel, 0);
  EXPECT_TRUE(world->FindPath("Canvas/right")->activeSelf());
  hud.changeWorkLevel(3);
  hud.changeYellowSlider(0.5f);
  EXPECT_FALSE(world->FindPath("Canvas/right")->activeSelf());
  hud.changeYellowSlider(0.0f);
  EXPECT_FALSE(root->isAutoRise);
  EXPECT_TRUE(world->FindPath("Canvas/right")->activeSelf());
  // The level is 3 here. The count catches a mark left over from level 2, but does not tell which
  // level is marked.
  int marks = 0;
  for (const char* level : {"level1", "level2", "level3"}) {
    marks += world->FindPath(std::string("Canvas/topGameobject/") + level + "/mark")->activeSelf() ? 1 : 0;
  }
  EXPECT_EQ(marks, 1);
}

TEST_F(HudTest, LateOrRepeatedVideoCompletionsDoNoHarm) {
  StartGame({"GameStats.OfficeInitialSize=5"});
  AdvanceSeconds(2.0);
  GameUIController& hud = Hud();
  VexaSDK* bridge = VexaSDK::Instance();
  ASSERT_NE(bridge, nullptr);
  // The host never answers in this test: the player gives up and closes the panel.
  hud.showInstructions(2);
  // At 60 frames a second, 45 frames last 0.75 s, enough to pass the delay.
  AdvanceFrames(45);  // the pause sets in after 0.6 s; game time then stands still
  Click("Canvas/instructions/bg/playVideo");
  // Closing gives up the request, so the completion that follows must find nothing to unlock.
  Click("Canvas/instructions/bg/close");
  bridge->SDKCallBack();  // the video's completion arrives after all
  EXPECT_FALSE(GameMetaManager::Settings().isAutoRise);
  EXPECT_FALSE(world->FindPath("Canvas/bottomGameobject")->activeSelf());
  EXPECT_EQ(world->time.timeScale, 1.0f);

  // Videos switched off: the unlock happens at once, and a second completion changes nothing.
  bridge->isVideo = false;
  hud.showInstructions(2);
  AdvanceFrames(45);
  Click("Canvas/instructions/bg/playVideo");
  EXPECT_TRUE(GameMetaManager::Settings().isAutoRise);
  EXPECT_TRUE(world->FindPath("Canvas/bottomGameobject")->activeSelf());
  Click("Canvas/pause");
  bridge->SDKCallBack();
  EXPECT_EQ(world->time.timeScale, 0.0f) << "a stray completion must not resume a paused game";
}

TEST_F(HudTest, PauseButtonFreezesAndResumes) {
  StartGame();
  Click("Canvas/pause");
  EXPECT_EQ(world->time.timeScale, 0.0f);
  // Asked for between the two clicks, so this also shows that a refused panel leaves the pause
  // button able to resume the game.
  Hud().showInstructions(1);
  EXPECT_FALSE(world->FindPath("Canvas/instructions")->activeSelf()) << "no instructions while paused";
  Click("Canvas/pause");
  EXPECT_EQ(world->time.timeScale, 1.0f);
}

}  // namespace
}  // namespace cubiklo
