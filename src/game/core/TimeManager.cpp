/*
 * Runs one endless routine that counts days and, at each quarter's end, draws an event and shows
 * it on a panel. The drawn number stays in index_ from opening to closing; closing reads it back
 * to store the event in the settings, move its money and report the close. A lost game ends the
 * routine through lost_, tested right after the day's listeners have run.
 */
#include "game/core/TimeManager.h"

#include <string>

#include "engine/WiringFaults.h"
#include "engine/World.h"
#include "game/core/GameMetaManager.h"
#include "game/localization/languageKey.h"
#include "game/localization/languages.h"

namespace cubiklo {
void TimeManager::Start() {
  loseSubscription_ = GameMetaManager::OnLoseGame.Subscribe([this] { OnLoseGame(); });
  DaysPassed_ = 0;
  // The day length is passed by value, so changing gameStats later does not alter a running clock.
  dayCounter_ = StartRoutine(DaysCounter(static_cast<double>(gameStats.DayDurationInSeconds)));
}

engine::Routine TimeManager::DaysCounter(double dayLengthSeconds) {
  for (;;) {
    co_await engine::Wait::Seconds(dayLengthSeconds);
    // Counted before the listeners are told, so DaysPassed() already gives them the new day.
    ++DaysPassed_;
    NotifyOnDayPassed();
    // A game lost by this very day step shows its game-over screen, not a quarterly report.
    if (lost_) co_return;
    // The count is at least 1 here, so the first panel opens on day 90 (90 % 90 == 0), the next on
    // day 180.
    if (DaysPassed_ % kDaysPerQuarter == 0) OpenRandomEvent();
  }
}

void TimeManager::NotifyOnDayPassed() {
  if (OnDayPassed.HasSubscribers()) OnDayPassed.Raise();
}

void TimeManager::OpenRandomEvent() {
  engine::SceneObject* panel = randomEvent.Get();
  if (panel == nullptr) return engine::ReportMissing(*this, "randomEvent");
  index_ = random().Range(1, QuarterlyEvents::kCount + 1);
  ShowRandomEvent(index_);
  pause_.Open(*this, kPauseDelaySeconds);
  OnQuarterOpened.Raise(index_);
}

void TimeManager::ShowRandomEvent(int index) {
  engine::SceneObject* panel = randomEvent.Get();
  if (panel == nullptr) return engine::ReportMissing(*this, "randomEvent");
  panel->SetActive(true);
  // Kept for callers that bring their own number: closeRandomEvent applies whatever index_ holds.
  index_ = index;
  const bool good = GameMetaManager::QuarterlyEventNumber(index_).goodNews;
  if (engine::SceneObject* up = panel->Find("bg/up")) up->SetActive(good);
  if (engine::SceneObject* down = panel->Find("bg/down")) down->SetActive(!good);
  if (engine::SceneObject* text = panel->Find("bg/bg2/Text")) {
    if (auto* label = text->GetComponent<languageKey>()) {
      label->key = "event" + std::to_string(index_);
      label->changeLanguage(languages::currentLanguage);
    }
  }
}

void TimeManager::closeRandomEvent() {
  engine::SceneObject* panel = randomEvent.Get();
  // A second close finds the panel inactive and stops here, so the event's money moves once per
  // opening.
  if (panel == nullptr || !panel->activeSelf()) return;
  // Closed before the pause set in: the pause must not freeze a game with no panel open.
  pause_.Close(*this);
  if (GameMetaManager::Instance() != nullptr) GameMetaManager::Settings().randomEvent = index_;
  if (engine::SceneObject* up = panel->Find("bg/up")) up->SetActive(false);
  if (engine::SceneObject* down = panel->Find("bg/down")) down->SetActive(false);
  panel->SetActive(false);
  if (GameMetaManager::Instance() != nullptr) {
    const int money = GameMetaManager::QuarterlyEventNumber(index_).moneyOnClose;
    if (money != 0) GameMetaManager::Money().AddMoney(money);
  }
  OnQuarterClosed.Raise(index_);
}

void TimeManager::OnLoseGame() {
  // The loss can arrive from inside OnDayPassed, while DaysCounter itself is running; the flag
  // makes it return before it opens a panel.
  lost_ = true;
  StopAllRoutines();
  // A pause on its way must not freeze the game-over screen.
  pause_.CancelPending(*this);
}

}  // namespace cubiklo
