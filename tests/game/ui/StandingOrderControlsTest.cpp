// Unlocking a group of standing orders: the same steps for every group, each with its own
// controls, its own setting and its own kind of waiting request.

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <vector>

#include "engine/ui/Slider.h"
#include "game/bridges/VexaSDK.h"
#include "game/core/GameView.h"
#include "game/employees/EmployeeFixture.h"
#include "game/hiring/CVManager.h"
#include "game/localization/languages.h"
#include "game/ui/ControlGroup.h"
#include "game/ui/EmployeeCanvas2.h"
#include "game/ui/GameUIController.h"
#include "game/ui/StandingOrderControls.h"
#include "support/WorldSteps.h"

namespace cubiklo::testing {
namespace {

// Goes from group to page and back, so two groups sharing a page would fail. The numbers next to
// the range, 0 and 4, and a negative one must give nullopt rather than a nearest group.
TEST(ControlGroupTest, PagesNumberTheGroupsOneToThreeAndNothingElse) {
  for (const ControlGroup group : kControlGroups) {
    EXPECT_EQ(ControlGroupForPage(ControlGroupPage(group)), group) << ControlGroupKey(group);
  }
  for (const int page : {0, 4, -1}) EXPECT_EQ(ControlGroupForPage(page), std::nullopt) << page;
}

class UnlockTest : public EmployeeFixture {
 protected:
  // Has to run before orders or hud is used, since both are null until then. A test that calls it
  // again gets both pointers looked up anew.
  void Start() {
    // Days of a second, so a candidate is waiting when the test begins.
    StartQuiet({"GameStats.OfficeInitialSize=5", "GameStats.DayDurationInSeconds=1",
                "EmployeeCVGenerationStats.DaysBeforeFirstCV=1"});
    engine::SceneObject* canvas = world->FindPath("Canvas");
    orders = canvas->GetComponent<StandingOrderControls>();
    hud = canvas->GetComponent<GameUIController>();
  }
  [[nodiscard]] bool Active(const char* path) const { return world->FindPath(path)->activeSelf(); }
  StandingOrderControls* orders = nullptr;
  GameUIController* hud = nullptr;
};

// Before the unlock, a candidate, a raise request and a holiday request are all waiting. After it,
// only the request that belongs to the unlocked group may be gone, which shows both that the group
// answers its own and that it leaves the other two alone.
TEST_F(UnlockTest, EachGroupUnlocksItsOwnControlsAndAnswersWhatWaitsForIt) {
  struct Case {
    ControlGroup group;
    const char* unlock;
    const char* controls;
  };
  const Case cases[] = {
      {ControlGroup::Intensity, "Canvas/topButton", "Canvas/topGameobject"},
      {ControlGroup::Raises, "Canvas/bottomButton", "Canvas/bottomGameobject"},
      {ControlGroup::Hiring, "Canvas/leftButton", "Canvas/leftGameobject"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(ControlGroupKey(c.group));
    // Starts anew for each case, because the checks below expect the other two groups to be still
    // locked and their settings still 0.
    Start();
    ASSERT_NE(GameMetaManager::CVs().PendingCV(), nullptr);
    EmployeeController* raiser = Hire();
    EmployeeController* resting = Hire();
    ASSERT_NE(raiser, nullptr);
    ASSERT_NE(resting, nullptr);
    // The two requests come from different employees, so that answering one can be told apart from
    // answering the other.
    raiser->employeeCanvas2()->EnablePayRaise("12");
    resting->employeeCanvas2()->EnableHolidays("3");
    ASSERT_TRUE(raiser->employeeCanvas2()->InList());
    ASSERT_TRUE(resting->employeeCanvas2()->InList());
    // Collects every notice, so the later comparison with a one-element list catches a repeated
    // notice as well as a wrong group.
    std::vector<ControlGroup> unlocked;
    const engine::Subscription watch =
        orders->OnGroupUnlocked.Subscribe([&unlocked](ControlGroup g) { unlocked.push_back(g); });

    VexaSDK::Instance()->isVideo = false;  // no host: the video completes at once
    Click(c.unlock);
    EXPECT_EQ(world->FindPath("Canvas/instructions/bg/title/Text")->GetComponent<engine::Text>()->text,
              languages::getText(languages::currentLanguage, ControlGroupKey(c.group)));
    for (const Case& page : cases) {
      const std::string path = "Canvas/instructions/bg/instructions" + std::to_string(ControlGroupPage(page.group));
      EXPECT_EQ(world->FindPath(path)->activeSelf(), page.group == c.group) << path;
    }
    AdvanceFrames(45);  // past the panel's pause, which the video button waits for
    Click("Canvas/instructions/bg/playVideo");

    EXPECT_EQ(unlocked, std::vector<ControlGroup>{c.group});
    EXPECT_FALSE(Active("Canvas/instructions"));
    // Time must run again once the video has closed the panel; a hold left behind would keep the
    // scale at 0.
    EXPECT_EQ(world->time.timeScale, 1.0f);
    for (const Case& other : cases) {
      // Controls and unlock button trade places: for the unlocked group the controls show and the
      // button is hidden, for the other two it is the reverse.
      EXPECT_EQ(Active(other.controls), other.group == c.group) << other.controls;
      EXPECT_EQ(Active(other.unlock), other.group != c.group) << other.unlock;
    }
    const ManagementSettings& root = Root();
    const EmployeeStats& stats = Roster().EmployeeStats();
    // Unlocking puts a starting amount in force for its own group only. With Raises, for example,
    // workLevel stays 0, riseMoney becomes MaxPayRaise and recruitMoney stays 0.
    EXPECT_EQ(root.workLevel, c.group == ControlGroup::Intensity ? 1 : 0);
    EXPECT_EQ(root.riseMoney, c.group == ControlGroup::Raises ? stats.MaxPayRaise : 0);
    // nearbyint follows the current rounding mode, by default to the nearest integer with halves
    // going to the even one, so a factor of 2.5 would give 2.
    EXPECT_EQ(root.recruitMoney,
              c.group == ControlGroup::Hiring ? static_cast<int>(std::nearbyint(stats.moneyFactor)) : 0);
    // The handles stand where the amounts in force are.
    const auto handle = [this](const char* path) {
      return world->FindPath(path)->Find("slider")->GetComponent<engine::Slider>()->value();
    };
    // The sliders read as fractions, not as money: 1 is the full amount just put in force, 0 the
    // untouched setting of a locked group.
    EXPECT_EQ(handle("Canvas/bottomGameobject"), c.group == ControlGroup::Raises ? 1.0f : 0.0f);
    EXPECT_EQ(handle("Canvas/leftGameobject"), c.group == ControlGroup::Hiring ? 1.0f : 0.0f);
    // The fields come in the order intensity, raises, hiring, so the Raises case expects {false,
    // true, false}.
    const Unlocks inSession = GameView(*world).Unlocked();
    EXPECT_EQ(inSession, (Unlocks{c.group == ControlGroup::Intensity, c.group == ControlGroup::Raises,
                                  c.group == ControlGroup::Hiring}));
    // Each line is false for exactly one group: Raises settles the raise request, Intensity the
    // holiday request, and Hiring takes the waiting candidate.
    EXPECT_EQ(raiser->employeeCanvas2()->InList(), c.group != ControlGroup::Raises) << "the raise request";
    EXPECT_EQ(resting->employeeCanvas2()->InList(), c.group != ControlGroup::Intensity) << "the holiday request";
    EXPECT_EQ(GameMetaManager::CVs().PendingCV() == nullptr, c.group == ControlGroup::Hiring) << "the candidate";
  }
}

// Calls the numbered operations directly instead of clicking, and closes the panel each time
// without playing the video.
TEST_F(UnlockTest, TheNumberedOperationsReachTheirGroupsAndNoOther) {
  Start();
  for (const ControlGroup group : kControlGroups) {
    SCOPED_TRACE(ControlGroupKey(group));
    hud->showInstructions(ControlGroupPage(group));
    EXPECT_TRUE(Active("Canvas/instructions"));
    hud->closeInstructions();
    EXPECT_FALSE(Active("Canvas/instructions"));
  }
  hud->showInstructions(4);
  EXPECT_FALSE(Active("Canvas/instructions")) << "a number that names no group opens nothing";
  // Lets a second pass before looking at the time scale, which would not be 1 if one of the
  // openings had left its pause in force.
  AdvanceSeconds(1.0);
  EXPECT_EQ(world->time.timeScale, 1.0f);
}

}  // namespace
}  // namespace cubiklo::testing
