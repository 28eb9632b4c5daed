#pragma once
// The screen of a lost game: the days reached, the best run kept, play again, back to the
// menu, share.

#include <vector>

#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/Object.h"
#include "engine/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

namespace cubiklo {

class GameOverPanel : public engine::Component {
 public:
  static constexpr const char* kBestKey = "_best";

  // Set in the scene.
  engine::Ref<engine::SceneObject> gameOverObject;
  engine::Ref<engine::Button> gameOverPlayAgainButton;
  engine::Ref<engine::Button> gameOverMenuButton;
  engine::Ref<engine::Text> GameOverText;

  void OnGameOverPlayAgainButtonClick();
  void OnGameOverMenuButtonClick();
  void OnGameOverTweetButtonClick();

 protected:
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  void OnLoseGame();
  void ShowGameOverText(bool show);
  void StoreBest(int days);

  engine::Subscription lose_;
  std::vector<engine::Subscription> buttons_;
};

}  // namespace cubiklo
