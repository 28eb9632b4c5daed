/*
 * Connects the session to the game's events and runs the daily accounts. Awake opens the session
 * that Start and the handlers use; Start then subscribes to the money and the clock. Each passed
 * day either counts debt or tries an expansion, then charges the office's cost.
 */
#include "game/core/GameMetaManager.h"

#include "engine/World.h"
#include "game/audio/AudioManager.h"
#include "game/camera/CameraManager.h"
#include "game/core/TimeManager.h"
#include "game/employees/EmployeeGenerator.h"
#include "game/office/OfficeGenerator.h"

namespace cubiklo {

void GameMetaManager::Awake() {
  session_ = &world().SceneService<GameSession>();
  session_->Open(*this);
  if (AudioManager* sound = world().FindObjectOfType<AudioManager>()) sound->SubscribeEvents();
  loseSubscription_ = OnLoseGame.Subscribe([this] { session_->Roster().AllEmployeesByTheWindow(); });
}

void GameMetaManager::Start() {
  session_->Candidates().Init();
  CameraManager* camera = session_->Camera();
  if (camera != nullptr && session_->HasOffice()) camera->Init();
  positiveSubscription_ = session_->Money().OnMoneyChangeToPositive.Subscribe([this] { OnMoneyChangeToPositive(); });
  if (TimeManager* clock = session_->Clock())
    daySubscription_ = clock->OnDayPassed.Subscribe([this] { OnDayPassed(); });
}

void GameMetaManager::OnDayPassed() {
  MoneyManager& money = session_->Money();
  OfficeManager* office = session_->HasOffice() ? &session_->Office() : nullptr;
  // Tested before today's cost is taken: a balance of 50 with a cost of 80 passes today, and the
  // resulting -30 counts tomorrow unless earned back.
  if (money.CurrentMoney() < 0) {
    session_->CountNegativeDay();
    // Strictly greater, so with a maximum of 3 the third counted day is still survived.
    if (session_->DaysWithNegativeMoney() > gameStats.MaxDaysWithNegativeMoney) NotifyOnLoseGame();
  } else if (office != nullptr && money.CurrentMoney() >= office->GetExpandTarget()) {
    office->TryExpand();
  }
  // Read after a possible expansion: on an expansion day it is the cost of the new size.
  if (office != nullptr) money.RemoveMoney(office->GetDailyCost());
}

int GameMetaManager::EmployeeCount() {
  const GameSession* session = Session();
  return session != nullptr && session->Root() != nullptr ? session->Roster().CurrentEmployees() : 0;
}

void GameMetaManager::OnMoneyChangeToPositive() { session_->ResetNegativeDays(); }

void GameMetaManager::NotifyOnLoseGame() {
  // Marked before the event is raised, so subscribers already find the session lost.
  session_->MarkLost();
  if (OnLoseGame.HasSubscribers()) OnLoseGame.Raise();
}

}  // namespace cubiklo
