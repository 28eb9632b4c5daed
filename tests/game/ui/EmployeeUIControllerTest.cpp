// The world-space request UI: the standing orders, the signs, the floating amounts.

#include <gtest/gtest.h>

#include "engine/ui/RectTransform.h"
#include "game/employees/EmployeeFixture.h"
#include "game/ui/EmployeeCanvas2.h"
#include "game/ui/EmployeeUIController.h"
#include "game/utils/ui/Tweener.h"
#include "support/WorldSteps.h"

namespace cubiklo::testing {
namespace {

// Both request UIs apply the same standing orders; a test runs against either.
enum class Which { World, Bubble };

// Runs each test once per request UI. Ask hides which one is in use and returns the same Seen for
// both, so the expectations are written once; only a test that needs more than Ask gives looks at
// GetParam itself.
class StandingOrderTest : public EmployeeFixture, public ::testing::WithParamInterface<Which> {
 protected:
  // Together the fields tell three outcomes apart: shown with no answers is a request waiting for
  // the player, an answer without shown is a standing order at work, and neither means the request
  // was dropped.
  struct Seen {
    std::vector<bool> answers;
    bool shown = false;
    std::string text;
  };
  // Asks through employee `e`'s UI of the kind under test and reports what became of it.
  Seen Ask(EmployeeController* e, RequestType type, const std::string& text) {
    Seen seen;
    if (GetParam() == Which::World) {
      EmployeeUIController* ui = e->GetEmployeeUIController();
      // Local to this branch because the handler writes into seen by reference. Ask therefore
      // reports only the answers given while EnableUI runs; a later click needs a subscription of
      // its own.
      engine::Subscription s = ui->OnRequestAnswered.Subscribe([&](bool a) { seen.answers.push_back(a); });
      ui->EnableUI(type, text);
      engine::SceneObject* sign = type == RequestType::PayRaise ? ui->payRaise.Get() : ui->holidays.Get();
      // The sign must be the current one, be switched on and have its answer buttons beside it; a
      // sign without buttons doesn't count as shown.
      seen.shown = ui->activeObject() == sign && sign->activeSelf() && ui->answerRequest->activeSelf();
      // A sign gets its label when it first shows; one a standing order answered has none.
      const engine::Ref<engine::Text>& label = type == RequestType::PayRaise ? ui->payRaiseText : ui->holidaysText;
      if (label) seen.text = label->text;
    } else {
      EmployeeCanvas2* bubble = e->employeeCanvas2();
      engine::Subscription s = bubble->OnRequestAnswered.Subscribe([&](bool a) { seen.answers.push_back(a); });
      bubble->EnableUI(type, text);
      engine::SceneObject* sign = type == RequestType::PayRaise ? bubble->payRaise.Get() : bubble->holidays.Get();
      // A bubble has no separate answer object to check, but it has to be in the list as well as
      // active.
      seen.shown = bubble->InList() && bubble->gameObject().activeSelf() && sign->activeSelf();
      seen.text = (type == RequestType::PayRaise ? bubble->payRaiseText : bubble->holidaysText)->text;
    }
    return seen;
  }
  // Employees frozen, so that nothing but the test asks anything.
  EmployeeController* FrozenHire() {
    // Passes a failed hire on as null, so the tests assert before they touch the UI.
    EmployeeController* e = Hire();
    if (e != nullptr) e->holidayEnd = 1;
    return e;
  }
};

TEST_P(StandingOrderTest, HolidayRequestsFollowTheWorkIntensity) {
  struct Case {
    int workLevel;
    bool shown;
    std::vector<bool> answers;
  };
  // Level 0 leaves the choice to the player, 1 grants and 3 refuses. Levels 4 and -1 lie outside
  // the known orders: nothing is shown and nothing is answered. Level 2 is absent because its
  // answer depends on the one before; the next test covers it.
  const Case cases[] = {
      {0, true, {}}, {1, false, {true}}, {3, false, {false}}, {4, false, {}}, {-1, false, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.workLevel);
    StartQuiet();
    EmployeeController* e = FrozenHire();
    ASSERT_NE(e, nullptr);
    // Set before asking, since the order is applied during the EnableUI call and not afterwards.
    Root().workLevel = c.workLevel;
    const Seen seen = Ask(e, RequestType::Holidays, "3");
    EXPECT_EQ(seen.shown, c.shown);
    EXPECT_EQ(seen.answers, c.answers);
    // A world-space sign that never showed has no label, so there is text to compare only in the
    // shown case.
    if (c.shown) {
      EXPECT_EQ(seen.text, "3");
    }
  }
}

TEST_P(StandingOrderTest, NormalIntensityGrantsAndRefusesInTurnAcrossEmployees) {
  StartQuiet();
  EmployeeController* a = FrozenHire();
  EmployeeController* b = FrozenHire();
  ASSERT_TRUE(a && b);
  Root().workLevel = 2;
  ASSERT_TRUE(Root().isHoliday) << "a new game starts with a grant";
  std::vector<bool> answers;
  // The order of employees matters: a turn kept per employee would give true, true, false, false,
  // while one shared by the whole office gives true, false, true, false.
  for (EmployeeController* e : {a, b, a, b}) {
    const Seen seen = Ask(e, RequestType::Holidays, "3");
    // Exactly one answer is required before front() is read, which would be undefined on an empty
    // vector.
    ASSERT_EQ(seen.answers.size(), 1u);
    answers.push_back(seen.answers.front());
  }
  EXPECT_EQ(answers, (std::vector<bool>{true, false, true, false}));
  // Four answers flip the shared turn four times, which brings it back to a grant.
  EXPECT_TRUE(Root().isHoliday);
}

TEST_P(StandingOrderTest, AutomaticRaisesGrantUpToTheAmountAndRefuseAbove) {
  struct Case {
    bool autoRise;
    const char* asked;
    bool shown;
    std::vector<bool> answers;
  };
  // With a limit of 40, asking for exactly 40 is still granted and 41 is the first refusal; 0 is
  // granted too. The last case turns the order off, and the same 40 then waits for the player.
  const Case cases[] = {
      {true, "40", false, {true}},
      {true, "41", false, {false}},
      {true, "0", false, {true}},
      {false, "40", true, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.asked) + (c.autoRise ? " automatic" : " by hand"));
    StartQuiet();
    EmployeeController* e = FrozenHire();
    ASSERT_NE(e, nullptr);
    Root().isAutoRise = c.autoRise;
    Root().riseMoney = c.autoRise ? 40 : 0;
    const Seen seen = Ask(e, RequestType::PayRaise, c.asked);
    EXPECT_EQ(seen.shown, c.shown);
    EXPECT_EQ(seen.answers, c.answers);
    if (c.shown) {
      // Only the by-hand case is shown and it asks for 40, so the text can be written out; the UI
      // adds the dollar sign to the bare number.
      EXPECT_EQ(seen.text, "$40");
    }
  }
}

// A raise above the money in the account is marked (the amount red, a note shown) and the
// answer stays possible; the mark follows the account while the request waits.
TEST_P(StandingOrderTest, ARaiseTheAccountCannotPayIsMarkedUntilItCan) {
  struct Case {
    int money;
    const char* asked;
    bool marked;
  };
  const Case cases[] = {
      {100, "40", false},  // plenty
      {40, "40", false},   // just enough
      {39, "40", true},    // one short
      {0, "15", true},     // an empty account
      {-20, "15", true},   // in debt
      {5, "0", false},     // nothing asked
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.money) + " for " + c.asked);
    StartQuiet();
    EmployeeController* e = FrozenHire();
    ASSERT_NE(e, nullptr);
    MoneyManager& account = GameMetaManager::Money();
    // Brings the account to the wanted sum from any start by removing the difference, which may be
    // negative: from 0 to 100 it removes -100, which adds 100.
    account.RemoveMoney(account.CurrentMoney() - c.money);
    ASSERT_EQ(account.CurrentMoney(), c.money);
    // Bound by reference, because the mark is read again after each later Ask and a copy would
    // keep the first result.
    const AffordMark& mark =
        GetParam() == Which::World ? e->GetEmployeeUIController()->raiseMark : e->employeeCanvas2()->raiseMark;
    const Seen seen = Ask(e, RequestType::PayRaise, c.asked);
    // No standing order is set, so the sign shows however little money there is; the mark is a
    // warning and holds nothing back.
    ASSERT_TRUE(seen.shown);
    EXPECT_EQ(mark.Shown(), c.marked);
    EXPECT_EQ(mark.amount->color, c.marked ? mark.shortColor : mark.color);
    // The rest follows the mark going off and on again, which only the short cases can do.
    if (!c.marked) continue;
    // Money comes in while the request waits: the next frame's sign is no longer marked.
    account.AddMoney(100);
    // Calling EnableUI again stands in for the next frame of a waiting request. The added 100 is
    // enough in each marked case: 39 becomes 139 against 40, 0 becomes 100 and -20 becomes 80
    // against 15.
    Ask(e, RequestType::PayRaise, c.asked);
    EXPECT_FALSE(mark.Shown());
    EXPECT_EQ(mark.amount->color, mark.color);
    // Short again, the raise can be granted all the same.
    account.RemoveMoney(account.CurrentMoney() - c.money);
    // The account is back at the sum of the case, so the mark has to return before the raise is
    // accepted.
    Ask(e, RequestType::PayRaise, c.asked);
    EXPECT_TRUE(mark.Shown());
    // Collected apart from Ask, so the single true expected at the end can come only from
    // AcceptRequest.
    std::vector<bool> answers;
    if (GetParam() == Which::World) {
      EmployeeUIController* ui = e->GetEmployeeUIController();
      engine::Subscription s = ui->OnRequestAnswered.Subscribe([&](bool a) { answers.push_back(a); });
      ui->AcceptRequest();
    } else {
      EmployeeCanvas2* bubble = e->employeeCanvas2();
      engine::Subscription s = bubble->OnRequestAnswered.Subscribe([&](bool a) { answers.push_back(a); });
      bubble->AcceptRequest();
    }
    EXPECT_EQ(answers, (std::vector<bool>{true}));
  }
}

