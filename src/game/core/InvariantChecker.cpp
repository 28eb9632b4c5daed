#include "game/core/InvariantChecker.h"

#include <algorithm>
#include <set>

#include "engine/Log.h"
#include "engine/World.h"
#include "game/core/GameMetaManager.h"
#include "game/core/TimeManager.h"
#include "game/employees/EmployeeController.h"
#include "game/employees/EmployeeManager.h"
#include "game/employees/EmployeeStateController.h"
#include "game/employees/RequestAction.h"
#include "game/employees/State.h"
#include "game/office/OfficeDesk.h"
#include "game/ui/EmployeeCanvas2.h"
#include "game/ui/GameUIController.h"

namespace cubiklo {
namespace {

bool WaitsForAnswer(const EmployeeController& e) {
  const EmployeeStateController* state = e.GetEmployeeStateController();
  if (state == nullptr || state->currentState == nullptr) return false;
  const auto& actions = state->currentState->actions;
  return std::any_of(actions.begin(), actions.end(), [](const Action* a) { return dynamic_cast<const RequestAction*>(a) != nullptr; });
}

}  // namespace

std::vector<std::string> InvariantChecker::Check(engine::World& world) {
  std::vector<std::string> broken;
  GameMetaManager* root = GameMetaManager::Instance();
  if (root == nullptr) return broken;

  const MoneyManager& money = GameMetaManager::Money();
  if (static_cast<long long>(money.InitialMoney()) + money.TotalChange() != money.CurrentMoney()) {
    broken.push_back("money is not the initial money plus every change the ledger made");
  }

  const EmployeeManager& roster = GameMetaManager::Employee();
  const OfficeManager& office = GameMetaManager::Office();
  if (roster.CurrentEmployees() > static_cast<int>(office.DeskList().size())) broken.push_back("more employees than desks");

  std::set<const OfficeDesk*> owned;
  std::set<const EmployeeCanvas2*> bubbles;
  std::set<const EmployeeCanvas2*> waiting;
  for (const EmployeeController* e : roster.EmployeeList()) {
    if (e == nullptr || !e->Alive()) {
      broken.push_back("the roster holds an employee that is gone");
      continue;
    }
    owned.insert(e->PersonalOfficeDesk());
    if (const EmployeeCanvas2* bubble = e->employeeCanvas2()) {
      bubbles.insert(bubble);
      if (WaitsForAnswer(*e)) waiting.insert(bubble);
    }
  }
  for (const OfficeDesk* desk : office.DeskList()) {
    if (desk->Filled && !owned.contains(desk)) broken.push_back("a reserved desk belongs to nobody on the payroll");
  }

  if (engine::SceneObject* list = world.FindObject("showUnified")) {
    for (std::size_t i = 0; i < list->childCount(); ++i) {
      const auto* bubble = list->child(i).GetComponent<EmployeeCanvas2>();
      if (bubble == nullptr || !list->child(i).activeSelf()) continue;
      if (!bubbles.contains(bubble)) broken.push_back("a request bubble is shown for an employee who is gone");
      else if (!waiting.contains(bubble)) broken.push_back("a request bubble is shown with no request pending");
    }
  }

  if (world.time.timeScale == 0.0f) {
    const engine::SceneObject* instructions = world.FindObject("instructions");
    const engine::SceneObject* canvas = world.FindPath("Canvas");
    const GameUIController* hud = canvas != nullptr ? canvas->GetComponent<GameUIController>() : nullptr;
    const bool held = GameMetaManager::Time().QuarterlyPanelOpen() || instructions != nullptr ||
                      (hud != nullptr && hud->PausedByButton());
    if (!held) broken.push_back("the game is paused with no pausing panel open and the pause button off");
  }
  return broken;
}

void InvariantChecker::Update() {
  for (std::string& line : Check(world())) {
    if (std::find(violations_.begin(), violations_.end(), line) != violations_.end()) continue;
    engine::LogError("invariant broken: " + line);
    violations_.push_back(std::move(line));
  }
}

}  // namespace cubiklo
