#include "game/core/GameMetaManager.h"

#include "engine/SceneObject.h"
#include "game/core/TimeManager.h"

namespace cubiklo {

void GameMetaManager::Awake() {
  Register();
  money = std::make_unique<MoneyManager>(gameStats.InitialMoney);
  time = gameObject().GetComponent<TimeManager>();
}

void GameMetaManager::Start() {
  positiveSubscription_ = money->OnMoneyChangeToPositive.Subscribe([this] { OnMoneyChangeToPositive(); });
  if (time != nullptr) daySubscription_ = time->OnDayPassed.Subscribe([this] { OnDayPassed(); });
}

void GameMetaManager::OnDayPassed() {
  if (money->CurrentMoney() < 0) {
    ++consecutiveDaysWithNegativeMoney;
    if (consecutiveDaysWithNegativeMoney > gameStats.MaxDaysWithNegativeMoney) NotifyOnLoseGame();
  }
}

void GameMetaManager::OnMoneyChangeToPositive() { consecutiveDaysWithNegativeMoney = 0; }

void GameMetaManager::NotifyOnLoseGame() {
  if (OnLoseGame.HasSubscribers()) OnLoseGame.Raise();
}

}  // namespace cubiklo
