#include "game/employees/EmployeeController.h"

#include "engine/Random.h"
#include "engine/SceneObject.h"
#include "engine/Time.h"
#include "engine/WiringFaults.h"
#include "engine/rendering/MeshRenderer.h"
#include "game/core/GameMetaManager.h"
#include "game/core/TimeManager.h"
#include "game/employees/EmployeeAnimationController.h"
#include "game/employees/EmployeeManager.h"
#include "game/employees/EmployeeMovementController.h"
#include "game/employees/EmployeeParticlesController.h"
#include "game/employees/NavMeshController.h"
#include "game/employees/behaviour/EmployeeStateController.h"
#include "game/office/OfficeDesk.h"
#include "game/ui/EmployeeCanvas2.h"
#include "game/ui/EmployeeUIController.h"

namespace cubiklo {
namespace {

constexpr float kMoneyTickSeconds = 1.0f;
// Beyond this draw a rage smashes the computer; below it the employee jumps.
constexpr float kSmashThreshold = 0.6f;

// The quarterly event in force may change how much employees earn and what they ask for.
int EarningsFor(int moneyGenerated) {
  return moneyGenerated + GameMetaManager::QuarterlyEventInForce().earningsPerTick;
}

float PayRaiseProbability(float tuned) {
  return GameMetaManager::QuarterlyEventInForce().payRaiseProbability.value_or(tuned);
}

}  // namespace

// ---------------------------------------------------------------------------------------
// Queries

const EmployeeStats& EmployeeController::employeeStats() const {
  static const EmployeeStats defaults;
  const EmployeeManager* roster = GameMetaManager::Roster();
  return roster != nullptr ? roster->EmployeeStats() : defaults;
}

OfficeDesk* EmployeeController::PersonalOfficeDesk() const {
  return EmployeeMovementController_ != nullptr ? EmployeeMovementController_->personalOfficeDesk.Get() : nullptr;
}

bool EmployeeController::HasWindow() const {
  return GameMetaManager::Instance() != nullptr && !GameMetaManager::Office().WindowList().empty();
}

// ---------------------------------------------------------------------------------------
// Hiring and the frame step

void EmployeeController::Init(OfficeDesk* officeDesk, float happiness) {
  Wire(officeDesk, happiness);
  SetNextRequest();
  transitions_ = StartRoutine(TransitionRoutine(true));
}

void EmployeeController::Wire(OfficeDesk* officeDesk, float happiness) {
  EmployeeStateController_ = engine::RequireComponent<EmployeeStateController>(*this, "EmployeeStateController");
  if (EmployeeStateController_ != nullptr) EmployeeStateController_->Happiness = happiness;
  EmployeeMovementController_ =
      engine::RequireComponent<EmployeeMovementController>(*this, "EmployeeMovementController");

  if (employeeUIControllerPrefab) {
    engine::SceneObject& ui = world().Instantiate(employeeUIControllerPrefab);
    EmployeeUIController_ = ui.GetComponent<EmployeeUIController>();
    if (number_ > 0) ui.name = "employeeUI" + std::to_string(number_);
    if (!EmployeeUIController_) engine::ReportMissing(*this, "EmployeeUIController", ui);
  }
  if (number_ > 0) gameObject().name = "employee" + std::to_string(number_);

  if (EmployeeMovementController* movement = EmployeeMovementController_) {
    movement->personalOfficeDesk = officeDesk;
    movement->navMeshController = engine::RequireComponent<NavMeshController>(*this, "NavMeshController");
    movement->animController =
        engine::RequireComponent<EmployeeAnimationController>(*this, "EmployeeAnimationController");
    movement->particlesController =
        engine::RequireComponent<EmployeeParticlesController>(*this, "EmployeeParticlesController");
    movement->Speed = 1.0f;
  }

  if (EmployeeUIController* ui = EmployeeUIController_.Get()) {
    ui->DisableAll();
    ui->SetOwner(this);
    // The source of an answer is only known to the UI: it tells whether a standing order gave it.
    uiAnswerSubscription_ = ui->OnRequestAnswered.Subscribe([this](bool accepted) {
      const EmployeeUIController* from = EmployeeUIController_.Get();
      Answer(accepted, from != nullptr && from->AnsweringByStandingOrder() ? kByStandingOrder : kByPlayer);
    });
    uiForceWorkSubscription_ = ui->OnForceWork.Subscribe([this] { OnForceWork(); });
    uiFiredSubscription_ = ui->OnFired.Subscribe([this] { OnFired(); });
  }

  if (EmployeeMovementController_ != nullptr && EmployeeUIController_) {
    engine::SceneObject& ui = EmployeeUIController_->gameObject();
    if (ui.childCount() > 0) EmployeeMovementController_->ahh = ui.child(0).Find("ahh");
  }
}

EmployeeCanvas2* EmployeeController::employeeCanvas2() {
  if (!bubbleMade_ && !removed_) MakeBubble();
  return employeeCanvas2_.Get();
}

void EmployeeController::MakeBubble() {
  bubbleMade_ = true;
  if (!employeeCanvas2Prefab) return;
  // The bubble waits in the hidden store; a scene without one has no bubbles.
  engine::SceneObject* store = world().FindObjectKept("hideUnified", true);
  if (store == nullptr) return;
  engine::SceneObject& made = world().Instantiate(employeeCanvas2Prefab, store);
  employeeCanvas2_ = made.GetComponent<EmployeeCanvas2>();
  if (number_ > 0) made.name = "bubble" + std::to_string(number_);
  EmployeeCanvas2* bubble = employeeCanvas2_.Get();
  if (bubble == nullptr) return engine::ReportMissing(*this, "EmployeeCanvas2", made);
  bubble->SetOwner(this);
  // No answer may undo a rage: a bubble made after one takes none.
  if (releasing) return;
  bubbleAnswerSubscription_ = bubble->OnRequestAnswered.Subscribe([this](bool accepted) {
    const EmployeeCanvas2* from = employeeCanvas2_.Get();
    Answer(accepted, from != nullptr && from->AnsweringByStandingOrder() ? kByStandingOrder : kByPlayer);
  });
}

void EmployeeController::Update() {
  EmployeeUIController* ui = EmployeeUIController_.Get();
  // Its UI is destroyed only at the end of the frame: a removed employee stops at once.
  if (ui == nullptr || removed_) return;
  // The world-space UI follows the employee. Nothing else moves it, so while the employee
  // stands still its UI is not even looked at.
  if (const std::uint32_t moved = transform().revision(); moved != followedRevision_) {
    followedRevision_ = moved;
    ui->transform().SetLocalPosition(transform().localPosition());
  }
  if (holidayEnd != 0 || EmployeeStateController_ == nullptr) return;
  EmployeeStateController_->UpdateState(*this);
  EmployeeStateController_->LastActionTime += time().deltaTime;
}

engine::Routine EmployeeController::TransitionRoutine(bool checkFirst) {
  if (!checkFirst) co_await engine::Wait::Seconds(1.0);
  for (;;) {
    // A fired employee (its UI gone) decides nothing more: no answer reaches it any longer.
    if (holidayEnd == 0 && EmployeeStateController_ != nullptr && EmployeeUIController_ && !removed_) {
      EmployeeStateController_->UpdateState3(*this);
    }
    co_await engine::Wait::Seconds(1.0);
  }
}

// ---------------------------------------------------------------------------------------
// Money

void EmployeeController::GenerateMoney() {
  timeSinceLastGeneration += time().deltaTime;
  if (timeSinceLastGeneration <= kMoneyTickSeconds) return;
  const int amount = EarningsFor(employeeStats().MoneyGenerated);
  if (GameMetaManager::Instance() != nullptr) GameMetaManager::Money().AddMoney(amount);
  // The remainder over the second is dropped on purpose.
  timeSinceLastGeneration = 0.0f;
  ShowMoneyChange(amount);
}

void EmployeeController::UngenerateMoney() {
  if (!raging) return;
  timeSinceLastGeneration += time().deltaTime;
  if (timeSinceLastGeneration <= kMoneyTickSeconds) return;
  const int loss = employeeStats().MoneyLostRage;
  if (GameMetaManager::Instance() != nullptr) GameMetaManager::Money().RemoveMoney(loss);
  timeSinceLastGeneration = 0.0f;
  ShowMoneyChange(-loss);
}

void EmployeeController::ShowMoneyChange(int money) {
  if (EmployeeUIController* ui = EmployeeUIController_.Get()) ui->EnableMoneyChange(money);
}

// ---------------------------------------------------------------------------------------
// Requests

void EmployeeController::SetNextRequest() {
  const EmployeeStats& stats = employeeStats();
  const float p = PayRaiseProbability(stats.payRaiseProbability);
  const float r = random().Value();
  if (p > r) {
    NextRequest = RequestType::PayRaise;
    RequestValue = random().Range(stats.MinPayRaise, stats.MaxPayRaise);
  } else {
    NextRequest = RequestType::Holidays;
    RequestValue = stats.HolidayTime;
  }
  if (EmployeeManager* roster = GameMetaManager::Roster())
    roster->OnRequestDrawn.Raise(this, static_cast<int>(NextRequest), RequestValue);
}

void EmployeeController::OnRequestAnswered(bool accepted) { Answer(accepted, kByTimeout); }

void EmployeeController::Answer(bool accepted, int source) {
  EmployeeStateController* machine = EmployeeStateController_;
  // A frozen employee (away, or the game is over) takes no answer: a stale control must not
  // pay a raise or start holidays now.
  if (machine == nullptr || holidayEnd != 0) return;
  // Only the first answer to a request is one; later calls from the decisions repeat the
  // refusal's penalty, and force work is reported by its own hook.
  if (!machine->ForceWork && source >= 0) {
    if (EmployeeManager* roster = GameMetaManager::Roster()) roster->OnRequestAnswered.Raise(this, accepted, source);
  }
  if (accepted) {
    machine->AcceptRequest();
    ApplyRequest();
  } else {
    machine->DenyRequest();
  }
  CloseRequestUIs();
}

void EmployeeController::CloseRequestUIs() {
  if (EmployeeUIController* ui = EmployeeUIController_.Get()) {
    ui->requestClicked = false;
    ui->DisableAll();
  }
  // However the request ended, its bubble leaves the list with it.
  if (EmployeeCanvas2* bubble = employeeCanvas2_.Get()) bubble->hide();
}

void EmployeeController::ApplyRequest() {
  if (NextRequest == RequestType::Holidays) {
    TakeHolidays();
  } else if (NextRequest == RequestType::PayRaise) {
    if (GameMetaManager::Instance() != nullptr) GameMetaManager::Money().RemoveMoney(RequestValue);
    if (EmployeeUIController* ui = EmployeeUIController_.Get()) ui->EnablePayRaise(RequestValue);
    if (EmployeeManager* roster = GameMetaManager::Roster()) roster->OnPayMoney.Raise();
  }
  SetNextRequest();
}

// ---------------------------------------------------------------------------------------
// Holidays

void EmployeeController::TakeHolidays() {
  if (EmployeeMovementController_ != nullptr) EmployeeMovementController_->Holidays();
  EmployeeManager* roster = GameMetaManager::Roster();
  if (roster != nullptr) roster->OnPlane.Raise();
  OnHolidayTaked.Raise(true);
  holidayEnd = RequestValue;
  if (roster != nullptr) roster->OnHolidayStarted.Raise(this, RequestValue);
  if (GameMetaManager::Instance() != nullptr) {
    holidaySubscription_ = GameMetaManager::Time().OnDayPassed.Subscribe([this] { CheckEndOfHolidays(); });
  }
}

void EmployeeController::CheckEndOfHolidays() {
  if (holidayEnd != 0) {
    const int before = holidayEnd;
    --holidayEnd;
    if (before != 1) return;
  }
  EmployeeManager* roster = GameMetaManager::Roster();
  if (roster != nullptr) roster->OnPlane.Raise();
  OnHolidayTaked.Raise(false);
  if (auto* renderer = gameObject().GetComponentInChildren<engine::MeshRenderer>()) renderer->visible = true;
  if (auto* nav = gameObject().GetComponent<NavMeshController>()) nav->SetEnabled(true);
  if (roster != nullptr) {
    roster->OnDoorFired.Raise();
    roster->OnHolidayEnded.Raise(this);
  }
  holidaySubscription_.Unsubscribe();
}

// ---------------------------------------------------------------------------------------
// Force work, firing, rage, removal

void EmployeeController::OnForceWork() {
  EmployeeManager* roster = GameMetaManager::Roster();
  if (roster != nullptr) {
    roster->OnBackToWork.Raise();
    roster->OnForcedToWork.Raise(this);
  }
  if (EmployeeUIController* ui = EmployeeUIController_.Get()) ui->DisableAll();
  // Forcing costs happiness as a refusal does.
  Answer(false, -1);
  if (EmployeeStateController_ != nullptr)
    EmployeeStateController_->UpdateState2(EmployeeStateController_->initialState);
}

void EmployeeController::OnFired() {
  if (fired_) return;
  fired_ = true;
  if (EmployeeManager* roster = GameMetaManager::Roster()) {
    roster->OnFired.Raise();
    roster->OnEmployeeFired.Raise(this);
  }
  if (EmployeeMovementController_ != nullptr) EmployeeMovementController_->Fire();
  if (OfficeDesk* desk = PersonalOfficeDesk()) desk->Filled = false;
  DestroyEmployee(false);
}

void EmployeeController::ReleaseEmployee() {
  if (releasing) return;
  const float r = random().Value();
  // Without a window to jump from, the rage can only smash the computer.
  const bool smash = r > kSmashThreshold || !HasWindow();
  EmployeeUIController* ui = EmployeeUIController_.Get();
  if (smash) {
    if (EmployeeMovementController_ != nullptr) EmployeeMovementController_->GoToDestroy();
    if (ui != nullptr) ui->EnableFire();
    raging = true;
  } else {
    if (EmployeeMovementController_ != nullptr) EmployeeMovementController_->GoToWindow();
    const int loss = employeeStats().MoneyLostFly;
    if (GameMetaManager::Instance() != nullptr) GameMetaManager::Money().RemoveMoney(loss);
    ShowMoneyChange(-loss);
  }
  releasing = true;
  uiAnswerSubscription_.Unsubscribe();
  // No answer may undo a rage: the bubble goes too, and leaves the list.
  bubbleAnswerSubscription_.Unsubscribe();
  if (EmployeeCanvas2* bubble = employeeCanvas2_.Get()) bubble->hide();
  if (EmployeeManager* roster = GameMetaManager::Roster()) roster->OnRage.Raise(this, smash);
}

void EmployeeController::DestroyEmployee(bool destroy) {
  removed_ = true;
  if (EmployeeManager* roster = GameMetaManager::Roster()) roster->ReleaseEmployee(this);
  if (EmployeeUIController* ui = EmployeeUIController_.Get()) world().Destroy(ui->gameObject());
  // The bubble goes with its employee: no answer can reach an employee that is gone.
  bubbleAnswerSubscription_.Unsubscribe();
  if (EmployeeCanvas2* bubble = employeeCanvas2_.Get()) {
    bubble->hide();
    world().Destroy(bubble->gameObject());
  }
  if (destroy) world().Destroy(gameObject());
}

void EmployeeController::OnDestroy() {
  // Torn down by other means than DestroyEmployee (or with the scene): the roster must not
  // keep a pointer to it, and its UIs must not outlive it.
  if (EmployeeManager* roster = GameMetaManager::Roster()) roster->ReleaseEmployee(this);
  if (EmployeeUIController* ui = EmployeeUIController_.Get()) world().Destroy(ui->gameObject());
  if (EmployeeCanvas2* bubble = employeeCanvas2_.Get()) world().Destroy(bubble->gameObject());
}

}  // namespace cubiklo
