#pragma once
// The game root: builds the managers of one game when the game scene is created, hands
// them out through static accessors, holds the management settings that the player's
// controls write, counts consecutive days that begin in debt and ends the game.

#include <memory>

#include "engine/Event.h"
#include "game/core/GameStats.h"
#include "game/core/MoneyManager.h"
#include "game/core/QuarterlyEvents.h"
#include "game/core/Singleton.h"
#include "game/employees/EmployeeManager.h"
#include "game/employees/EmployeeStats.h"
#include "game/hiring/CVManager.h"
#include "game/hiring/EmployeeCVGenerationStats.h"
#include "game/office/OfficeManager.h"
#include "game/office/OfficeStats.h"

namespace cubiklo {

class TimeManager;
class CameraManager;
class OfficeGenerator;
class EmployeeGenerator;

class GameMetaManager : public Singleton<GameMetaManager> {
 public:
  // Management settings, read and written through Instance().
  int workLevel = 0;
  bool isHoliday = true;
  bool isAutoRecruit = false;
  int recruitMoney = 0;
  bool isAutoRise = false;
  int riseMoney = 0;
  int randomEvent = 0;

  // Run-long events; every subscriber from a game scene drops its subscription at teardown.
  static inline engine::Event<> OnLoseGame;
  static inline engine::Event<> OnUIButtonClicked;

  // Set with the scene.
  GameStats gameStats;
  OfficeStats officeStats;
  engine::Ref<OfficeGenerator> officeGenerator;
  engine::Ref<EmployeeGenerator> employeeGenerator;
  EmployeeStats employeeStats;
  EmployeeCVGenerationStats cvGenerationStats;
  QuarterlyEvents quarterlyEvents;

  // Accessors; all but Instance() require a game root.
  [[nodiscard]] static OfficeManager& Office() { return *Instance()->office; }
  [[nodiscard]] static MoneyManager& Money() { return *Instance()->money; }
  [[nodiscard]] static EmployeeManager& Employee() { return *Instance()->employees; }
  [[nodiscard]] static TimeManager& Time() { return *Instance()->time; }
  [[nodiscard]] static CVManager& CVs() { return *Instance()->cvs; }
  [[nodiscard]] static CameraManager* Camera() { return Instance()->cameraManager; }
  [[nodiscard]] static int DaysWithNegativeMoney() { return Instance()->consecutiveDaysWithNegativeMoney; }
  [[nodiscard]] static int MaxDaysWithNegativeMoney() { return Instance()->gameStats.MaxDaysWithNegativeMoney; }
  // Quarterly event `number`, and the one in force; without a game root, neither changes anything.
  [[nodiscard]] static const QuarterlyEvent& QuarterlyEventNumber(int number) {
    return Instance() != nullptr ? Instance()->quarterlyEvents.For(number) : QuarterlyEvents::None();
  }
  [[nodiscard]] static const QuarterlyEvent& QuarterlyEventInForce() {
    return Instance() != nullptr ? QuarterlyEventNumber(Instance()->randomEvent) : QuarterlyEvents::None();
  }
  // Employees on the payroll.
  [[nodiscard]] static int EmployeeCount();

 protected:
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  void OnDayPassed();
  void OnMoneyChangeToPositive();
  void NotifyOnLoseGame();

  std::unique_ptr<OfficeManager> office;
  std::unique_ptr<MoneyManager> money;
  std::unique_ptr<EmployeeManager> employees;
  std::unique_ptr<CVManager> cvs;
  TimeManager* time = nullptr;             // on the game root's own scene object
  CameraManager* cameraManager = nullptr;  // likewise
  int consecutiveDaysWithNegativeMoney = 0;

  engine::Subscription positiveSubscription_;
  engine::Subscription daySubscription_;
  engine::Subscription loseSubscription_;  // the roster's game-over walk on the run-long OnLoseGame
};

}  // namespace cubiklo
