/*
 * Start subscribes to the money, day, loss and expansion events, then draws everything once,
 * because the events report only later changes. From then on each handler reads the current
 * figures from the managers again and rewrites the texts it concerns, so no copy of money or days
 * is kept here. ShowFigures repeats the drawing for callers outside the events. Pausing is a named
 * hold on the world's clock and not a flag of this class.
 */
#include "game/ui/HudDisplay.h"

#include <algorithm>

#include "engine/WiringFaults.h"
#include "engine/World.h"
#include "game/core/GameMetaManager.h"
#include "game/core/PauseRequests.h"
#include "game/core/TimeManager.h"
#include "game/utils/ui/Tweener.h"

namespace cubiklo {

// Replaces the first marker only and does not search the inserted argument again; a format without
// a marker comes back unchanged.
std::string HudDisplay::Format(const std::string& format, const std::string& argument) {
  std::string out = format;
  const std::size_t at = out.find("{0}");
  if (at != std::string::npos) out.replace(at, 3, argument);
  return out;
}

// Counted debt days take precedence over the money. One day of four gives 0.375 and four of four
// give 0. Otherwise 500 towards 1000 gives 0.75, money below zero counts as none and gives 0.5,
// and a target of zero or less gives a full bar.
float HudDisplay::ProgressFill(int money, int target, int negativeDays, int maxNegativeDays) {
  if (negativeDays >= 1) {
    // No negative day may be allowed at all: the bar is then simply empty.
    const float share =
        maxNegativeDays > 0 ? static_cast<float>(negativeDays) / static_cast<float>(maxNegativeDays) : 1.0f;
    return 0.5f - share * 0.5f;
  }
  const float reached = target > 0 ? static_cast<float>(std::max(money, 0)) / static_cast<float>(target) : 1.0f;
  return reached * 0.5f + 0.5f;
}

void HudDisplay::Start() {
  if (GameMetaManager::Instance() == nullptr) return;
  MoneyManager& money = GameMetaManager::Money();
  moneyChanged_ = money.OnMoneyChanged.Subscribe([this] { OnMoneyChanged(); });
  // Crossing zero in either direction refreshes the texts and the debt panel; the bar follows
  // OnMoneyChanged.
  moneyNegative_ = money.OnMoneyChangeToNegative.Subscribe([this] { UpdateMoney(); });
  moneyPositive_ = money.OnMoneyChangeToPositive.Subscribe([this] { UpdateMoney(); });
  dayPassed_ = GameMetaManager::Time().OnDayPassed.Subscribe([this] { OnDayPassed(); });
  lose_ = GameMetaManager::OnLoseGame.Subscribe([this] { OnLoseGame(); });
  expansion_ = GameMetaManager::Office().OnExpansion.Subscribe([this] { OnExpansion(); });

  UpdateMoney();
  UpdateDaysPassed();
  UpdateProgressBar();
  ShowDailyTax(false);
  if (expandTweener) expandTweener->gameObject().SetActive(false);
}

// The handlers capture this display, so none of the subscriptions may outlast it.
void HudDisplay::OnDestroy() {
  for (engine::Subscription* s : {&moneyChanged_, &moneyNegative_, &moneyPositive_, &dayPassed_, &lose_, &expansion_}) {
    s->Unsubscribe();
  }
}

void HudDisplay::UpdateMoney() {
  const int money = GameMetaManager::Money().CurrentMoney();
  if (moneyLabelText) moneyLabelText->text = Format(moneyText, std::to_string(money));
  // Computed wide: a debt near the int limit must not wrap the shortfall around.
  // Money past the target before the day ends leaves nothing still needed, never a negative.
  const long long shortfall =
      std::max(0LL, static_cast<long long>(GameMetaManager::Office().GetExpandTarget()) - money);
  if (shortMoney) shortMoney->text = std::to_string(shortfall) + " \uFF04";
  UpdateDebt();
}

void HudDisplay::UpdateDebt() {
  const int days = GameMetaManager::DaysWithNegativeMoney();
  // Either sign is enough: the panel appears as soon as the account is below zero, before a day
  // has been counted, and stays while counted days remain.
  const bool inDebt = days > 0 || GameMetaManager::Money().CurrentMoney() < 0;
  if (debtDaysText) {
    debtDaysText->text = std::to_string(days) + " / " + std::to_string(GameMetaManager::MaxDaysWithNegativeMoney());
  }
  // Touches the object only when its state really changes, as this runs on every change of money.
  if (debtPanel && debtPanel->activeSelf() != inDebt) debtPanel->SetActive(inDebt);
}

void HudDisplay::UpdateDaysPassed() {
  if (daysPassedLabelText) daysPassedLabelText->text = std::to_string(GameMetaManager::Time().DaysPassed());
}

void HudDisplay::UpdateProgressBar() {
  if (!moneyProgressBarImage) return engine::ReportMissing(*this, "moneyProgressBarImage");
  const float fill =
      ProgressFill(GameMetaManager::Money().CurrentMoney(), GameMetaManager::Office().GetExpandTarget(),
                   GameMetaManager::DaysWithNegativeMoney(), GameMetaManager::MaxDaysWithNegativeMoney());
  moneyProgressBarImage->fillAmount = fill;
  // Green starts at half the target, since that half fills the bar to 0.75. Red needs at least one
  // counted debt day; money below zero without one still reads 0.5 and stays orange.
  moneyProgressBarImage->color = fill >= 0.75f ? barGreenColor : fill >= 0.5f ? barOrangeColor : barRedColor;
}

void HudDisplay::OnMoneyChanged() {
  UpdateMoney();
  UpdateProgressBar();
}

void HudDisplay::OnDayPassed() {
  UpdateDaysPassed();
  UpdateProgressBar();
  UpdateDebt();
  ShowDailyTax(true);
  if (daysPassedFallingAnimationObject) daysPassedFallingAnimationObject->SetActive(true);
  // The falling sheet carries the previous number while the label already shows the new one: when
  // day 5 is reached, the sheet reads 4.
  if (daysPassedFallingSheetText)
    daysPassedFallingSheetText->text = std::to_string(GameMetaManager::Time().DaysPassed() - 1);
}

// Only the day handler is dropped, so a day passing after the loss no longer changes the day label
// or starts the sheet and the tax notice.
void HudDisplay::OnLoseGame() { dayPassed_.Unsubscribe(); }

// Redraws the figures without the tax notice and the falling sheet that a real day change sets
// off. The debt panel is included, through UpdateMoney.
void HudDisplay::ShowFigures() {
  if (GameMetaManager::Instance() == nullptr) return;
  UpdateMoney();
  UpdateDaysPassed();
  UpdateProgressBar();
}

// The text is written even when hiding, so it already holds the current cost.
void HudDisplay::ShowDailyTax(bool show) {
  if (dailyTaxTweener) dailyTaxTweener->ResetTweener();
  if (!dailyTaxText) return engine::ReportMissing(*this, "dailyTaxText");
  dailyTaxText->text = "-" + std::to_string(GameMetaManager::Office().GetDailyCost()) + " $";
  dailyTaxText->gameObject().SetActive(show);
}

void HudDisplay::OnExpansion() {
  if (expandTweener) expandTweener->ResetTweener();
  if (expandText) expandText->text = "-" + std::to_string(GameMetaManager::Office().PreviousExpandCost()) + " $";
  if (expandTweener) expandTweener->gameObject().SetActive(true);
}

// Asks the clock itself, so the answer cannot drift from the hold that pauseButton sets and
// releases.
bool HudDisplay::PausedByButton() const { return world().timeControl.Holds(pause::kPauseButton); }

void HudDisplay::pauseButton() {
  // The button holds a pause of its own: it neither lifts a panel's pause nor is lifted by one.
  engine::TimeControl& clock = world().timeControl;
  if (clock.Holds(pause::kPauseButton)) {
    clock.Release(pause::kPauseButton);
  } else {
    clock.Hold(pause::kPauseButton);
  }
}

}  // namespace cubiklo
