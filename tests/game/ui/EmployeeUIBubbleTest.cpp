// The screen-space request bubbles: their slots in the list, and that a bubble never
// outlives its request or its employee.

#include <gtest/gtest.h>

#include <algorithm>

#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/employees/EmployeeFixture.h"
#include "game/ui/EmployeeCanvas2.h"
#include "game/ui/EmployeeUIController.h"
#include "game/ui/RequestList.h"
#include "support/WorldSteps.h"

namespace cubiklo::testing {
namespace {

// Runs a small office in a test world and follows each pay-raise or holiday request from the
// employee to its bubble and back. Start has to come first: it builds the game at office size 5
// and finds the list that the tests then read. Asking pushes an employee into the request state,
// which puts its bubble in the list; the answer travels back from the bubble to the employee's
// state and the account. The tests check the list right after a request ends, and again after time
// has passed where rows slide or objects are destroyed.
constexpr float kRow = RequestList::kRowSpacing;

class BubbleTest : public EmployeeFixture {
 protected:
  // From size 5 on requests go to the bubbles.
  void Start(std::vector<std::string> more = {}) {
    more.push_back("GameStats.OfficeInitialSize=5");
    StartQuiet(more);
    // Looked up on each Start, so a test that starts one game per case reads the list of the
    // latest one.
    list = world->FindObject("showUnified", true);
    // The HUD shows the list's panel when the office grows to 5; this game starts there.
    for (engine::SceneObject* o = list; o != nullptr; o = o->parent()) o->SetActive(true);
  }
  static engine::Vec2 Place(EmployeeCanvas2* bubble) {
    return bubble->gameObject().GetComponent<engine::RectTransform>()->anchoredPosition;
  }
  // An employee whose pay-raise request is waiting in its bubble.
  EmployeeController* Asking() {
    // Null when the hire fails, so callers assert on the result before using it.
    EmployeeController* e = Hire();
    if (e == nullptr) return nullptr;
    // The kind and the amount are set before the state is entered, so the request that starts
    // there already has them.
    e->NextRequest = RequestType::PayRaise;
    e->RequestValue = 12;
    Machine(e).UpdateState2(StateNamed(e, "request"));
    // One frame lets the request reach the bubble. With a standing order the answer falls inside
    // this helper too, so a test must subscribe before calling it.
    world->Tick(testsupport::kFrame);
    return e;
  }
  engine::SceneObject* list = nullptr;
};

TEST_F(BubbleTest, BubblesTakeRowsInOrderAndMoveUpWhenOneLeaves) {
  Start();
  std::vector<EmployeeCanvas2*> bubbles;
  for (int i = 0; i < 3; ++i) {
    EmployeeController* e = Hire();
    ASSERT_NE(e, nullptr);
    // Freezes the employee, so the only requests in these bubbles are the ones made here.
    e->holidayEnd = 1;
    bubbles.push_back(e->employeeCanvas2());
    bubbles.back()->EnablePayRaise("1" + std::to_string(i));
  }
  // Bubbles slide to their rows and the places are compared exactly, so they need time to settle.
  // Row n ends at y = -n * kRow.
  AdvanceSeconds(2.0);
  ASSERT_EQ(list->childCount(), 3u);
  EXPECT_EQ(Place(bubbles[0]), (engine::Vec2{0.0f, 0.0f}));
  EXPECT_EQ(Place(bubbles[1]), (engine::Vec2{0.0f, -kRow}));
  EXPECT_EQ(Place(bubbles[2]), (engine::Vec2{0.0f, -2.0f * kRow}));
  // Asking again keeps the place in the list.
  bubbles[0]->EnableHolidays("3");
  EXPECT_EQ(&list->child(0), &bubbles[0]->gameObject());

  bubbles[0]->AcceptRequest();
  EXPECT_EQ(list->childCount(), 2u) << "off the list in the same frame";
  // No tick has run since the answer, so hiding the bubble and moving it to kHiddenY both happen
  // within the call.
  EXPECT_FALSE(bubbles[0]->gameObject().activeSelf());
  EXPECT_EQ(Place(bubbles[0]), (engine::Vec2{0.0f, EmployeeCanvas2::kHiddenY}));
  world->Tick(testsupport::kFrame);
  // The second bubble goes from -kRow to 0; after a single frame it has to be strictly between the
  // two.
  EXPECT_GT(Place(bubbles[1]).y, -kRow) << "sliding, not jumping";
  EXPECT_LT(Place(bubbles[1]).y, 0.0f);
  AdvanceSeconds(1.0);
  EXPECT_EQ(Place(bubbles[1]), (engine::Vec2{0.0f, 0.0f}));
  EXPECT_EQ(Place(bubbles[2]), (engine::Vec2{0.0f, -kRow}));
}

// More requests than the screen holds: the rest wait below, the arrow says how many, and
// every one can be brought up and answered. The backdrop holds only the rows on screen.
TEST_F(BubbleTest, EveryWaitingRequestCanBeReachedThroughTheList) {
  Start({"EmployeeStats.MoneyGenerated=0"});
  auto* canvas = list->GetComponentInParent<engine::Canvas>();
  ASSERT_NE(canvas, nullptr);
  canvas->size.y = 600.0f;  // a short window: fewer rows than requests
  const RequestList* rows = RequestList::Of(*list);
  ASSERT_NE(rows, nullptr);
  std::vector<EmployeeController*> asking;
  for (int i = 0; i < 6; ++i) asking.push_back(Asking());
  ASSERT_EQ(std::count(asking.begin(), asking.end(), nullptr), 0);
  AdvanceSeconds(0.5);
  // Read after the canvas is made shorter, since the number of rows depends on its height; the
  // checks below are written in terms of it.
  const int fit = rows->Rows();
  ASSERT_LT(fit, 6) << "the test needs more requests than rows";
  ASSERT_EQ(rows->Count(), 6);
  // Requests that wait off screen stay children of the list with their own first child switched
  // off, so childCount alone can't tell what is visible.
  const auto onScreen = [&] {
    int n = 0;
    for (std::size_t i = 0; i < list->childCount(); ++i) n += list->child(i).child(0).activeSelf() ? 1 : 0;
    return n;
  };
  EXPECT_EQ(onScreen(), fit);
  engine::SceneObject* below = world->FindObject("moreBelow", true);
  ASSERT_NE(below, nullptr);
  EXPECT_TRUE(below->activeSelf());
  // The label counts the requests out of sight: with room for 4 of the 6 it reads 2.
  EXPECT_EQ(below->Find("Text")->GetComponent<engine::Text>()->text, "还有 " + std::to_string(6 - fit) + " 个");
  // Leaves less than two row heights for the edges. With 4 rows the bound is 6 rows, which a
  // backdrop sized for all six requests would not pass.
  const float height = list->parent()->GetComponent<engine::RectTransform>()->sizeDelta.y;
  EXPECT_LT(height, RequestList::kRowSpacing * static_cast<float>(fit + 2)) << "the backdrop holds its rows";

  // The arrow brings the last one up; answering them all through the list leaves none.
  for (int i = 0; i < 6 - fit; ++i) Click("Canvas/right/moreBelow");
  EXPECT_FALSE(below->activeSelf());
  EXPECT_TRUE(world->FindObject("moreAbove", true)->activeSelf());
  AdvanceSeconds(0.5);
  int answered = 0;
  // The guard ends the loop if a request never leaves, so the test fails on the counts below
  // instead of hanging.
  for (int guard = 0; rows->Count() > 0 && guard < 20; ++guard) {
    for (std::size_t i = 0; i < list->childCount(); ++i) {
      if (!list->child(i).child(0).activeSelf()) continue;
      list->child(i).GetComponent<EmployeeCanvas2>()->AcceptRequest();
      ++answered;
      // Answering takes the bubble out of the list and shifts the indices, so the scan starts
      // afresh for the next one.
      break;
    }
    // Gives the list time to fill the freed row before the next pass looks for a bubble on screen.
    AdvanceSeconds(0.2);
  }
  EXPECT_EQ(answered, 6);
  EXPECT_EQ(rows->Count(), 0);
  EXPECT_FALSE(list->parent()->GetComponent<engine::Image>()->enabled()) << "no backdrop without requests";
}

TEST_F(BubbleTest, ARequestFromSizeFiveWaitsInItsBubbleAndItsAnswerReachesTheEmployee) {
  // Without earnings the raise is the only thing that moves the account: 0 - 12 = -12, paid
  // although it leaves a debt.
  Start({"EmployeeStats.MoneyGenerated=0"});
  EmployeeController* e = Asking();
  ASSERT_NE(e, nullptr);
  EmployeeCanvas2* bubble = e->employeeCanvas2();
  EXPECT_TRUE(bubble->InList());
  EXPECT_EQ(bubble->payRaiseText->text, "$12") << "an amount reads as money";
  EXPECT_EQ(e->GetEmployeeUIController()->activeObject(), nullptr) << "the world-space UI stays quiet";
  // Neither the player (0) nor a standing order (1), so an answer that never arrives can't pass
  // the check.
  int answered = -1;
  engine::Subscription s =
      Roster().OnRequestAnswered.Subscribe([&](EmployeeController*, bool, int by) { answered = by; });
  // Goes through the button itself, so its connection to the bubble is tested as well.
  Click(bubble->gameObject().Path() + "/bg/accept");
  EXPECT_EQ(answered, 0) << "by the player";
  EXPECT_EQ(Money(), -12);
  EXPECT_EQ(StateOf(e), "start");
  EXPECT_FALSE(bubble->InList());
}

// However a request ends without its bubble, the bubble leaves the list with it.
TEST_F(BubbleTest, ABubbleLeavesTheListWhenItsRequestEndsAnotherWay) {
  struct Case {
    const char* how;
  };
  for (const Case c : {Case{"timeout"}, Case{"world-space answer"}, Case{"force work"}, Case{"rage"}}) {
    SCOPED_TRACE(c.how);
    // Equal limits take the chance out of the request time, so the timeout at 2 s fits the 4 s
    // wait below.
    Start({"EmployeeAIStats.minRequestTime=2", "EmployeeAIStats.maxRequestTime=2", "EmployeeStats.MoneyGenerated=0"});
    EmployeeController* e = Asking();
    ASSERT_NE(e, nullptr);
    EmployeeCanvas2* bubble = e->employeeCanvas2();
    ASSERT_TRUE(bubble->InList());
    const std::string how = c.how;
    if (how == "timeout") {
      ASSERT_TRUE(AdvanceUntil([&] { return StateOf(e) != "request"; }, 4.0));
    } else if (how == "world-space answer") {
      // The world-space UI shows nothing by itself at this office size, so the request is put
      // there first and then declined past the bubble.
      e->GetEmployeeUIController()->EnablePayRaise("$12");
      e->GetEmployeeUIController()->DeclineRequest();
    } else if (how == "force work") {
      e->OnForceWork();
    } else {
      Machine(e).UpdateState2(StateNamed(e, "leaving"));
      e->ReleaseEmployee();
    }
    EXPECT_FALSE(bubble->InList());
    EXPECT_EQ(list->childCount(), 0u);
    // A stale answer through it (the HUD walks the list) reaches nobody.
    const int money = Money();
    const std::string state = StateOf(e);
    bubble->AcceptRequest();
    EXPECT_EQ(Money(), money);
    if (how == "rage") {
      EXPECT_EQ(StateOf(e), state) << "no answer undoes a rage";
    }
  }
}

TEST_F(BubbleTest, ABubbleGoesWithItsEmployee) {
  Start();
  EmployeeController* fired = Asking();
  EmployeeController* jumper = Asking();
  ASSERT_TRUE(fired && jumper);
  // These references turn false once the bubble is destroyed; a plain pointer could not be tested
  // after that.
  engine::Ref<EmployeeCanvas2> firedBubble(fired->employeeCanvas2());
  engine::Ref<EmployeeCanvas2> jumperBubble(jumper->employeeCanvas2());
  ASSERT_EQ(list->childCount(), 2u);
  fired->OnFired();
  EXPECT_EQ(list->childCount(), 1u) << "off the list at once";
  jumper->DestroyEmployee(true);
  EXPECT_EQ(list->childCount(), 0u);
  // Leaving the list is immediate, but the bubbles themselves are expected gone only after a
  // frame.
  world->Tick(testsupport::kFrame);
  EXPECT_FALSE(firedBubble);
  EXPECT_FALSE(jumperBubble);
}

TEST_F(BubbleTest, AFrozenEmployeeTakesNoAnswerAtGameOver) {
  Start();
  EmployeeController* e = Asking();
  ASSERT_NE(e, nullptr);
  GameMetaManager::OnLoseGame.Raise();
  // Read after the loss is raised, so only the answer that follows can make a difference.
  const int money = Money();
  e->employeeCanvas2()->AcceptRequest();
  EXPECT_EQ(Money(), money) << "no raise is paid after the game is lost";
  EXPECT_FALSE(e->employeeCanvas2()->InList());
}

TEST_F(BubbleTest, AStandingOrderAnswersWithoutEverShowingTheBubble) {
  Start();
  Root().isAutoRise = true;
  // The limit of 20 covers the 12 that Asking requests, so the order grants it.
  Root().riseMoney = 20;
  int answered = -1;
  engine::Subscription s =
      Roster().OnRequestAnswered.Subscribe([&](EmployeeController*, bool, int by) { answered = by; });
  EmployeeController* e = Asking();
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(answered, 1) << "by a standing order";
  EXPECT_FALSE(e->employeeCanvas2()->InList());
  EXPECT_EQ(Money(), -12);
  EXPECT_EQ(StateOf(e), "start");
}

}  // namespace
}  // namespace cubiklo::testing
