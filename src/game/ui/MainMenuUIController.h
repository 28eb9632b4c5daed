#pragma once
// The main menu: title in the current language, best result, play, how-to-play panel and
// the language button.

#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

namespace cubiklo {

class MainMenuUIController : public engine::Component {
 public:
  static constexpr const char* kBestKey = "_best";

  // Set in the scene.
  engine::Ref<engine::SceneObject> title;  // one child per language
  engine::Ref<engine::Button> howToPlayButton;
  engine::Ref<engine::Button> playButton;
  engine::Ref<engine::SceneObject> howToPlayPanel;
  engine::Ref<engine::Text> BestScore;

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
};

}  // namespace cubiklo
