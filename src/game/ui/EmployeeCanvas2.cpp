/*
 * Moves one employee's request bubble between the request list and the hidden store; being a child
 * of the list is what marks a waiting request. EnableUI runs every frame and hands the request to
 * the standing orders, with showing the bubble as the alternative. Show joins the list, and Update
 * then slides the bubble towards the row that its place among the list's children gives it. An
 * answer raises the roster's event, then the bubble's own, and ends in hide, which returns it to
 * the store.
 */
#include "game/ui/EmployeeCanvas2.h"

#include <cmath>

#include "engine/Time.h"
#include "engine/WiringFaults.h"
#include "engine/World.h"
#include "engine/ui/RectTransform.h"
#include "game/core/GameMetaManager.h"
#include "game/employees/EmployeeManager.h"
#include "game/ui/RequestList.h"
#include "game/ui/StandingOrders.h"

namespace cubiklo {
namespace {

void SetShown(const engine::Ref<engine::SceneObject>& object, bool shown) {
  if (engine::SceneObject* o = object.Get()) o->SetActive(shown);
}

// Writes the label just when the text differs, since a waiting request comes through here every
// frame.
void SetText(const engine::Ref<engine::Text>& label, const std::string& text) {
  if (engine::Text* t = label.Get(); t != nullptr && t->text != text) t->text = text;
}

// Moves `object` under `parent` keeping its place in the canvas, so it slides on from there.
void Reparent(engine::SceneObject& object, engine::SceneObject& parent) {
  // The canvas rectangle is read before and after the change of parent, and the difference is
  // added back. A bubble at x 100 that would land at x 40 gets 60 added, so it does not jump.
  auto* rect = object.GetComponent<engine::RectTransform>();
  const engine::Rect before = rect != nullptr ? rect->CanvasRect() : engine::Rect{};
  object.SetParent(&parent, false);
  if (rect == nullptr) return;
  const engine::Rect after = rect->CanvasRect();
  rect->anchoredPosition = rect->anchoredPosition + engine::Vec2{before.x - after.x, before.y - after.y};
}

}  // namespace

engine::SceneObject* EmployeeCanvas2::showParent() {
  // Searched by name while the reference is empty, then kept, so the calls of every frame do not
  // search again.
  if (!showParent_) showParent_ = world().FindObjectKept("showUnified", true);
  return showParent_.Get();
}

engine::SceneObject* EmployeeCanvas2::hideParent() {
  if (!hideParent_) hideParent_ = world().FindObjectKept("hideUnified", true);
  return hideParent_.Get();
}

bool EmployeeCanvas2::InList() const {
  // Reads the kept reference and never searches, so the answer is false until showParent() has
  // found the list.
  const engine::SceneObject* list = showParent_.Get();
  return list != nullptr && gameObject().parent() == list;
}

void EmployeeCanvas2::EnableUI(RequestType requestType, const std::string& text) {
  ApplyStandingOrders(*this, byStandingOrder_, requestType, text, [&] {
    if (requestType == RequestType::Holidays) {
      EnableHolidays(text);
    } else {
      // Amounts read as money, as over the employee's head: 30 dollars read $30.
      EnablePayRaise("$" + text);
      // The amount is read from the bare text, without the dollar sign. Repeating this every frame
      // lets the mark follow the account while the request waits.
      raiseMark.Show(AffordMark::AffordableNow(AffordMark::AmountIn(text)));
    }
  });
}

void EmployeeCanvas2::Show() {
  engine::SceneObject* list = showParent();
  if (list == nullptr) return;
  // Must be read before the bubble is moved and switched on; afterwards it would be true each time
  // and OnControlsShown would not be raised for a new bubble.
  const bool wasShown = gameObject().activeInHierarchy();
  // A bubble already in the list keeps its place; one that joins goes last.
  if (gameObject().parent() != list) Reparent(gameObject(), *list);
  gameObject().SetActive(true);
  if (EmployeeManager* roster = GameMetaManager::Roster(); roster != nullptr && owner_ != nullptr && !wasShown) {
    roster->OnControlsShown.Raise(owner_);
  }
}

void EmployeeCanvas2::EnablePayRaise(const std::string& text) {
  Show();
  SetShown(payRaise, true);
  SetShown(holidays, false);
  SetText(payRaiseText, text);
}

void EmployeeCanvas2::EnableHolidays(const std::string& text) {
  Show();
  SetShown(holidays, true);
  SetShown(payRaise, false);
  SetText(holidaysText, text);
}

void EmployeeCanvas2::Update() {
  engine::SceneObject* list = showParent_.Get();
  if (list == nullptr || gameObject().parent() != list) return;
  auto* rect = engine::RequireComponent<engine::RectTransform>(*this, "RectTransform");
  if (rect == nullptr) return;
  // The slot is the bubble's index among the list's children, so when one above leaves, the goal
  // of this one moves up by itself.
  std::size_t slot = 0;
  while (slot < list->childCount() && &list->child(slot) != &gameObject()) ++slot;
  // A list that holds fewer rows than wait shows a window onto them; the rest wait off it.
  const RequestList* rows = RequestList::Of(*list);
  const int row = static_cast<int>(slot);
  const bool onScreen = rows == nullptr || rows->Shows(row);
  // The first child is switched, not the bubble: Show reads the bubble's own state to tell a new
  // request from one already waiting, and scrolling off the window must not look like a new one.
  if (gameObject().childCount() > 0 && gameObject().child(0).activeSelf() != onScreen) {
    gameObject().child(0).SetActive(onScreen);
  }
  // Without a RequestList slot 2 lies at -510, two spacings of 255 down.
  const engine::Vec2 goal{0.0f, rows != nullptr ? rows->RowY(row) : -kSlotSpacing * static_cast<float>(slot)};
  // Nobody sees a row off the screen move: it waits where it will come on from.
  if (!onScreen) {
    if (rect->anchoredPosition != goal) rect->anchoredPosition = goal;
    return;
  }
  const engine::Vec2 delta = goal - rect->anchoredPosition;
  const float distance = std::sqrt(delta.x * delta.x + delta.y * delta.y);
  const float step = speed * time().deltaTime;
  // At speed 1500 and a frame of 0.02 s the step is 30, so a slide of 255 takes eight full steps
  // and snaps over the last 15. The test also covers a distance of zero, which would otherwise
  // divide by zero.
  rect->anchoredPosition = distance <= step ? goal : rect->anchoredPosition + delta * (step / distance);
}

// A request under a standing order is answered without the bubble joining the list, so the flag
// has to count too, or the answer would raise no events.
bool EmployeeCanvas2::HasRequest() const { return InList() || byStandingOrder_; }

void EmployeeCanvas2::AcceptRequest() {
  if (HasRequest()) {
    if (EmployeeManager* roster = GameMetaManager::Roster()) roster->OnAnswerYay.Raise();
    // Raised before hide, so listeners still find the bubble in the list if it was there.
    OnRequestAnswered.Raise(true);
  }
  hide();
}

void EmployeeCanvas2::DeclineRequest() {
  if (HasRequest()) {
    if (EmployeeManager* roster = GameMetaManager::Roster()) roster->OnAnswerCry.Raise();
    OnRequestAnswered.Raise(false);
  }
  hide();
}

void EmployeeCanvas2::hide() {
  if (engine::SceneObject* store = hideParent(); store != nullptr && gameObject().parent() != store) {
    gameObject().SetParent(store, false);
  }
  // Reparent keeps the canvas place, so the next Show starts from down here and Update slides the
  // bubble up to its row.
  if (auto* rect = gameObject().GetComponent<engine::RectTransform>()) rect->anchoredPosition = {0.0f, kHiddenY};
  gameObject().SetActive(false);
}

}  // namespace cubiklo
