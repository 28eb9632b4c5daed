/*
 * Waits hidden for the manager's lose event, then shows the result, switches from the main camera
 * to a second one, asks for an insert and stores the day count if it is a record. The buttons are
 * wired in Awake, the lose event in Start. Play again and menu both leave by loading a scene, and
 * nothing here switches the cameras back.
 */
#include "game/ui/GameOverPanel.h"

#include "engine/World.h"
#include "engine/rendering/Camera.h"
#include "game/bridges/Twitter.h"
#include "game/bridges/VexaSDK.h"
#include "game/core/GameMetaManager.h"
#include "game/core/TimeManager.h"

namespace cubiklo {

void GameOverPanel::Awake() {
  if (gameOverPlayAgainButton)
    buttons_.push_back(gameOverPlayAgainButton->onClick.Subscribe([this] { OnGameOverPlayAgainButtonClick(); }));
  if (gameOverMenuButton)
    buttons_.push_back(gameOverMenuButton->onClick.Subscribe([this] { OnGameOverMenuButtonClick(); }));
}

void GameOverPanel::Start() {
  // Without a manager there is no event to wait for, and the panel's object is left as the scene
  // has it.
  if (GameMetaManager::Instance() == nullptr) return;
  lose_ = GameMetaManager::OnLoseGame.Subscribe([this] { OnLoseGame(); });
  ShowGameOverText(false);
}

// The event is a static of the manager class and its handler captures this panel, so the
// subscription has to end with it.
void GameOverPanel::OnDestroy() { lose_.Unsubscribe(); }

void GameOverPanel::OnLoseGame() {
  ShowGameOverText(true);
  if (VexaSDK* bridge = VexaSDK::Instance()) bridge->showInsert("M");
  const int days = GameMetaManager::Time().DaysPassed();
  StoreBest(days);
  if (GameOverText) GameOverText->text = std::to_string(days);
}

void GameOverPanel::StoreBest(int days) {
  // The menu labels it BEST: keep the longest run, not merely the latest one.
  engine::Prefs& prefs = world().prefs();
  // The key check lets a first run of 0 days be recorded, which the comparison with the default 0
  // alone would refuse.
  if (!prefs.HasKey(kBestKey) || days > prefs.GetInt(kBestKey, 0)) prefs.SetInt(kBestKey, days);
}

void GameOverPanel::ShowGameOverText(bool show) {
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

void GameOverPanel::OnGameOverPlayAgainButtonClick() {
  GameMetaManager::OnUIButtonClicked.Raise();
  world().LoadScene(world().activeScene()->index());
}

void GameOverPanel::OnGameOverMenuButtonClick() {
  GameMetaManager::OnUIButtonClicked.Raise();
  world().LoadScene(0);
}

// Awake does not subscribe this one; it is reached through GameUIController.
void GameOverPanel::OnGameOverTweetButtonClick() {
  GameMetaManager::OnUIButtonClicked.Raise();
  if (auto* twitter = gameObject().GetComponent<Twitter>()) twitter->ShareToTW();
}

}  // namespace cubiklo
