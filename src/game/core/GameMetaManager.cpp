#include "game/core/GameMetaManager.h"

#include "engine/SceneObject.h"
#include "game/camera/CameraManager.h"
#include "game/core/TimeManager.h"
#include "game/office/OfficeGenerator.h"

namespace cubiklo {

void GameMetaManager::Awake() {
  Register();
  if (officeGenerator) office = std::make_unique<OfficeManager>(gameStats.OfficeInitialSize, *officeGenerator, officeStats);
  money = std::make_unique<MoneyManager>(gameStats.InitialMoney);
  time = gameObject().GetComponent<TimeManager>();
  cameraManager = gameObject().GetComponent<CameraManager>();
}

void GameMetaManager::Start() {
  if (cameraManager != nullptr && office) cameraManager->Init();
  positiveSubscription_ = money->OnMoneyChangeToPositive.Subscribe([this] { OnMoneyChangeToPositive(); });
  if (time != nullptr) daySubscription_ = time->OnDayPassed.Subscribe([this] { OnDayPassed(); });
}

void GameMetaManager::OnDayPassed() {
  if (money->CurrentMoney() < 0) {
    ++consecutiveDaysWithNegativeMoney;
    if (consecutiveDaysWithNegativeMoney > gameStats.MaxDaysWithNegativeMoney) NotifyOnLoseGame();
  } else if (office && money->CurrentMoney() >= office->GetExpandTarget()) {
    office->TryExpand();
  }
  // Read after a possible expansion: on an expansion day it is the cost of the new size.
  if (office) money->RemoveMoney(office->GetDailyCost());
}

int GameMetaManager::EmployeeCount() { return 0; }

void GameMetaManager::OnMoneyChangeToPositive() { consecutiveDaysWithNegativeMoney = 0; }

void GameMetaManager::NotifyOnLoseGame() {
  if (OnLoseGame.HasSubscribers()) OnLoseGame.Raise();
}

}  // namespace cubiklo