INSTANTIATE_TEST_SUITE_P(BothUIs, StandingOrderTest, ::testing::Values(Which::World, Which::Bubble),
                         [](const ::testing::TestParamInfo<Which>& info) {
                           // GoogleTest puts this at the end of each test's name, so the two must
                           // differ and consist of letters, digits or underscores.
                           return info.param == Which::World ? std::string("WorldSpace") : std::string("Bubble");
                         });

class WorldUITest : public EmployeeFixture {
 protected:
  // Gives the UI of one frozen employee, or null if the hire failed. The employee is kept in the
  // fixture so that a test can unfreeze it or give it a request.
  EmployeeUIController* Start() {
    StartQuiet();
    employee = Hire();
    if (employee == nullptr) return nullptr;
    employee->holidayEnd = 1;
    world->Tick(testsupport::kFrame);
    return employee->GetEmployeeUIController();
  }
  EmployeeController* employee = nullptr;
};

TEST_F(WorldUITest, MoneyAmountsReadSignedWithTheGainOrLossColour) {
  struct Case {
    int money;
    const char* text;
    bool gain;
  };
  // Zero is the edge case: it has no sign and takes the loss colour, so only a sum above zero
  // counts as a gain.
  for (const Case c : {Case{5, "+5 $", true}, Case{0, "0 $", false}, Case{-12, "-12 $", false}}) {
    SCOPED_TRACE(c.money);
    EmployeeUIController* ui = Start();
    ASSERT_NE(ui, nullptr);
    ui->EnableMoneyChange(c.money);
    EXPECT_TRUE(ui->moneyBalanceChange->gameObject().activeSelf());
    EXPECT_EQ(ui->moneyBalanceChangeText->text, c.text);
    EXPECT_EQ(ui->moneyBalanceChangeText->color, c.gain ? ui->greenColor : ui->redColor);
  }
}

