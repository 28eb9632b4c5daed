/*
 * Compares figures the game keeps in separate places and reports each disagreement as a line of
 * text. Check takes the ledger first, then desks against the roster, request bubbles against the
 * employees who own them, and pause requests against open panels. It changes nothing in the world
 * and returns early when no game runs. Update calls it each frame and logs only the lines it has
 * not yet recorded.
 */
#include "game/core/InvariantChecker.h"

#include <algorithm>
#include <vector>

#include "engine/Log.h"
#include "engine/World.h"
#include "game/core/GameSession.h"
#include "game/core/GameView.h"
#include "game/core/MoneyManager.h"
#include "game/core/PauseRequests.h"
#include "game/employees/EmployeeController.h"
#include "game/employees/EmployeeManager.h"
#include "game/employees/behaviour/EmployeeStateController.h"
#include "game/employees/behaviour/RequestAction.h"
#include "game/employees/behaviour/State.h"
#include "game/office/OfficeDesk.h"
#include "game/office/OfficeManager.h"
#include "game/ui/EmployeeCanvas2.h"
#include "game/ui/GameUIController.h"

namespace cubiklo {
namespace {

// A request is pending when the current state's action list contains a RequestAction. A null
// action is harmless here, as dynamic_cast turns it into null.
bool WaitsForAnswer(const EmployeeController& e) {
  const EmployeeStateController* state = e.GetEmployeeStateController();
  if (state == nullptr || state->currentState == nullptr) return false;
  const auto& actions = state->currentState->actions;
  return std::any_of(actions.begin(), actions.end(),
                     [](const Action* a) { return dynamic_cast<const RequestAction*>(a) != nullptr; });
}

}  // namespace

std::vector<std::string> InvariantChecker::Check(engine::World& world) {
  std::vector<std::string> broken;
  const GameView game(world);
  const GameSession* session = GameSession::Of(world);
  if (!game.Running() || session == nullptr) return broken;

  const MoneyManager& money = session->Money();
  // The sum is made in long long so that it cannot overflow int. The ledger records the change
  // after clamping: starting at 100, adding 50 and removing 200 gives a total of -150 and a
  // balance of -50, and an addition cut off at INT_MAX counts only the part that fitted.
  if (static_cast<long long>(money.InitialMoney()) + money.TotalChange() != money.CurrentMoney()) {
    broken.push_back("money is not the initial money plus every change the ledger made");
  }

  const EmployeeManager& roster = session->Roster();
  // Without an office every later rule is skipped, the pause rules included.
  if (!session->HasOffice()) return broken;
  const OfficeManager& office = session->Office();
  if (roster.CurrentEmployees() > static_cast<int>(office.DeskList().size()))
    broken.push_back("more employees than desks");

  // Sorted vectors rather than sets: this runs every frame, over the whole roster.
  std::vector<const OfficeDesk*> owned;
  std::vector<const EmployeeCanvas2*> bubbles;
  std::vector<const EmployeeCanvas2*> waiting;
  owned.reserve(roster.EmployeeList().size());
  for (const EmployeeController* e : roster.EmployeeList()) {
    if (e == nullptr || !e->Alive()) {
      broken.push_back("the roster holds an employee that is gone");
      // Skipping the rest keeps a dead employee's desk and bubble out of the lists, so what they
      // leave behind is reported below as well.
      continue;
    }
    owned.push_back(e->PersonalOfficeDesk());
    if (const EmployeeCanvas2* bubble = e->madeBubble()) {
      bubbles.push_back(bubble);
      if (WaitsForAnswer(*e)) waiting.push_back(bubble);
    }
  }
  // The binary searches below need all three lists sorted by the same pointer order.
  std::sort(owned.begin(), owned.end());
  for (auto* list : {&bubbles, &waiting}) std::sort(list->begin(), list->end());
  auto holds = [](const auto& sorted, const auto* item) {
    return std::binary_search(sorted.begin(), sorted.end(), item);
  };
  for (const OfficeDesk* desk : office.DeskList()) {
    // Only this direction is tested: an employee's desk that is not marked Filled passes.
    if (desk->Filled && !holds(owned, desk)) broken.push_back("a reserved desk belongs to nobody on the payroll");
  }

  // The HUD knows its request list; a walk of the whole scene each frame would not scale.
  const engine::SceneObject* canvas = world.FindPath("Canvas");
  const GameUIController* hud = canvas != nullptr ? canvas->GetComponent<GameUIController>() : nullptr;
  if (const engine::SceneObject* list = hud != nullptr ? hud->RequestList() : nullptr) {
    for (std::size_t i = 0; i < list->childCount(); ++i) {
      const auto* bubble = list->child(i).GetComponent<EmployeeCanvas2>();
      if (bubble == nullptr || !list->child(i).activeSelf()) continue;
      // Every entry of waiting is also in bubbles, so testing bubbles first separates a departed
      // owner from one who has no request.
      if (!holds(bubbles, bubble))
        broken.push_back("a request bubble is shown for an employee who is gone");
      else if (!holds(waiting, bubble))
        broken.push_back("a request bubble is shown with no request pending");
    }
  }

  // A panel's pause lasts exactly as long as its panel is open.
  const OpenPanels panels = game.Panels();
  // An open panel without its pause is allowed, because PanelPause places the hold only after a
  // delay.
  if (game.PauseHeld(pause::kQuarterlyPanel) && !panels.quarterly)
    broken.push_back("the quarterly panel's pause holds with the panel closed");
  if (game.PauseHeld(pause::kInstructionsPanel) && !panels.instructions)
    broken.push_back("the instructions panel's pause holds with the panel closed");
  return broken;
}

void InvariantChecker::Update() {
  for (std::string& line : Check(world())) {
    // Lines are matched by their text, so a rule that breaks, recovers and breaks again is logged
    // once.
    if (std::find(violations_.begin(), violations_.end(), line) != violations_.end()) continue;
    engine::LogError("invariant broken: " + line);
    violations_.push_back(std::move(line));
  }
}

}  // namespace cubiklo
