/*
 * Joins the menu's buttons to their handlers on waking and fills in the score and title at start.
 * A language change from here or elsewhere ends in ShowTitle, which reads the shared current
 * language. The subscriptions are kept in members, and scene references other than the title may
 * be missing without a report.
 */
#include "game/ui/MainMenuUIController.h"

#include <algorithm>
#include <string>

#include "engine/WiringFaults.h"
#include "engine/World.h"
#include "game/localization/languages.h"
#include "game/ui/ContinueOffer.h"

namespace cubiklo {

namespace {
constexpr int kLanguageCount = 3;
}

void MainMenuUIController::Awake() {
  if (howToPlayButton)
    howToPlaySubscription_ = howToPlayButton->onClick.Subscribe([this] { OnHowToPlayButtonClick(); });
  if (playButton) playSubscription_ = playButton->onClick.Subscribe([this] { OnPlayButtonClick(); });
  if (howToPlayPanel) howToPlayPanel->SetActive(false);
  languageSubscription_ = languages::changeLanguages.Subscribe([this](int) { ShowTitle(); });
}

void MainMenuUIController::Start() {
  if (BestScore) BestScore->text = std::to_string(ShownBest(world().prefs().GetInt(kBestKey, 0)));
  ShowTitle();
}

// A stored -5 shows as 0 and 120000 as 99999; the stored value itself stays as it was.
int MainMenuUIController::ShownBest(int stored) { return std::clamp(stored, 0, kMaxShownBest); }

void MainMenuUIController::ShowTitle() {
  if (!title) return engine::ReportMissing(*this, "title");
  for (std::size_t i = 0; i < title->childCount(); ++i) {
    // An index that matches no child leaves every title hidden.
    title->child(i).SetActive(static_cast<int>(i) == languages::currentLanguage);
  }
}

void MainMenuUIController::OnHowToPlayButtonClick() {
  if (howToPlayPanel) howToPlayPanel->SetActive(true);
}

void MainMenuUIController::closeHowToPlayPanel() {
  if (howToPlayPanel) howToPlayPanel->SetActive(false);
}

void MainMenuUIController::OnPlayButtonClick() {
  // When the offer takes over the click, the scene must not load here as well.
  if (continueOffer && continueOffer->ConfirmFirst()) return;
  world().LoadScene("Game");
}

void MainMenuUIController::changeLanguage() {
  languages::currentLanguage += 1;
  // From 2 the step gives 3, which wraps to 0; an index already out of range also lands on 0.
  if (languages::currentLanguage > kLanguageCount - 1 || languages::currentLanguage < 0) languages::currentLanguage = 0;
  world().prefs().SetInt(languages::kPrefsKey, languages::currentLanguage);
  if (languages::changeLanguages.HasSubscribers()) languages::changeLanguages.Raise(languages::currentLanguage);
  ShowTitle();
}

}  // namespace cubiklo
