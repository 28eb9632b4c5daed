#pragma once
// The main menu: title in the current language, best result, play, how-to-play panel and
// the language button.

#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

namespace cubiklo {

class ContinueOffer;

class MainMenuUIController : public engine::Component {
 public:
  static constexpr const char* kBestKey = "_best";
  // The most days the score box can show; a stored best beyond it (or below 0) comes from a
  // hand-edited file and is shown clamped.
  static constexpr int kMaxShownBest = 99999;

  [[nodiscard]] static int ShownBest(int stored);

  // Set in the scene.
  engine::Ref<engine::SceneObject> title;  // one child per language
  engine::Ref<engine::Button> howToPlayButton;
  engine::Ref<engine::Button> playButton;
  engine::Ref<engine::SceneObject> howToPlayPanel;
  engine::Ref<engine::Text> BestScore;
  engine::Ref<ContinueOffer> continueOffer;  // a saved run asks before PLAY replaces it

  void closeHowToPlayPanel();
  void changeLanguage();

 protected:
  void Awake() override;
  void Start() override;

 private:
  void OnHowToPlayButtonClick();
  void OnPlayButtonClick();
  void ShowTitle();

  engine::Subscription howToPlaySubscription_;
  engine::Subscription playSubscription_;
  engine::Subscription languageSubscription_;  // the settings panel changes the language too
};

}  // namespace cubiklo
