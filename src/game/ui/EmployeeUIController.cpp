/*
 * Shows the request and action signs over an employee and passes the player's answers on as
 * events. The sign methods all go through ShowSign, which remembers the sign on show in
 * activeObject_ and returns early when asked for it again. The buttons raise their events and
 * leave the sign up; closing it takes CloseRequest or DisableAll. Faces, money amounts and the
 * paid raise are separate from the signs and leave activeObject_ alone.
 */
#include "game/ui/EmployeeUIController.h"

#include "engine/WiringFaults.h"
#include "game/core/GameMetaManager.h"
#include "game/employees/EmployeeManager.h"
#include "game/ui/StandingOrders.h"
#include "game/utils/ui/Tweener.h"

namespace cubiklo {
namespace {

void SetShown(const engine::Ref<engine::SceneObject>& object, bool shown) {
  if (engine::SceneObject* o = object.Get()) o->SetActive(shown);
}

// For a reference to a component, the object it sits on is switched, not the component.
template <class T>
void SetShown(const engine::Ref<T>& component, bool shown) {
  if (T* c = component.Get()) c->gameObject().SetActive(shown);
}

void SetText(const engine::Ref<engine::Text>& label, const std::string& text) {
  // Unchanged text is not copied again: the request signs are refreshed every frame.
  if (engine::Text* t = label.Get(); t != nullptr && t->text != text) t->text = text;
}

}  // namespace

void EmployeeUIController::Awake() {
  SetShown(moneyBalanceChange, false);
  SetShown(happyFace, false);
  SetShown(angryFace, false);
  SetShown(payRaiseFeedback, false);
}

void EmployeeUIController::EnableUI(RequestType requestType, const std::string& text) {
  ApplyStandingOrders(*this, byStandingOrder_, requestType, text, [&] {
    if (requestType == RequestType::Holidays) {
      EnableHolidays(text);
    } else {
      // The string argument picks the overload that shows the request sign; the one taking an int
      // shows the notice of a raise already paid.
      EnablePayRaise("$" + text);
      raiseMark.Show(AffordMark::AffordableNow(AffordMark::AmountIn(text)));
    }
  });
}

void EmployeeUIController::ShowSign(engine::SceneObject* sign, bool withAnswers) {
  // A sign that is not wired leaves the present one standing. The sign already shown returns here
  // too, before the event below, so the calls of every frame raise it once per showing.
  if (sign == nullptr || activeObject_.Get() == sign) return;
  DisableAll();
  sign->SetActive(true);
  if (withAnswers) SetShown(answerRequest, true);
  // Has to follow DisableAll, which clears it. Left empty, each frame would count as a new sign
  // and raise OnControlsShown again.
  activeObject_ = sign;
  if (EmployeeManager* roster = GameMetaManager::Roster(); roster != nullptr && owner_ != nullptr) {
    roster->OnControlsShown.Raise(owner_);
  }
}

void EmployeeUIController::EnablePayRaise(const std::string& text) {
  ShowSign(payRaise.Get(), true);
  // Written outside ShowSign, so a changed amount reaches a sign that is already up.
  SetText(payRaiseText, text);
}

void EmployeeUIController::EnableHolidays(const std::string& text) {
  ShowSign(holidays.Get(), true);
  SetText(holidaysText, text);
}

void EmployeeUIController::EnableForceWork() { ShowSign(forceWork.Get(), false); }

void EmployeeUIController::EnableFire() { ShowSign(fire.Get(), false); }

void EmployeeUIController::DisableAll() {
  SetShown(payRaise, false);
  SetShown(holidays, false);
  SetShown(answerRequest, false);
  SetShown(forceWork, false);
  SetShown(fire, false);
  activeObject_.Reset();
}

void EmployeeUIController::DisableForceWork() {
  // The first test matters when the button is not wired and no sign is shown: both sides would
  // then be null and compare equal.
  if (forceWork && activeObject_.Get() == forceWork.Get()) DisableAll();
}

void EmployeeUIController::CloseRequest() {
  requestClicked = false;
  DisableAll();
}

void EmployeeUIController::AcceptRequest() {
  if (EmployeeManager* roster = GameMetaManager::Roster()) roster->OnAnswerYay.Raise();
  SetShown(happyFace, true);
  // The face is already on when listeners hear the answer.
  OnRequestAnswered.Raise(true);
}

void EmployeeUIController::DeclineRequest() {
  if (EmployeeManager* roster = GameMetaManager::Roster()) roster->OnAnswerCry.Raise();
  SetShown(angryFace, true);
  OnRequestAnswered.Raise(false);
}

void EmployeeUIController::ForceWork() { OnForceWork.Raise(); }

void EmployeeUIController::Fire() { OnFired.Raise(); }

void EmployeeUIController::EnableMoneyChange(int money) {
  Utils::UI::Tweener* amount = moneyBalanceChange.Get();
  if (amount == nullptr) return engine::ReportMissing(*this, "moneyBalanceChange");
  amount->AddOnFinishedCallback([this] { DisableMoneyChange(); });
  if (engine::Text* label = moneyBalanceChangeText.Get()) {
    label->color = money > 0 ? greenColor : redColor;
    // std::to_string writes the minus of a negative amount itself, so just a positive one needs
    // its sign added.
    label->text = (money > 0 ? "+" : "") + std::to_string(money) + " $";
  }
  // Already showing: the running animation goes on with the new amount.
  amount->gameObject().SetActive(true);
}

void EmployeeUIController::DisableMoneyChange() {
  Utils::UI::Tweener* amount = moneyBalanceChange.Get();
  if (amount == nullptr) return engine::ReportMissing(*this, "moneyBalanceChange");
  // The animation is reset on hiding, because EnableMoneyChange leaves a running one alone when a
  // new amount arrives.
  amount->ResetTweener();
  amount->gameObject().SetActive(false);
}

void EmployeeUIController::EnablePayRaise(int money) {
  engine::Text* notice = payRaiseFeedback.Get();
  if (notice == nullptr) return engine::ReportMissing(*this, "payRaiseFeedback");
  // Expects the raise as a positive number, since the minus is added here: 30 reads "-30 $".
  notice->text = "-" + std::to_string(money) + " $";
  notice->gameObject().SetActive(true);
}

}  // namespace cubiklo
