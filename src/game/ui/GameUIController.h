#pragma once
// The in-game head-up display: money, the shortfall to the next expansion, days with the
// falling sheet, the two-sided progress bar, the candidate panel, the floating cost notices
// and the game-over screen. It redraws only when a manager reports a change.

#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/PanelPause.h"
#include "game/core/PauseRequests.h"

namespace cubiklo {

namespace Utils::UI {
class Tweener;
}

class GameUIController : public engine::Component {
 public:
  static constexpr const char* kBestKey = "_best";

  // Set in the scene: the management controls.
  std::vector<engine::Ref<engine::SceneObject>> levels;  // intensity buttons 1..3; child 1 is the mark
  engine::Ref<engine::Text> recruitMoney;
  engine::Ref<engine::Text> riseMoney;
  engine::Ref<engine::SceneObject> right;
  engine::Ref<engine::SceneObject> topGameobject;
  engine::Ref<engine::SceneObject> bottomGameobject;
  engine::Ref<engine::SceneObject> leftGameobject;
  engine::Ref<engine::SceneObject> topButton;
  engine::Ref<engine::SceneObject> bottomButton;
  engine::Ref<engine::SceneObject> leftButton;
  engine::Ref<engine::SceneObject> showUnified;
  engine::Ref<engine::SceneObject> instructions;

  // Set in the scene: the display.
  engine::Ref<engine::Text> shortMoney;
  engine::Ref<engine::Text> moneyLabelText;
  engine::Ref<engine::Text> daysPassedLabelText;
  engine::Ref<engine::SceneObject> daysPassedFallingAnimationObject;
  engine::Ref<engine::Text> daysPassedFallingSheetText;
  engine::Ref<engine::SceneObject> daysWithNegativeMoneyTimerGameObject;
  engine::Ref<engine::Image> moneyProgressBarImage;
  engine::Ref<engine::SceneObject> gameOverObject;
  engine::Ref<engine::Button> gameOverPlayAgainButton;
  engine::Ref<engine::Button> gameOverMenuButton;
  engine::Ref<engine::SceneObject> cvGameObject;
  engine::Ref<engine::Text> cvNameText;
  engine::Ref<engine::Text> cvMoneyText;
  engine::Ref<engine::Image> cvMotivationBarImage;
  engine::Ref<engine::Button> cvAcceptButton;
  engine::Ref<engine::Button> cvRejectButton;
  std::string barRedSprite = "bar_red";
  std::string barOrangeSprite = "bar_orange";
  std::string barGreenSprite = "bar_green";
  engine::Color barRedColor = engine::Color::Hex(0xE8705F);
  engine::Color barOrangeColor = engine::Color::Hex(0xF5B841);
  engine::Color barGreenColor = engine::Color::Hex(0x67B86A);
  engine::Ref<engine::SceneObject> cvMoneyBalanceObject;
  engine::Ref<engine::Text> cvMoneyBalanceText;
  engine::Ref<engine::Text> dailyTaxText;
  engine::Ref<Utils::UI::Tweener> dailyTaxTweener;
  engine::Ref<engine::Text> expandText;
  engine::Ref<Utils::UI::Tweener> expandTweener;
  engine::Ref<engine::Text> GameOverText;

  std::string cvText = "CV: {0}";
  std::string moneyText = "$ {0}";

  // "{0}" replaced by the argument.
  [[nodiscard]] static std::string Format(const std::string& format, const std::string& argument);
  // The bar's fill: below 0.5 counts down to losing, above it up to the next expansion.
  [[nodiscard]] static float ProgressFill(int money, int target, int negativeDays, int maxNegativeDays);

  static constexpr double kInstructionsPauseDelay = 0.6;

  // Management controls, bound to the HUD's buttons and sliders.
  void changeWorkLevel(int level);
  void changeYellowSlider(float value);
  void changeRedSlider(float value);
  void changeRightActive();
  void showInstructions(int index);
  void closeInstructions();
  void onAutoHoliday();
  void onAutoRise();
  void onAutoRecruit();
  void pauseButton();
  // True while the pause button holds the game still.
  [[nodiscard]] bool PausedByButton() const;
  void pauseGame();
  // Upper ends of the two sliders.
  [[nodiscard]] static int RaiseFor(float value, int maxPayRaise);
  [[nodiscard]] static int RecruitFor(float value, float moneyFactor);
  // For tools that watch a game: a control group was unlocked (1 intensity, 2 raises, 3 hiring).
  engine::Event<int> OnGroupUnlocked;

  void OnCVAcceptButtonClick();
  void OnCVRejectButtonClick();
  void OnGameOverPlayAgainButtonClick();
  void OnGameOverMenuButtonClick();
  void OnGameOverTweetButtonClick();

 protected:
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  void OnMoneyChanged();
  void OnDayPassed();
  void OnNewCVGenerated();
  void OnLoseGame();
  void OnExpansion();
  void UpdateMoney();
  void UpdateDaysPassed();
  void UpdateProgressBar();
  void ShowCV(bool show);
  void ShowDailyTax(bool show);
  void ShowGameOverText(bool show);
  void StoreBest(int days);
  void RequestVideo(int group);
  void HolidayCompletion();
  void RaiseCompletion();
  void RecruitCompletion();
  void AcceptShownBubbles(int signChild);
  void SetPage(int index, bool show);

  PanelPause instructionsPause_{pause::kInstructionsPanel};
  int openGroup_ = 0;  // the group whose instructions are open, 0 when closed
  engine::Subscription playVideo_;

  engine::Subscription moneyChanged_;
  engine::Subscription moneyNegative_;
  engine::Subscription moneyPositive_;
  engine::Subscription dayPassed_;
  engine::Subscription newCV_;
  engine::Subscription lose_;
  engine::Subscription expansion_;
  std::vector<engine::Subscription> buttons_;
};

}  // namespace cubiklo
