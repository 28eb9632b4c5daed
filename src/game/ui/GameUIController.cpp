#include "game/ui/GameUIController.h"

#include <algorithm>

#include "engine/World.h"
#include "engine/rendering/Camera.h"
#include "game/bridges/Twitter.h"
#include "game/bridges/VexaSDK.h"
#include "game/core/GameMetaManager.h"
#include "game/core/TimeManager.h"
#include "game/employees/EmployeeManager.h"
#include "game/hiring/CVManager.h"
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
    const float share = maxNegativeDays > 0 ? static_cast<float>(negativeDays) / static_cast<float>(maxNegativeDays) : 1.0f;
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
}

void GameUIController::OnDestroy() {
  for (engine::Subscription* s : {&moneyChanged_, &moneyNegative_, &moneyPositive_, &dayPassed_, &newCV_, &lose_, &expansion_}) {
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
  const float fill = ProgressFill(GameMetaManager::Money().CurrentMoney(), GameMetaManager::Office().GetExpandTarget(),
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
  if (daysPassedFallingSheetText) daysPassedFallingSheetText->text = std::to_string(GameMetaManager::Time().DaysPassed() - 1);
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
    cvMotivationBarImage->sprite =
        cv->Happiness() >= 0.75f ? barGreenSprite : cv->Happiness() >= 0.5f ? barOrangeSprite : barRedSprite;
  }
  ShowCV(true);
  const GameMetaManager* root = GameMetaManager::Instance();
  if (root->isAutoRecruit) {
    if (cv->MoneyCost() <= root->recruitMoney) {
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
