#pragma once
// The panel of the candidate waiting for an answer: name, cost and motivation, accept and
// reject. With automatic hiring on, the standing order answers as soon as one arrives.

#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/Object.h"
#include "engine/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace cubiklo {

class CandidatePanel : public engine::Component {
 public:
  // Set in the scene.
  engine::Ref<engine::SceneObject> cvGameObject;
  engine::Ref<engine::Text> cvNameText;
  engine::Ref<engine::Text> cvMoneyText;
  engine::Ref<engine::Image> cvMotivationBarImage;
  engine::Ref<engine::Button> cvAcceptButton;
  engine::Ref<engine::Button> cvRejectButton;
  std::string barRedSprite = "bar_red";
  std::string barOrangeSprite = "bar_orange";
  std::string barGreenSprite = "bar_green";
  engine::Ref<engine::SceneObject> cvMoneyBalanceObject;
  engine::Ref<engine::Text> cvMoneyBalanceText;

  std::string cvText = "CV: {0}";
  std::string moneyText = "$ {0}";

  void OnCVAcceptButtonClick();
  void OnCVRejectButtonClick();
  // True while a candidate is on show, waiting for the player.
  [[nodiscard]] bool Shown() const;
  // Shows the pending candidate as it was on show when the game was saved.
  void ShowPending();

 protected:
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  void OnNewCVGenerated();
  void ShowCV(bool show);

  engine::Subscription newCV_;
  engine::Subscription lose_;
  std::vector<engine::Subscription> buttons_;
};

}  // namespace cubiklo
