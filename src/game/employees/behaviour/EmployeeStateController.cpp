#include "game/employees/behaviour/EmployeeStateController.h"

#include <algorithm>

#include "engine/Random.h"
#include "engine/SceneObject.h"
#include "engine/WiringFaults.h"
#include "game/core/GameMetaManager.h"
#include "game/employees/EmployeeController.h"
#include "game/employees/EmployeeManager.h"
#include "game/employees/behaviour/State.h"
#include "game/ui/EmployeeUIController.h"

namespace cubiklo {

const EmployeeStats& EmployeeStateController::EmployeeStats() const {
  static const cubiklo::EmployeeStats defaults;
  if (GameMetaManager::Instance() == nullptr) return defaults;
  return GameMetaManager::Employee().EmployeeStats();
}

void EmployeeStateController::Awake() {
  // The hiring step overwrites this with the candidate's happiness.
  Happiness = random().Range(EmployeeStats().minInitialHappiness, EmployeeStats().maxInitialHappiness);
  ResetTimes();
  initialState = currentState;
}

void EmployeeStateController::UpdateState(EmployeeController& controller) {
  if (currentState != nullptr) currentState->UpdateState(controller);
}

void EmployeeStateController::UpdateState3(EmployeeController& controller) {
  if (currentState != nullptr) currentState->CheckTransitions(controller);
}

void EmployeeStateController::UpdateState2(const State* nextState) {
  if (nextState == nullptr || nextState == currentState) return;
  const State* previous = currentState;
  currentState = nextState;
  ResetTimes();

  auto* controller = engine::RequireComponent<EmployeeController>(*this, "EmployeeController");
  if (controller == nullptr) return;
  // The force-work button belongs to one procrastination episode: an employee that went back
  // by itself must not leave a button behind that would only cost happiness.
  if (previous != nullptr && previous->Procrastinates()) {
    if (EmployeeUIController* ui = controller->GetEmployeeUIController()) ui->DisableForceWork();
  }
  // Observation hook for tools.
  if (nextState->Procrastinates() && GameMetaManager::Instance() != nullptr) {
    GameMetaManager::Employee().OnProcrastinate.Raise(controller);
  }
}

void EmployeeStateController::ResetTimes() {
  LastActionTime = 0.0f;
  NextProcrastinationTime = random().Range(employeeAIStats.minProcrastinateTime, employeeAIStats.maxProcrastinateTime);
  NextRequestTime = random().Range(employeeAIStats.minRequestTime, employeeAIStats.maxRequestTime);
  ForceWork = false;
}

void EmployeeStateController::AcceptRequest() {
  ForceWork = true;
  Happiness = std::clamp(Happiness + employeeAIStats.requestAcceptedHappiness, 0.0f, 1.0f);
  UpdateState2(initialState);
}

void EmployeeStateController::DenyRequest() {
  ForceWork = true;
  // No clamp: a string of refusals takes happiness below 0.
  // The quarterly event in force may make every refusal hurt more.
  Happiness -= GameMetaManager::QuarterlyEventInForce().refusalPenalty.value_or(employeeAIStats.requestDeniedHappiness);
}

}  // namespace cubiklo