TEST_F(WorldUITest, ASecondAmountWhileShowingChangesTheTextWithoutRestartingAndTheEndHidesIt) {
  EmployeeUIController* ui = Start();
  ASSERT_NE(ui, nullptr);
  ui->EnableMoneyChange(5);
  AdvanceSeconds(0.3);
  const float into = ui->moneyBalanceChange->CurrentTime();
  // Makes sure the animation is well under way; otherwise going on and starting over would look
  // the same below.
  ASSERT_GT(into, 0.2f);
  ui->EnableMoneyChange(-6);
  EXPECT_EQ(ui->moneyBalanceChangeText->text, "-6 $");
  EXPECT_EQ(ui->moneyBalanceChangeText->color, ui->redColor);
  // After a restart the time would stand at about one frame, far below the value read before the
  // second amount.
  world->Tick(testsupport::kFrame);
  EXPECT_GT(ui->moneyBalanceChange->CurrentTime(), into) << "the animation went on";
  ASSERT_TRUE(AdvanceUntil([&] { return !ui->moneyBalanceChange->gameObject().activeSelf(); }, 2.0));
  // Reset for the next amount: back at its start.
  EXPECT_EQ(ui->moneyBalanceChange->gameObject().GetComponent<engine::RectTransform>()->anchoredPosition,
            (engine::Vec2{0.0f, 112.0f}));
}

TEST_F(WorldUITest, OneSignAtATimeAndTheNewestReplacesTheOlder) {
  EmployeeUIController* ui = Start();
  ASSERT_NE(ui, nullptr);
  // The signs are switched straight from one to the next, with no DisableAll between, so each call
  // has to put away the one before it.
  ui->EnableForceWork();
  EXPECT_EQ(ui->activeObject(), ui->forceWork.Get());
  ui->EnablePayRaise("$12");
  EXPECT_EQ(ui->activeObject(), ui->payRaise.Get());
  EXPECT_FALSE(ui->forceWork->activeSelf());
  EXPECT_TRUE(ui->answerRequest->activeSelf());
  // The same sign is already up here, so the call must refresh the text even though the active
  // object stays the same.
  ui->EnablePayRaise("$13");
  EXPECT_EQ(ui->payRaiseText->text, "$13") << "the text follows every call";
  ui->EnableFire();
  EXPECT_FALSE(ui->payRaise->activeSelf());
  // Firing asks nothing, so the answer buttons go together with the raise they belonged to.
  EXPECT_FALSE(ui->answerRequest->activeSelf());
  EXPECT_TRUE(ui->fire->activeSelf());
  ui->DisableAll();
  EXPECT_EQ(ui->activeObject(), nullptr);
  EXPECT_FALSE(ui->fire->activeSelf());
}

