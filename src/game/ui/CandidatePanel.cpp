/*
 * Shows the pending CV and carries out the player's answer to it. A new CV fills the panel and
 * opens it, and automatic recruitment may answer at once through the same handlers as the buttons.
 * Those handlers look up the pending CV afresh each time, so an answer with nothing pending does
 * nothing. Money changes only refresh the cost mark, and losing the game hides the panel.
 */
#include "game/ui/CandidatePanel.h"

#include "game/core/GameMetaManager.h"
#include "game/employees/EmployeeManager.h"
#include "game/hiring/CVManager.h"
#include "game/ui/HudDisplay.h"

namespace cubiklo {

void CandidatePanel::Awake() {
  if (cvAcceptButton) buttons_.push_back(cvAcceptButton->onClick.Subscribe([this] { OnCVAcceptButtonClick(); }));
  if (cvRejectButton) buttons_.push_back(cvRejectButton->onClick.Subscribe([this] { OnCVRejectButtonClick(); }));
}

void CandidatePanel::Start() {
  // Without a running game there are no managers to subscribe to, so the panel is left as it was
  // set up.
  if (GameMetaManager::Instance() == nullptr) return;
  newCV_ = GameMetaManager::CVs().OnNewCVGenerated.Subscribe([this] { OnNewCVGenerated(); });
  lose_ = GameMetaManager::OnLoseGame.Subscribe([this] { ShowCV(false); });
  money_ = GameMetaManager::Money().OnMoneyChanged.Subscribe([this] { MarkCost(); });
  ShowCV(false);
  if (cvMoneyBalanceObject) cvMoneyBalanceObject->SetActive(false);
}

void CandidatePanel::OnDestroy() {
  // The callbacks hold this panel's address and the events belong to the game, so they are dropped
  // before the panel goes.
  newCV_.Unsubscribe();
  lose_.Unsubscribe();
  money_.Unsubscribe();
}

void CandidatePanel::MarkCost() {
  if (GameMetaManager::Instance() == nullptr) return;
  const EmployeeCV* cv = GameMetaManager::CVs().PendingCV();
  // With no CV pending the cost counts as affordable, which clears an earlier mark.
  costMark.Show(cv == nullptr || AffordMark::AffordableNow(cv->MoneyCost()));
}

bool CandidatePanel::Shown() const { return cvGameObject && cvGameObject->activeSelf(); }

void CandidatePanel::ShowCV(bool show) {
  if (cvGameObject) cvGameObject->SetActive(show);
}

void CandidatePanel::OnNewCVGenerated() {
  const EmployeeCV* cv = GameMetaManager::CVs().PendingCV();
  if (cv == nullptr) return;
  // Filled in even when the CV is about to be answered automatically; the handler called below
  // hides the panel again within this same call.
  ShowPending();
  const ManagementSettings& settings = GameMetaManager::Settings();
  if (settings.isAutoRecruit) {
    // The limit is inclusive: with recruitMoney at 300, a cost of 300 is accepted and 301
    // rejected.
    if (cv->MoneyCost() <= settings.recruitMoney) {
      OnCVAcceptButtonClick();
    } else {
      OnCVRejectButtonClick();
    }
  }
}

void CandidatePanel::ShowPending() {
  const EmployeeCV* cv = GameMetaManager::Instance() != nullptr ? GameMetaManager::CVs().PendingCV() : nullptr;
  if (cv == nullptr) return;
  if (cvNameText) cvNameText->text = HudDisplay::Format(cvText, cv->Name());
  if (cvMoneyText) cvMoneyText->text = HudDisplay::Format(moneyText, std::to_string(cv->MoneyCost()));
  if (cvMotivationBarImage) {
    cvMotivationBarImage->fillAmount = cv->Happiness();
    // Each lower bound belongs to the better colour: 0.75 is green, 0.74 and 0.5 are orange, 0.49
    // is red.
    cvMotivationBarImage->sprite = cv->Happiness() >= 0.75f  ? barGreenSprite
                                   : cv->Happiness() >= 0.5f ? barOrangeSprite
                                                             : barRedSprite;
  }
  MarkCost();
  ShowCV(true);
}

void CandidatePanel::OnCVAcceptButtonClick() {
  const EmployeeCV* cv = GameMetaManager::Instance() != nullptr ? GameMetaManager::CVs().PendingCV() : nullptr;
  if (cv == nullptr) return;  // nothing pending: a second click of a closing panel
  // Both values are copied out first, so nothing reads cv once AcceptPendingCV has settled it.
  const int cost = cv->MoneyCost();
  const float happiness = cv->Happiness();
  if (cvMoneyBalanceText) cvMoneyBalanceText->text = "-" + std::to_string(cost) + "$";
  GameMetaManager::OnUIButtonClicked.Raise();
  GameMetaManager::Employee().TryCreateNewEmployee(cost, happiness);
  GameMetaManager::CVs().AcceptPendingCV();
  if (cvMoneyBalanceObject) cvMoneyBalanceObject->SetActive(true);
  ShowCV(false);
}

void CandidatePanel::OnCVRejectButtonClick() {
  if (GameMetaManager::Instance() == nullptr || GameMetaManager::CVs().PendingCV() == nullptr) return;
  GameMetaManager::OnUIButtonClicked.Raise();
  GameMetaManager::CVs().RejectPendingCV();
  ShowCV(false);
}

}  // namespace cubiklo
