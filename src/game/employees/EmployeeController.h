#pragma once
// The component at the root of every employee. When hired it wires the employee's other
// components and clones its two request UIs; while working it earns money once a second;
// it draws the next request and applies the answer; it sends the employee on holidays and
// brings it back; and it carries out the end of an employee: a rage (window jump, or a
// computer smash that costs money every second until fired), firing, removal.
//
// What runs when: the frame step runs the current state's actions every frame, and a
// routine checks the current state's transitions once a second, both only while
// `holidayEnd` is 0 and the employee is still on the roster (a fired employee is inert).

#include <cstdint>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/Object.h"
#include "engine/Routine.h"
#include "engine/World.h"
#include "game/employees/EmployeeStats.h"
#include "game/employees/RequestType.h"

namespace cubiklo {

class EmployeeStateController;
class EmployeeMovementController;
class EmployeeUIController;
class EmployeeCanvas2;
class EmployeeManager;
class OfficeDesk;

class EmployeeController : public engine::Component {
 public:
  // Who answered a request, as reported to the roster's observation hook.
  enum AnswerSource : int { kByPlayer = 0, kByStandingOrder = 1, kByTimeout = 2 };

  // Designer-set templates of the two request UIs.
  engine::Template employeeUIControllerPrefab;
  engine::Template employeeCanvas2Prefab;

  RequestType NextRequest = RequestType::PayRaise;
  int RequestValue = 0;
  // true when the employee leaves for holidays, false when it is back.
  engine::Event<bool> OnHolidayTaked;
  // Days of holiday still to pass; anything but 0 freezes the behaviour machine (the roster
  // also sets it to 1 to freeze everybody at game over).
  int holidayEnd = 0;

  [[nodiscard]] EmployeeStateController* GetEmployeeStateController() const { return EmployeeStateController_; }
  [[nodiscard]] EmployeeMovementController* GetEmployeeMovementController() const {
    return EmployeeMovementController_;
  }
  [[nodiscard]] EmployeeUIController* GetEmployeeUIController() const { return EmployeeUIController_.Get(); }
  // The request bubble, made the first time it is asked for (an employee that never asks
  // while the request list is in use never has one); nullptr in a scene without a bubble
  // store, and once the employee has left the roster.
  [[nodiscard]] EmployeeCanvas2* employeeCanvas2();
  // The bubble if it has been made, without making it.
  [[nodiscard]] EmployeeCanvas2* madeBubble() const { return employeeCanvas2_.Get(); }
  // The roster's tuning asset, shared by every employee (code defaults without a game).
  [[nodiscard]] const EmployeeStats& employeeStats() const;
  // 1, 2, ... in hiring order within one game; 0 before the roster has hired it.
  [[nodiscard]] int Number() const { return number_; }
  [[nodiscard]] bool IsReleasing() const { return releasing; }
  [[nodiscard]] bool IsRaging() const { return raging; }
  [[nodiscard]] OfficeDesk* PersonalOfficeDesk() const;

  // Which of the generator's templates made it; -1 when no generator did.
  int modelIndex = -1;

  // Hiring: wires components and UIs, draws the first request, starts the transition routine.
  void Init(OfficeDesk* officeDesk, float happiness);
  // Only wires components and UIs, for an employee put back from a saved game: its request
  // and its routine come from the save.
  void Wire(OfficeDesk* officeDesk, float happiness);

  // The money tick (strictly more than one second accumulated): earn, or lose while smashing.
  void GenerateMoney();
  void UngenerateMoney();

  void SetNextRequest();
  // An answer to the pending request; false also from the decisions when it timed out.
  void OnRequestAnswered(bool accepted);
  void ApplyRequest();
  void TakeHolidays();
  void CheckEndOfHolidays();
  // The force-work button: back to work, at the price of a refusal.
  void OnForceWork();
  // The fire button.
  void OnFired();
  // Starts the rage; acts once.
  void ReleaseEmployee();
  // Leaves the roster and destroys the UIs; with true the employee itself as well.
  void DestroyEmployee(bool destroy);

  // Keeps a subscription to this employee's events alive as long as the employee (the
  // roster's desk sign on OnHolidayTaked).
  void AdoptSubscription(engine::Subscription subscription) { adopted_.push_back(std::move(subscription)); }

 protected:
  void Update() override;
  void OnDestroy() override;

 private:
  friend class EmployeeManager;
  friend class SaveCapture;
  friend class RunRestorer;

  // `checkFirst`: a hired employee checks at once; one put back from a save waits first.
  engine::Routine TransitionRoutine(bool checkFirst);
  void Answer(bool accepted, int source);
  void CloseRequestUIs();
  void ShowMoneyChange(int money);
  void MakeBubble();
  [[nodiscard]] bool HasWindow() const;

  EmployeeStateController* EmployeeStateController_ = nullptr;        // same object
  EmployeeMovementController* EmployeeMovementController_ = nullptr;  // same object
  engine::Ref<EmployeeUIController> EmployeeUIController_;            // a root object of its own
  engine::Ref<EmployeeCanvas2> employeeCanvas2_;                      // under "hideUnified" or "showUnified"

  float timeSinceLastGeneration = 0.0f;
  // The employee's transform revision its UI was last put at; none yet.
  std::uint32_t followedRevision_ = static_cast<std::uint32_t>(-1);
  bool releasing = false;
  bool raging = false;
  bool fired_ = false;
  bool removed_ = false;  // off the roster: the frame step and the transitions stop
  bool bubbleMade_ = false;
  int number_ = 0;
  engine::RoutineHandle transitions_;

  engine::Subscription uiAnswerSubscription_;
  engine::Subscription uiForceWorkSubscription_;
  engine::Subscription uiFiredSubscription_;
  engine::Subscription bubbleAnswerSubscription_;
  engine::Subscription holidaySubscription_;
  std::vector<engine::Subscription> adopted_;
};

}  // namespace cubiklo