TEST_F(WorldUITest, AnAnswerShowsItsFaceAndAPaidRaiseItsNoticeThatGoAwayByThemselves) {
  EmployeeUIController* ui = Start();
  ASSERT_NE(ui, nullptr);
  // Unfreezes the employee that Start froze, as the answer has to reach it and be paid.
  employee->holidayEnd = 0;
  employee->NextRequest = RequestType::PayRaise;
  // The same 30 is given to the sign as text just below; the employee's value and the text have to
  // agree for the checks on the account and the notice.
  employee->RequestValue = 30;
  ui->EnableUI(RequestType::PayRaise, "30");
  int yays = 0;
  engine::Subscription s = Roster().OnAnswerYay.Subscribe([&] { ++yays; });
  Click("employeeUI1/canvas/answerRequest/accept");
  EXPECT_EQ(yays, 1);
  EXPECT_EQ(Money(), -30);
  EXPECT_TRUE(ui->happyFace->activeSelf());
  EXPECT_EQ(ui->payRaiseFeedback->text, "-30 $");
  EXPECT_TRUE(ui->payRaiseFeedback->gameObject().activeSelf());
  EXPECT_EQ(ui->activeObject(), nullptr) << "the employee closed the request";
  // The click must not stay recorded once the request is closed.
  EXPECT_FALSE(ui->requestClicked);
  // Long enough for both the face and the notice to run out, with no call to hide them.
  AdvanceSeconds(2.0);
  EXPECT_FALSE(ui->happyFace->activeSelf());
  EXPECT_FALSE(ui->payRaiseFeedback->gameObject().activeSelf());
}

TEST_F(WorldUITest, AForceWorkButtonLeftOverFromAnEpisodeThatEndedByItselfIsWithdrawn) {
  // Equal limits fix the length at one second, so the waits below don't depend on chance.
  StartQuiet({"EmployeeAIStats.minProcrastinateTime=1", "EmployeeAIStats.maxProcrastinateTime=1"});
  EmployeeController* e = Hire(1.0f);
  ASSERT_NE(e, nullptr);
  ASSERT_TRUE(AdvanceUntil([&] { return StateOf(e) == "procrastinate"; }, 5.0));
  // The state changes first; the button is looked for one frame later.
  world->Tick(testsupport::kFrame);
  EmployeeUIController* ui = e->GetEmployeeUIController();
  ASSERT_EQ(ui->activeObject(), ui->forceWork.Get());
  // The episode ends by itself when the request timer runs out.
  Machine(e).LastActionTime = Machine(e).NextRequestTime;
  // No button is clicked here, so the sign has to be taken down by the change of state alone.
  ASSERT_TRUE(AdvanceUntil([&] { return StateOf(e) == "start"; }, 2.0));
  EXPECT_EQ(ui->activeObject(), nullptr);
  EXPECT_FALSE(ui->forceWork->activeSelf());
}

TEST_F(WorldUITest, TheForceWorkButtonCostsARefusalAndSendsTheEmployeeBack) {
  StartQuiet({"EmployeeAIStats.minProcrastinateTime=1", "EmployeeAIStats.maxProcrastinateTime=1",
              "EmployeeAIStats.requestDeniedHappiness=0.25"});
  EmployeeController* e = Hire(1.0f);
  ASSERT_NE(e, nullptr);
  ASSERT_TRUE(AdvanceUntil([&] { return StateOf(e) == "procrastinate"; }, 5.0));
  world->Tick(testsupport::kFrame);
  // Counts the events rather than noting that one came, so a click reported twice fails the check.
  int back = 0;
  engine::Subscription s = Roster().OnBackToWork.Subscribe([&] { ++back; });
  Click("employeeUI1/canvas/forceWork");
  EXPECT_EQ(back, 1);
  EXPECT_EQ(StateOf(e), "start");
  // The click costs as much as a denied request: 1 - 0.25 = 0.75. The tolerance allows for float
  // rounding.
  EXPECT_NEAR(Machine(e).Happiness, 0.75f, 1e-5f);
  EXPECT_EQ(e->GetEmployeeUIController()->activeObject(), nullptr);
}

}  // namespace
}  // namespace cubiklo::testing
