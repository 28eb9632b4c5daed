#pragma once
// The always-visible part of the in-game display: money, the shortfall to the next
// expansion, days with the falling sheet, the two-sided progress bar, the floating cost
// notices and the pause button. It redraws only when a manager reports a change.

#include <string>

#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/SceneObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace cubiklo {

namespace Utils::UI {
class Tweener;
}

class HudDisplay : public engine::Component {
 public:
  // Set in the scene.
  engine::Ref<engine::Text> shortMoney;
  engine::Ref<engine::Text> moneyLabelText;
  engine::Ref<engine::Text> daysPassedLabelText;
  engine::Ref<engine::SceneObject> daysPassedFallingAnimationObject;
  engine::Ref<engine::Text> daysPassedFallingSheetText;
  engine::Ref<engine::Image> moneyProgressBarImage;
  engine::Color barRedColor = engine::Color::Hex(0xE8705F);
  engine::Color barOrangeColor = engine::Color::Hex(0xF5B841);
  engine::Color barGreenColor = engine::Color::Hex(0x67B86A);
  engine::Ref<engine::Text> dailyTaxText;
  engine::Ref<Utils::UI::Tweener> dailyTaxTweener;
  engine::Ref<engine::Text> expandText;
  engine::Ref<engine::SceneObject> debtPanel;  // shown while in debt
  engine::Ref<engine::Text> debtDaysText;      // "days in debt / most allowed"
  engine::Ref<Utils::UI::Tweener> expandTweener;

  std::string moneyText = "$ {0}";

  // "{0}" replaced by the argument.
  [[nodiscard]] static std::string Format(const std::string& format, const std::string& argument);
  // The bar's fill: below 0.5 counts down to losing, above it up to the next expansion.
  [[nodiscard]] static float ProgressFill(int money, int target, int negativeDays, int maxNegativeDays);

  // The account, the day and the debt as they stand now: a resumed run's figures are put
  // back after the HUD has started.
  void ShowFigures();

  // Bound to the pause button: freezes a running game, resumes a frozen one.
  void pauseButton();
  // True while the pause button holds the game still.
  [[nodiscard]] bool PausedByButton() const;

 protected:
  void Start() override;
  void OnDestroy() override;

 private:
  void OnMoneyChanged();
  void OnDayPassed();
  void OnLoseGame();
  void OnExpansion();
  void UpdateMoney();
  void UpdateDaysPassed();
  void UpdateProgressBar();
  void UpdateDebt();
  void ShowDailyTax(bool show);

  engine::Subscription moneyChanged_;
  engine::Subscription moneyNegative_;
  engine::Subscription moneyPositive_;
  engine::Subscription dayPassed_;
  engine::Subscription lose_;
  engine::Subscription expansion_;
};

}  // namespace cubiklo
