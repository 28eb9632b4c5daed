#include "game/ui/GameUIController.h"

#include <algorithm>
#include <cmath>

#include "engine/World.h"
#include "engine/rendering/Camera.h"
#include "game/bridges/Twitter.h"
#include "game/bridges/VexaSDK.h"
#include "game/core/GameMetaManager.h"
#include "game/core/TimeManager.h"
#include "game/employees/EmployeeManager.h"
#include "game/hiring/CVManager.h"
#include "game/localization/languageKey.h"
#include "game/localization/languages.h"
#include "game/ui/EmployeeCanvas2.h"
#include "game/utils/ui/Tweener.h"

namespace cubiklo {

std::string GameUIController::Format(const std::string& format, const std::string& argument) {
  std::string out = format;
  const std::size_t at = out.find("{0}");
  if (at != std::string::npos) out.replace(at, 3, argument);
  return out;
}

float GameUIController::ProgressFill(int money, int target, int negativeDays, int maxNegativeDays) {
  if (negativeDays >= 1) {
    // No negative day may be allowed at all: the bar is then simply empty.
    const float share =
        maxNegativeDays > 0 ? static_cast<float>(negativeDays) / static_cast<float>(maxNegativeDays) : 1.0f;
    return 0.5f - share * 0.5f;
  }
  const float reached = target > 0 ? static_cast<float>(std::max(money, 0)) / static_cast<float>(target) : 1.0f;
  return reached * 0.5f + 0.5f;
}

void GameUIController::Awake() {
  auto bind = [this](const engine::Ref<engine::Button>& button, void (GameUIController::*handler)()) {
    if (button) buttons_.push_back(button->onClick.Subscribe([this, handler] { (this->*handler)(); }));
  };
  bind(cvAcceptButton, &GameUIController::OnCVAcceptButtonClick);
  bind(cvRejectButton, &GameUIController::OnCVRejectButtonClick);
  bind(gameOverPlayAgainButton, &GameUIController::OnGameOverPlayAgainButtonClick);
  bind(gameOverMenuButton, &GameUIController::OnGameOverMenuButtonClick);
}

void GameUIController::Start() {
  if (GameMetaManager::Instance() == nullptr) return;
  MoneyManager& money = GameMetaManager::Money();
  moneyChanged_ = money.OnMoneyChanged.Subscribe([this] { OnMoneyChanged(); });
  moneyNegative_ = money.OnMoneyChangeToNegative.Subscribe([this] { UpdateMoney(); });
  moneyPositive_ = money.OnMoneyChangeToPositive.Subscribe([this] { UpdateMoney(); });
  dayPassed_ = GameMetaManager::Time().OnDayPassed.Subscribe([this] { OnDayPassed(); });
  newCV_ = GameMetaManager::CVs().OnNewCVGenerated.Subscribe([this] { OnNewCVGenerated(); });
  lose_ = GameMetaManager::OnLoseGame.Subscribe([this] { OnLoseGame(); });
  expansion_ = GameMetaManager::Office().OnExpansion.Subscribe([this] { OnExpansion(); });

  UpdateMoney();
  UpdateDaysPassed();
  UpdateProgressBar();
  ShowCV(false);
  ShowGameOverText(false);
  ShowDailyTax(false);
  if (cvMoneyBalanceObject) cvMoneyBalanceObject->SetActive(false);
  if (expandTweener) expandTweener->gameObject().SetActive(false);
  // The camera shows the edge controls when the office grows to size 5; an office that
  // starts at that size or larger must have them from the start.
  if (GameMetaManager::Office().CurrentSize() >= 5) {
    for (engine::SceneObject* edge : {topButton.Get(), bottomButton.Get(), leftButton.Get()}) {
      if (edge != nullptr) edge->SetActive(true);
    }
    if (right) right->SetActive(true);
  }
}

void GameUIController::OnDestroy() {
  for (engine::Subscription* s :
       {&moneyChanged_, &moneyNegative_, &moneyPositive_, &dayPassed_, &newCV_, &lose_, &expansion_}) {
    s->Unsubscribe();
  }
}

void GameUIController::UpdateMoney() {
  const int money = GameMetaManager::Money().CurrentMoney();
  if (moneyLabelText) moneyLabelText->text = Format(moneyText, std::to_string(money));
  // Computed wide: a debt near the int limit must not wrap the shortfall around.
  const long long shortfall = static_cast<long long>(GameMetaManager::Office().GetExpandTarget()) - money;
  if (shortMoney) shortMoney->text = std::to_string(shortfall) + " \uFF04";
}

void GameUIController::UpdateDaysPassed() {
  if (daysPassedLabelText) daysPassedLabelText->text = std::to_string(GameMetaManager::Time().DaysPassed());
}

void GameUIController::UpdateProgressBar() {
  if (!moneyProgressBarImage) return;
  const float fill =
      ProgressFill(GameMetaManager::Money().CurrentMoney(), GameMetaManager::Office().GetExpandTarget(),
                   GameMetaManager::DaysWithNegativeMoney(), GameMetaManager::MaxDaysWithNegativeMoney());
  moneyProgressBarImage->fillAmount = fill;
  moneyProgressBarImage->color = fill >= 0.75f ? barGreenColor : fill >= 0.5f ? barOrangeColor : barRedColor;
}

void GameUIController::OnMoneyChanged() {
  UpdateMoney();
  UpdateProgressBar();
}

void GameUIController::OnDayPassed() {
  UpdateDaysPassed();
  UpdateProgressBar();
  ShowDailyTax(true);
  if (daysPassedFallingAnimationObject) daysPassedFallingAnimationObject->SetActive(true);
  if (daysPassedFallingSheetText)
    daysPassedFallingSheetText->text = std::to_string(GameMetaManager::Time().DaysPassed() - 1);
}

void GameUIController::ShowDailyTax(bool show) {
  if (dailyTaxTweener) dailyTaxTweener->ResetTweener();
  if (!dailyTaxText) return;
  dailyTaxText->text = "-" + std::to_string(GameMetaManager::Office().GetDailyCost()) + " $";
  dailyTaxText->gameObject().SetActive(show);
}

void GameUIController::OnExpansion() {
  if (expandTweener) expandTweener->ResetTweener();
  if (expandText) expandText->text = "-" + std::to_string(GameMetaManager::Office().PreviousExpandCost()) + " $";
  if (expandTweener) expandTweener->gameObject().SetActive(true);
}

void GameUIController::ShowCV(bool show) {
  if (cvGameObject) cvGameObject->SetActive(show);
}

void GameUIController::OnNewCVGenerated() {
  const EmployeeCV* cv = GameMetaManager::CVs().PendingCV();
  if (cv == nullptr) return;
  if (cvNameText) cvNameText->text = Format(cvText, cv->Name());
  if (cvMoneyText) cvMoneyText->text = Format(moneyText, std::to_string(cv->MoneyCost()));
  if (cvMotivationBarImage) {
    cvMotivationBarImage->fillAmount = cv->Happiness();
    cvMotivationBarImage->sprite = cv->Happiness() >= 0.75f  ? barGreenSprite
                                   : cv->Happiness() >= 0.5f ? barOrangeSprite
                                                             : barRedSprite;
  }
  ShowCV(true);
  const ManagementSettings& settings = GameMetaManager::Settings();
  if (settings.isAutoRecruit) {
    if (cv->MoneyCost() <= settings.recruitMoney) {
      OnCVAcceptButtonClick();
    } else {
      OnCVRejectButtonClick();
    }
  }
}

void GameUIController::OnCVAcceptButtonClick() {
  const EmployeeCV* cv = GameMetaManager::Instance() != nullptr ? GameMetaManager::CVs().PendingCV() : nullptr;
  if (cv == nullptr) return;  // nothing pending: a second click of a closing panel
  const int cost = cv->MoneyCost();
  const float happiness = cv->Happiness();
  if (cvMoneyBalanceText) cvMoneyBalanceText->text = "-" + std::to_string(cost) + "$";
  GameMetaManager::OnUIButtonClicked.Raise();
  GameMetaManager::Employee().TryCreateNewEmployee(cost, happiness);
  GameMetaManager::CVs().AcceptPendingCV();
  if (cvMoneyBalanceObject) cvMoneyBalanceObject->SetActive(true);
  ShowCV(false);
}

void GameUIController::OnCVRejectButtonClick() {
  if (GameMetaManager::Instance() == nullptr || GameMetaManager::CVs().PendingCV() == nullptr) return;
  GameMetaManager::OnUIButtonClicked.Raise();
  GameMetaManager::CVs().RejectPendingCV();
  ShowCV(false);
}

void GameUIController::OnLoseGame() {
  ShowGameOverText(true);
  ShowCV(false);
  if (VexaSDK* bridge = VexaSDK::Instance()) bridge->showInsert("M");
  // An unlock panel opened just before the loss: its pause must not freeze the game-over
  // screen, and its video no longer unlocks anything.
  if (instructions && instructions->activeSelf()) closeInstructions();
  dayPassed_.Unsubscribe();
  const int days = GameMetaManager::Time().DaysPassed();
  StoreBest(days);
  if (GameOverText) GameOverText->text = std::to_string(days);
}

void GameUIController::StoreBest(int days) {
  // The menu labels it BEST: keep the longest run, not merely the latest one.
  engine::Prefs& prefs = world().prefs();
  if (!prefs.HasKey(kBestKey) || days > prefs.GetInt(kBestKey, 0)) prefs.SetInt(kBestKey, days);
}

void GameUIController::ShowGameOverText(bool show) {
  if (gameOverObject) gameOverObject->SetActive(show);
  if (!show) return;
  if (engine::SceneObject* second = world().FindObject("Main Camera2", true)) {
    second->SetActive(true);
    if (auto* camera = second->GetComponent<engine::Camera>()) camera->SetEnabled(true);
  }
  if (engine::SceneObject* main = world().FindObject("Main Camera", true)) {
    if (auto* camera = main->GetComponent<engine::Camera>()) camera->SetEnabled(false);
  }
}

void GameUIController::OnGameOverPlayAgainButtonClick() {
  GameMetaManager::OnUIButtonClicked.Raise();
  world().LoadScene(world().activeScene()->index());
}

void GameUIController::OnGameOverMenuButtonClick() {
  GameMetaManager::OnUIButtonClicked.Raise();
  world().LoadScene(0);
}

void GameUIController::OnGameOverTweetButtonClick() {
  GameMetaManager::OnUIButtonClicked.Raise();
  if (auto* twitter = gameObject().GetComponent<Twitter>()) twitter->ShareToTW();
}

}  // namespace cubiklo

