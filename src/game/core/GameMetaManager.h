#pragma once
// The game root: the scene component that opens the game session when the Game scene is
// created, hands the session's managers out through static accessors, counts consecutive
// days that begin in debt and ends the game. The accessors forward to the current session
// (GameSession), which owns what they return.

#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/Object.h"
#include "game/core/GameSession.h"
#include "game/core/GameStats.h"
#include "game/core/ManagementSettings.h"
#include "game/core/MoneyManager.h"
#include "game/core/QuarterlyEvents.h"
#include "game/core/RunLongEvent.h"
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

class GameMetaManager : public engine::Component {
 public:
  // Run-long events: they outlive every game, the handlers subscribed during a game do not.
  static inline RunLongEvent<> OnLoseGame;
  static inline RunLongEvent<> OnUIButtonClicked;

  // Set with the scene.
  GameStats gameStats;
  OfficeStats officeStats;
  engine::Ref<OfficeGenerator> officeGenerator;
  engine::Ref<EmployeeGenerator> employeeGenerator;
  EmployeeStats employeeStats;
  EmployeeCVGenerationStats cvGenerationStats;
  GamePanels panels;
  QuarterlyEvents quarterlyEvents;

  // The game root of the running game, or none; all accessors below but Roster() require one.
  [[nodiscard]] static GameMetaManager* Instance() { return Session() != nullptr ? Session()->Root() : nullptr; }
  [[nodiscard]] static OfficeManager& Office() { return Session()->Office(); }
  [[nodiscard]] static MoneyManager& Money() { return Session()->Money(); }
  [[nodiscard]] static EmployeeManager& Employee() { return Session()->Roster(); }
  [[nodiscard]] static TimeManager& Time() { return *Session()->Clock(); }
  [[nodiscard]] static CVManager& CVs() { return Session()->Candidates(); }
  [[nodiscard]] static CameraManager* Camera() { return Session()->Camera(); }
  [[nodiscard]] static ManagementSettings& Settings() { return Session()->Settings(); }
  [[nodiscard]] static Unlocks& Unlocked() { return Session()->Unlocked(); }
  [[nodiscard]] static int DaysWithNegativeMoney() { return Session()->DaysWithNegativeMoney(); }
  [[nodiscard]] static int MaxDaysWithNegativeMoney() { return Instance()->gameStats.MaxDaysWithNegativeMoney; }
  // Quarterly event `number`, and the one in force; without a game root, neither changes anything.
  [[nodiscard]] static const QuarterlyEvent& QuarterlyEventNumber(int number) {
    return Instance() != nullptr ? Instance()->quarterlyEvents.For(number) : QuarterlyEvents::None();
  }
  [[nodiscard]] static const QuarterlyEvent& QuarterlyEventInForce() {
    return Instance() != nullptr ? QuarterlyEventNumber(Settings().randomEvent) : QuarterlyEvents::None();
  }
  // The roster of the running game, or none (the menu's backdrop, a game being torn down).
  [[nodiscard]] static EmployeeManager* Roster() { return Instance() != nullptr ? &Employee() : nullptr; }
  // Employees on the payroll; 0 without a game.
  [[nodiscard]] static int EmployeeCount();

 protected:
  void Awake() override;
  void Start() override;

 private:
  [[nodiscard]] static GameSession* Session() { return GameSession::Current(); }
  void OnDayPassed();
  void OnMoneyChangeToPositive();
  void NotifyOnLoseGame();

  GameSession* session_ = nullptr;
  engine::Subscription positiveSubscription_;
  engine::Subscription daySubscription_;
  engine::Subscription loseSubscription_;  // the roster's game-over walk on the run-long OnLoseGame
};

}  // namespace cubiklo
