/*
 * Takes one copy of the save offer in Start and drives the main menu's continue objects from it.
 * Show switches the objects on or off, and a language change refills the texts from the same copy
 * without asking the SaveKeeper again. Pressing PLAY goes through ConfirmFirst, then replace or
 * back; the Continue button goes straight to the keeper.
 */
#include "game/ui/ContinueOffer.h"

#include "engine/WiringFaults.h"
#include "engine/World.h"
#include "game/localization/languages.h"
#include "game/scenes/Scenes.h"

namespace cubiklo {
namespace {

// Fills the first occurrence of the mark; a text without the mark stays as it is, so a translation
// may leave a value out.
void Replace(std::string& text, const std::string& mark, const std::string& by) {
  if (const std::size_t at = text.find(mark); at != std::string::npos) text.replace(at, mark.size(), by);
}

}  // namespace

std::string ContinueOffer::Fill(const std::string& format, int day, int money) {
  std::string text = format;
  Replace(text, "{0}", std::to_string(day));
  // As the HUD shows the account.
  Replace(text, "{1}", "$ " + std::to_string(money));
  return text;
}

void ContinueOffer::Awake() {
  if (continueButton) continueClicked_ = continueButton->onClick.Subscribe([this] { Continue(); });
  languageChanged_ = languages::changeLanguages.Subscribe([this](int) { ShowTexts(); });
  // Hidden until Start has read the offer, which decides what comes back.
  if (continueObject) continueObject->SetActive(false);
  if (replacePanel) replacePanel->SetActive(false);
  if (problem) problem->SetActive(false);
}

void ContinueOffer::Start() {
  offer_ = world().Service<SaveKeeper>().Look();
  Show();
}

void ContinueOffer::Show() {
  if (!continueObject) return engine::ReportMissing(*this, "continueObject");
  continueObject->SetActive(offer_.run.has_value());
  // PLAY is moved and shrunk just for a saved run; otherwise it keeps the place the scene gave it.
  if (offer_.run && play) {
    play->At({0.0f, kPlayY}, {kPlayWidth, kPlayHeight});
    if (playLabel) playLabel->fontSize = kPlayFontSize;
  }
  if (problem) problem->SetActive(offer_.damagedKeptAs.has_value());
  ShowTexts();
}

void ContinueOffer::ShowTexts() {
  const int language = languages::currentLanguage;
  if (offer_.run) {
    if (continueDetail) {
      continueDetail->text = Fill(languages::getText(language, "continueDetail"), offer_.run->day, offer_.run->money);
    }
    if (replaceBody) {
      replaceBody->text = Fill(languages::getText(language, "replaceBody"), offer_.run->day, offer_.run->money);
    }
  }
  if (offer_.damagedKeptAs && problemText) {
    // A name that is present but empty still shows the problem line, with the text that gets no
    // name filled in.
    if (offer_.damagedKeptAs->empty()) {
      problemText->text = languages::getText(language, "saveStuck");
    } else {
      problemText->text = languages::getText(language, "saveDamaged");
      Replace(problemText->text, "{0}", *offer_.damagedKeptAs);
    }
  }
}

bool ContinueOffer::ConfirmFirst() {
  // False also when no panel is wired, the same answer as with nothing saved.
  if (!offer_.run || !replacePanel) return false;
  replacePanel->SetActive(true);
  return true;
}

void ContinueOffer::replace() {
  if (replacePanel) replacePanel->SetActive(false);
  // With the run dropped, ConfirmFirst no longer asks.
  offer_.run.reset();
  world().Service<SaveKeeper>().Replace();
  world().LoadScene(kGameSceneIndex);
}

void ContinueOffer::back() {
  if (replacePanel) replacePanel->SetActive(false);
}

void ContinueOffer::Continue() {
  // The offer was read at the menu's start; the keeper starts the very run it showed.
  if (world().IsSceneLoadQueued() || !world().Service<SaveKeeper>().Continue()) return;
  // Reached when the keeper has started the run; after a refusal, or while a scene load is queued,
  // the offer stays.
  offer_.run.reset();
}

}  // namespace cubiklo
