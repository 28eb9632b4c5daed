/*
 * Answers questions about a world's game by reading its session, with neutral values when there is
 * none. The constructor decides once whether a game is running; the game getters then test that
 * stored pointer and pass through to the session's managers, while the time getters go to the
 * world itself. The pointer is raw and the session ends with its scene, so a view must not be kept
 * across a scene change.
 */
#include "game/core/GameView.h"

#include "engine/World.h"
#include "game/core/GameSession.h"
#include "game/core/MoneyManager.h"
#include "game/core/TimeManager.h"
#include "game/employees/EmployeeController.h"
#include "game/employees/EmployeeManager.h"
#include "game/employees/behaviour/EmployeeStateController.h"
#include "game/employees/behaviour/State.h"
#include "game/hiring/CVManager.h"
#include "game/office/OfficeManager.h"

namespace cubiklo {
namespace {

bool Shown(const engine::Ref<engine::SceneObject>& panel) { return panel && panel->activeInHierarchy(); }

}  // namespace

GameView::GameView(const engine::World& world) : world_(&world), session_(GameSession::Of(world)) {
  // Open sets the root before it makes the managers, so a null root covers both a scene already
  // torn down and a session not yet opened, whose money and roster pointers are still null.
  if (session_ != nullptr && session_->Root() == nullptr) session_ = nullptr;
}

bool GameView::Running() const { return session_ != nullptr; }
bool GameView::Lost() const { return session_ != nullptr && session_->Lost(); }

int GameView::Day() const {
  const TimeManager* clock = session_ != nullptr ? session_->Clock() : nullptr;
  return clock != nullptr ? clock->DaysPassed() : 0;
}

int GameView::Money() const { return session_ != nullptr ? session_->Money().CurrentMoney() : 0; }

int GameView::OfficeSize() const {
  // Open builds an office only when the root has a generator, so even a running game may have
  // none.
  return session_ != nullptr && session_->HasOffice() ? session_->Office().CurrentSize() : 0;
}

int GameView::EmployeeCount() const { return session_ != nullptr ? session_->Roster().CurrentEmployees() : 0; }

std::vector<EmployeeState> GameView::Employees() const {
  std::vector<EmployeeState> list;
  if (session_ == nullptr) return list;
  for (const EmployeeController* e : session_->Roster().EmployeeList()) {
    // A null roster entry is skipped, but an employee without a machine or a current state is
    // still listed, with an empty state name.
    if (e == nullptr) continue;
    EmployeeState s;
    s.number = e->Number();
    if (const EmployeeStateController* machine = e->GetEmployeeStateController()) {
      if (machine->currentState != nullptr) s.state = machine->currentState->name();
      s.happiness = machine->Happiness;
    }
    s.raging = e->IsRaging();
    s.leaving = e->IsReleasing();
    list.push_back(std::move(s));
  }
  return list;
}

int GameView::DaysWithNegativeMoney() const { return session_ != nullptr ? session_->DaysWithNegativeMoney() : 0; }
int GameView::QuarterlyEvent() const { return session_ != nullptr ? session_->Settings().randomEvent : 0; }

std::optional<CandidateState> GameView::PendingCandidate() const {
  const EmployeeCV* cv = session_ != nullptr ? session_->Candidates().PendingCV() : nullptr;
  if (cv == nullptr) return std::nullopt;
  return CandidateState{cv->Name(), cv->MoneyCost(), cv->Happiness()};
}

Unlocks GameView::Unlocked() const { return session_ != nullptr ? session_->Unlocked() : Unlocks{}; }

OpenPanels GameView::Panels() const {
  if (session_ == nullptr) return {};
  const GamePanels& p = session_->Panels();
  // The values fill OpenPanels by position, so their order must follow its fields.
  return {Shown(p.quarterly), Shown(p.instructions), Shown(p.candidate), Shown(p.gameOver)};
}

float GameView::TimeScale() const { return world_->time.timeScale; }
bool GameView::Paused() const { return world_->timeControl.Paused(); }
int GameView::Speed() const { return world_->timeControl.Speed(); }
bool GameView::PauseHeld(std::string_view request) const { return world_->timeControl.Holds(request); }
std::vector<std::string> GameView::PauseRequests() const { return world_->timeControl.Requests(); }

}  // namespace cubiklo
