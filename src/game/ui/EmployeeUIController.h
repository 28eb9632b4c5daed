#pragma once
// The world-space request UI floating over an employee: a pending pay-raise or holiday
// request with accept and decline buttons, the force-work button while the employee
// procrastinates, the fire button while it smashes its computer, the floating money
// amount, the paid raise, and a happy or angry face after an answer. One sign shows at a
// time, the newest replacing the older; asking for the sign already shown costs nothing,
// which is what the employee's per-frame calls rely on.
//
// Standing orders come first: a request the management settings answer is answered at
// once and never shown.

#include <string>

#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/SceneObject.h"
#include "engine/ui/Text.h"
#include "game/employees/RequestType.h"
#include "game/ui/AffordMark.h"

namespace cubiklo {

namespace Utils::UI {
class Tweener;
}
class EmployeeController;

class EmployeeUIController : public engine::Component {
 public:
  engine::Event<bool> OnRequestAnswered;
  engine::Event<> OnForceWork;
  engine::Event<> OnFired;

  // Set in the template.
  engine::Ref<Utils::UI::Tweener> moneyBalanceChange;  // its object is the floating amount
  engine::Ref<engine::Text> moneyBalanceChangeText;
  engine::Ref<engine::SceneObject> forceWork;
  engine::Ref<engine::SceneObject> fire;
  engine::Ref<engine::SceneObject> payRaise;
  engine::Ref<engine::SceneObject> holidays;
  engine::Ref<engine::SceneObject> answerRequest;  // accept and decline, shown with either request
  engine::Ref<engine::Text> payRaiseText;
  engine::Ref<engine::Text> holidaysText;
  AffordMark raiseMark;                        // over payRaiseText: a raise the account cannot pay now
  engine::Ref<engine::Text> payRaiseFeedback;  // hidden again by its own animation
  engine::Color greenColor{0.40f, 0.72f, 0.42f, 1.0f};
  engine::Color redColor{0.91f, 0.44f, 0.37f, 1.0f};
  // The faces that pop up after an answer (their pop is filled when first shown).
  engine::Ref<engine::SceneObject> happyFace;
  engine::Ref<engine::SceneObject> angryFace;

  // Cleared by CloseRequest and by the employee when it takes an answer.
  bool requestClicked = false;

  [[nodiscard]] engine::SceneObject* activeObject() const { return activeObject_.Get(); }
  // The employee it floats over, named in the roster's OnControlsShown.
  void SetOwner(EmployeeController* owner) { owner_ = owner; }
  // True while a standing order is answering (for the roster's observation hook).
  [[nodiscard]] bool AnsweringByStandingOrder() const { return byStandingOrder_; }

  // Every frame while a request waits: the standing orders, or the request shown.
  void EnableUI(RequestType requestType, const std::string& text);
  void EnablePayRaise(const std::string& text);
  void EnableHolidays(const std::string& text);
  void EnableForceWork();
  void EnableFire();
  void DisableAll();
  // Hides the force-work button if it is the sign shown (an episode that ended by itself).
  void DisableForceWork();
  void CloseRequest();

  // The buttons.
  void AcceptRequest();
  void DeclineRequest();
  void ForceWork();
  void Fire();

  // A floating signed amount: "+5 $" in green, "0 $" or "-12 $" in red.
  void EnableMoneyChange(int money);
  // The raise just paid: "-30 $".
  void EnablePayRaise(int money);

 protected:
  void Awake() override;

 private:
  // Shows `sign` (and the answer buttons for a request) unless it is already the sign shown.
  void ShowSign(engine::SceneObject* sign, bool withAnswers);
  void DisableMoneyChange();

  engine::Ref<engine::SceneObject> activeObject_;
  EmployeeController* owner_ = nullptr;
  bool byStandingOrder_ = false;
};

}  // namespace cubiklo
