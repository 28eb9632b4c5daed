#include "game/ui/StandingOrderControls.h"

#include <algorithm>
#include <cmath>

#include "engine/WiringFaults.h"
#include "engine/World.h"
#include "engine/ui/Button.h"
#include "game/bridges/VexaSDK.h"
#include "game/core/GameMetaManager.h"
#include "game/employees/EmployeeManager.h"
#include "game/localization/languageKey.h"
#include "game/localization/languages.h"
#include "game/ui/CandidatePanel.h"
#include "game/ui/EmployeeCanvas2.h"

namespace cubiklo {
namespace {

bool MarkShown(const engine::SceneObject& button) { return button.childCount() > 1 && button.child(1).activeSelf(); }
void ShowMark(engine::SceneObject& button, bool show) {
  if (button.childCount() > 1) button.child(1).SetActive(show);
}

}  // namespace

void StandingOrderControls::Start() {
  if (GameMetaManager::Instance() == nullptr) return;
  lose_ = GameMetaManager::OnLoseGame.Subscribe([this] { OnLoseGame(); });
  // The camera shows the edge controls when the office grows to size 5; an office that
  // starts at that size or larger must have them from the start.
  if (GameMetaManager::Office().CurrentSize() >= 5) {
    for (const Group& g : groups_) {
      if (g.unlock) g.unlock->SetActive(true);
    }
    if (right) right->SetActive(true);
  }
}

int StandingOrderControls::RaiseFor(float value, int maxPayRaise) {
  return static_cast<int>(static_cast<float>(maxPayRaise) * std::clamp(value, 0.0f, 1.0f));
}

int StandingOrderControls::RecruitFor(float value, float moneyFactor) {
  // The nearest integer, ties to the even neighbour, as the designers' range promises.
  const float top = std::nearbyint(moneyFactor);
  return static_cast<int>(top * std::clamp(value, 0.0f, 1.0f));
}

void StandingOrderControls::changeWorkLevel(int level) {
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

void StandingOrderControls::changeYellowSlider(float value) {
  if (GameMetaManager::Instance() == nullptr) return;
  ManagementSettings* root = &GameMetaManager::Settings();
  const int n = RaiseFor(value, GameMetaManager::Employee().EmployeeStats().MaxPayRaise);
  if (riseMoney) riseMoney->text = std::to_string(n);
  root->isAutoRise = n != 0;
  root->riseMoney = n;
  changeRightActive();
}

void StandingOrderControls::changeRedSlider(float value) {
  if (GameMetaManager::Instance() == nullptr) return;
  ManagementSettings* root = &GameMetaManager::Settings();
  const int n = RecruitFor(value, GameMetaManager::Employee().EmployeeStats().moneyFactor);
  if (recruitMoney) recruitMoney->text = std::to_string(n);
  root->isAutoRecruit = n != 0;
  root->recruitMoney = n;
}

void StandingOrderControls::changeRightActive() {
  if (GameMetaManager::Instance() == nullptr || !right) return;
  const ManagementSettings* root = &GameMetaManager::Settings();
  right->SetActive(!(root->workLevel != 0 && root->isAutoRise));
}

void StandingOrderControls::SetPage(ControlGroup which, bool show) {
  if (!instructions) return engine::ReportMissing(*this, "instructions");
  if (engine::SceneObject* page = instructions->Find("bg/instructions" + std::to_string(ControlGroupPage(which))))
    page->SetActive(show);
}

void StandingOrderControls::showInstructions(ControlGroup which) {
  if (world().timeControl.Paused() || !instructions) return;
  instructions->SetActive(true);
  openGroup_ = which;
  engine::SceneObject* play = instructions->Find("bg/playVideo");
  if (auto* button = play != nullptr ? play->GetComponent<engine::Button>() : nullptr) {
    playVideo_ = button->onClick.Subscribe([this, which] { RequestVideo(which); });
  }
  if (engine::SceneObject* title = instructions->Find("bg/title/Text")) {
    if (auto* key = title->GetComponent<languageKey>()) {
      key->key = ControlGroupKey(which);
      key->changeLanguage(languages::currentLanguage);
    }
  }
  SetPage(which, true);
  instructionsPause_.Open(*this, kInstructionsPauseDelay);
}

void StandingOrderControls::pauseGame() { world().timeControl.Hold(pause::kInstructionsPanel); }

void StandingOrderControls::closeInstructions() {
  // Closed before its pause set in: no pause may freeze a game with no panel open.
  instructionsPause_.Close(*this);
  playVideo_.Unsubscribe();
  for (const ControlGroup g : kControlGroups) SetPage(g, false);
  if (instructions) instructions->SetActive(false);
  // A video still running when the panel closes is no longer wanted.
  if (VexaSDK* bridge = VexaSDK::Instance(); bridge != nullptr && openGroup_) bridge->callBack = nullptr;
  openGroup_.reset();
}

void StandingOrderControls::RequestVideo(ControlGroup which) {
  // The button works only once the game stands still under the panel.
  if (!world().timeControl.Paused()) return;
  VexaSDK* bridge = VexaSDK::Instance();
  if (bridge == nullptr) return;
  engine::Ref<StandingOrderControls> self(this);
  // A completion arriving after this HUD is gone, or twice, does nothing.
  bridge->callBack = [self, which] {
    if (self && self->openGroup_ == which) self->Unlock(which);
  };
  bridge->showVideo(ControlGroupVideo(which));
}

void StandingOrderControls::Unlock(ControlGroup which) {
  closeInstructions();
  Group& g = group(which);
  if (g.controls) g.controls->SetActive(true);
  SetFull(which);
  if (g.unlock) g.unlock->SetActive(false);
  AnswerWaiting(which);
  Unlocks& unlocked = GameMetaManager::Unlocked();
  (which == ControlGroup::Intensity ? unlocked.intensity
   : which == ControlGroup::Raises  ? unlocked.raises
                                    : unlocked.hiring) = true;
  OnGroupUnlocked.Raise(which);
}

void StandingOrderControls::ShowUnlocked(const Unlocks& unlocked, const ManagementSettings& settings) {
  const std::array<bool, kControlGroups.size()> open = {unlocked.intensity, unlocked.raises, unlocked.hiring};
  for (std::size_t i = 0; i < open.size(); ++i) {
    if (!open[i]) continue;
    Group& g = groups_[i];
    if (g.controls) g.controls->SetActive(true);
    if (g.unlock) g.unlock->SetActive(false);
  }
  for (int i = 0; i < 3 && i < static_cast<int>(levels.size()); ++i) {
    if (engine::SceneObject* button = levels[static_cast<std::size_t>(i)].Get())
      ShowMark(*button, i == settings.workLevel - 1);
  }
  if (riseMoney) riseMoney->text = std::to_string(settings.riseMoney);
  if (recruitMoney) recruitMoney->text = std::to_string(settings.recruitMoney);
  changeRightActive();
}

void StandingOrderControls::OnLoseGame() {
  // An unlock panel opened just before the loss: its pause must not freeze the game-over
  // screen, and its video no longer unlocks anything.
  if (instructions && instructions->activeSelf()) closeInstructions();
}

// A group comes unlocked at its most generous setting.
void StandingOrderControls::SetFull(ControlGroup which) {
  switch (which) {
    case ControlGroup::Intensity:
      changeWorkLevel(1);
      break;
    case ControlGroup::Raises:
      changeYellowSlider(1.0f);
      // The handle stands where the amount in force is, not at 0 under "45".
      if (engine::Slider* slider = riseSlider.Get()) slider->SetValueWithoutNotify(1.0f);
      break;
    case ControlGroup::Hiring:
      changeRedSlider(1.0f);
      if (engine::Slider* slider = recruitSlider.Get()) slider->SetValueWithoutNotify(1.0f);
      break;
  }
}

// What already waits for the player is answered by the new standing order at once.
void StandingOrderControls::AnswerWaiting(ControlGroup which) {
  switch (which) {
    case ControlGroup::Intensity:
      AcceptShownBubbles(1);  // the holiday sign
      changeRightActive();
      break;
    case ControlGroup::Raises:
      AcceptShownBubbles(0);  // the raise sign
      changeRightActive();
      break;
    case ControlGroup::Hiring:
      if (candidatePanel && candidatePanel->Shown()) candidatePanel->OnCVAcceptButtonClick();
      break;
  }
}

void StandingOrderControls::AcceptShownBubbles(int signChild) {
  if (!showUnified) return engine::ReportMissing(*this, "showUnified");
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

}  // namespace cubiklo
