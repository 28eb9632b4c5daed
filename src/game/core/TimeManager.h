#pragma once
// The day clock: every DayDurationInSeconds of game time it counts a day and raises
// OnDayPassed; every 90th day it opens the quarterly panel, which pauses the game and puts
// its event in force when closed. The clock stops for good when the game is lost.

#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/Object.h"
#include "engine/Routine.h"
#include "engine/SceneObject.h"
#include "game/core/GameStats.h"
#include "game/core/PanelPause.h"
#include "game/core/PauseRequests.h"

namespace cubiklo {

class TimeManager : public engine::Component {
 public:
  static constexpr int kDaysPerQuarter = 90;
  static constexpr double kPauseDelaySeconds = 0.6;

  // Set with the scene.
  engine::Ref<engine::SceneObject> randomEvent;  // the quarterly panel
  GameStats gameStats;

  [[nodiscard]] int DaysPassed() const { return DaysPassed_; }
  [[nodiscard]] int index() const { return index_; }
  [[nodiscard]] bool QuarterlyPanelOpen() const { return randomEvent && randomEvent->activeSelf(); }

  engine::Event<> OnDayPassed;
  // For tools that watch a game (the simulator's trace): panel opened with an event number,
  // and closed with the event number put in force.
  engine::Event<int> OnQuarterOpened;
  engine::Event<int> OnQuarterClosed;

  // Bound to the quarterly panel's close button.
  void closeRandomEvent();

 protected:
  void Start() override;

 private:
  engine::Routine DaysCounter(double dayLengthSeconds);
  void NotifyOnDayPassed();
  void OpenRandomEvent();
  void OnLoseGame();

  friend class SaveCapture;
  friend class RunRestorer;
  // Shows the panel of event `index` (drawn already).
  void ShowRandomEvent(int index);

  engine::RoutineHandle dayCounter_;
  int index_ = 0;
  int DaysPassed_ = 0;
  bool lost_ = false;
  PanelPause pause_{pause::kQuarterlyPanel};
  engine::Subscription loseSubscription_;
};

}  // namespace cubiklo
