#include "game/core/GameMetaManager.h"

#include "engine/World.h"
#include "game/audio/AudioManager.h"
#include "game/camera/CameraManager.h"
#include "game/core/TimeManager.h"
#include "game/employees/EmployeeGenerator.h"
#include "game/office/OfficeGenerator.h"

namespace cubiklo {

void GameMetaManager::Awake() {
  Register();
  if (officeGenerator)
    office = std::make_unique<OfficeManager>(gameStats.OfficeInitialSize, *officeGenerator, officeStats);
  money = std::make_unique<MoneyManager>(gameStats.InitialMoney);
  employees = std::make_unique<EmployeeManager>(employeeGenerator.Get(), employeeStats);
  time = gameObject().GetComponent<TimeManager>();
  cameraManager = gameObject().GetComponent<CameraManager>();
  // The name generator draws from a source of its own, seeded from the game's generator.
  cvs = std::make_unique<CVManager>(cvGenerationStats, random(),
                                    static_cast<std::uint64_t>(random().Range(0, INT32_MAX)));
  if (AudioManager* sound = world().FindObjectOfType<AudioManager>()) sound->SubscribeEvents();
  loseSubscription_ = OnLoseGame.Subscribe([this] { employees->AllEmployeesByTheWindow(); });
}

void GameMetaManager::Start() {
  cvs->Init();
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

int GameMetaManager::EmployeeCount() {
  const GameMetaManager* root = Instance();
  return root != nullptr && root->employees ? root->employees->CurrentEmployees() : 0;
}

// OnLoseGame outlives the game scene: the roster's walk must not be called after it.
void GameMetaManager::OnDestroy() { loseSubscription_.Unsubscribe(); }

void GameMetaManager::OnMoneyChangeToPositive() { consecutiveDaysWithNegativeMoney = 0; }

void GameMetaManager::NotifyOnLoseGame() {
  if (OnLoseGame.HasSubscribers()) OnLoseGame.Raise();
}

}  // namespace cubiklo