namespace cubiklo {

// ---------------------------------------------------------------------------------------
// Management controls

namespace {

constexpr const char* kTitleKeys[] = {"", "intensity", "approve", "hire"};
constexpr const char* kVideoGroups[] = {"", "C", "B", "A"};

bool MarkShown(const engine::SceneObject& button) { return button.childCount() > 1 && button.child(1).activeSelf(); }
void ShowMark(engine::SceneObject& button, bool show) {
  if (button.childCount() > 1) button.child(1).SetActive(show);
}

}  // namespace

int GameUIController::RaiseFor(float value, int maxPayRaise) {
  return static_cast<int>(static_cast<float>(maxPayRaise) * std::clamp(value, 0.0f, 1.0f));
}

int GameUIController::RecruitFor(float value, float moneyFactor) {
  // The nearest integer, ties to the even neighbour, as the designers' range promises.
  const float top = std::nearbyint(moneyFactor);
  return static_cast<int>(top * std::clamp(value, 0.0f, 1.0f));
}

void GameUIController::changeWorkLevel(int level) {
  if (GameMetaManager::Instance() == nullptr) return;
  ManagementSettings* root = &GameMetaManager::Settings();
  for (int i = 0; i < 3 && i < static_cast<int>(levels.size()); ++i) {
    engine::SceneObject* button = levels[static_cast<std::size_t>(i)].Get();
    if (button == nullptr) continue;
    if (i == level - 1) {
      // Pressing the selected level again hands holiday requests back to the player.
      const bool wasSelected = MarkShown(*button);
      root->workLevel = wasSelected ? 0 : level;
      ShowMark(*button, !wasSelected);
    } else {
      ShowMark(*button, false);
    }
  }
  changeRightActive();
}

void GameUIController::changeYellowSlider(float value) {
  if (GameMetaManager::Instance() == nullptr) return;
  ManagementSettings* root = &GameMetaManager::Settings();
  const int n = RaiseFor(value, GameMetaManager::Employee().EmployeeStats().MaxPayRaise);
  if (riseMoney) riseMoney->text = std::to_string(n);
  root->isAutoRise = n != 0;
  root->riseMoney = n;
  changeRightActive();
}

void GameUIController::changeRedSlider(float value) {
  if (GameMetaManager::Instance() == nullptr) return;
  ManagementSettings* root = &GameMetaManager::Settings();
  const int n = RecruitFor(value, GameMetaManager::Employee().EmployeeStats().moneyFactor);
  if (recruitMoney) recruitMoney->text = std::to_string(n);
  root->isAutoRecruit = n != 0;
  root->recruitMoney = n;
}

void GameUIController::changeRightActive() {
  if (GameMetaManager::Instance() == nullptr || !right) return;
  const ManagementSettings* root = &GameMetaManager::Settings();
  right->SetActive(!(root->workLevel != 0 && root->isAutoRise));
}

void GameUIController::SetPage(int index, bool show) {
  if (!instructions) return;
  if (engine::SceneObject* page = instructions->Find("bg/instructions" + std::to_string(index))) page->SetActive(show);
}

void GameUIController::showInstructions(int index) {
  if (world().time.timeScale == 0.0f || !instructions) return;
  instructions->SetActive(true);
  engine::SceneObject* play = instructions->Find("bg/playVideo");
  if (index >= 1 && index <= 3) {
    openGroup_ = index;
    if (auto* button = play != nullptr ? play->GetComponent<engine::Button>() : nullptr) {
      playVideo_ = button->onClick.Subscribe([this, index] { RequestVideo(index); });
    }
    if (engine::SceneObject* title = instructions->Find("bg/title/Text")) {
      if (auto* key = title->GetComponent<languageKey>()) {
        key->key = kTitleKeys[index];
        key->changeLanguage(languages::currentLanguage);
      }
    }
  }
  SetPage(index, true);
  instructionsPause_.Open(*this, kInstructionsPauseDelay);
}

void GameUIController::pauseGame() { world().timeControl.Hold(pause::kInstructionsPanel); }

void GameUIController::closeInstructions() {
  // Closed before its pause set in: no pause may freeze a game with no panel open.
  instructionsPause_.Close(*this);
  playVideo_.Unsubscribe();
  for (int i = 1; i <= 3; ++i) SetPage(i, false);
  if (instructions) instructions->SetActive(false);
  // A video still running when the panel closes is no longer wanted.
  if (VexaSDK* bridge = VexaSDK::Instance(); bridge != nullptr && openGroup_ != 0) bridge->callBack = nullptr;
  openGroup_ = 0;
}

void GameUIController::onAutoHoliday() { RequestVideo(1); }
void GameUIController::onAutoRise() { RequestVideo(2); }
void GameUIController::onAutoRecruit() { RequestVideo(3); }

void GameUIController::RequestVideo(int group) {
  // The button works only once the game stands still under the panel.
  if (!world().timeControl.Paused()) return;
  VexaSDK* bridge = VexaSDK::Instance();
  if (bridge == nullptr) return;
  engine::Ref<GameUIController> self(this);
  // A completion arriving after this HUD is gone, or twice, does nothing.
  bridge->callBack = [self, group] {
    if (!self || self->openGroup_ != group) return;
    if (group == 1) self->HolidayCompletion();
    if (group == 2) self->RaiseCompletion();
    if (group == 3) self->RecruitCompletion();
  };
  bridge->showVideo(kVideoGroups[group]);
}

void GameUIController::AcceptShownBubbles(int signChild) {
  if (!showUnified) return;
  // Answering takes a bubble off the list at once: walk a copy of the list as it was.
  std::vector<engine::Ref<EmployeeCanvas2>> shown;
  for (std::size_t i = 0; i < showUnified->childCount(); ++i) {
    if (auto* bubble = showUnified->child(i).GetComponent<EmployeeCanvas2>()) shown.emplace_back(bubble);
  }
  for (const auto& bubble : shown) {
    if (!bubble) continue;
    engine::SceneObject& root = bubble->gameObject();
    if (root.childCount() == 0) continue;
    engine::SceneObject& signs = root.child(0);
    if (signs.childCount() > static_cast<std::size_t>(signChild) &&
        signs.child(static_cast<std::size_t>(signChild)).activeSelf()) {
      bubble->AcceptRequest();
    }
  }
}

void GameUIController::HolidayCompletion() {
  closeInstructions();
  if (topGameobject) topGameobject->SetActive(true);
  changeWorkLevel(1);
  if (topButton) topButton->SetActive(false);
  AcceptShownBubbles(1);
  changeRightActive();
  GameMetaManager::Unlocked().intensity = true;
  OnGroupUnlocked.Raise(1);
}

void GameUIController::RaiseCompletion() {
  closeInstructions();
  if (bottomGameobject) bottomGameobject->SetActive(true);
  changeYellowSlider(1.0f);
  if (bottomButton) bottomButton->SetActive(false);
  AcceptShownBubbles(0);
  changeRightActive();
  GameMetaManager::Unlocked().raises = true;
  OnGroupUnlocked.Raise(2);
}

void GameUIController::RecruitCompletion() {
  closeInstructions();
  if (leftGameobject) leftGameobject->SetActive(true);
  changeRedSlider(1.0f);
  if (leftButton) leftButton->SetActive(false);
  if (cvGameObject && cvGameObject->activeSelf()) OnCVAcceptButtonClick();
  GameMetaManager::Unlocked().hiring = true;
  OnGroupUnlocked.Raise(3);
}

bool GameUIController::PausedByButton() const { return world().timeControl.Holds(pause::kPauseButton); }

void GameUIController::pauseButton() {
  // The button holds a pause of its own: it neither lifts a panel's pause nor is lifted by one.
  engine::TimeControl& clock = world().timeControl;
  if (clock.Holds(pause::kPauseButton)) {
    clock.Release(pause::kPauseButton);
  } else {
    clock.Hold(pause::kPauseButton);
  }
}

}  // namespace cubiklo
