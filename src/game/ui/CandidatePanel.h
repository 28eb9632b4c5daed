#pragma once
// The panel of the candidate waiting for an answer: name, cost and motivation, accept and
// reject. With automatic hiring on, the standing order answers as soon as one arrives. A
// cost above the money in the account is marked, and the mark follows the account while the
// candidate waits.

#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/Object.h"
#include "engine/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/ui/AffordMark.h"

namespace cubiklo {

class CandidatePanel : public engine::Component {
 public:
  // Where the panel sits, in screen-canvas units from the bottom middle; the camera keeps
  // the office above its top.
  static constexpr float kBottom = 24.0f;
  static constexpr float kHeight = 176.0f;
  static constexpr float kWidth = 520.0f;
  static constexpr float kTop = kBottom + kHeight;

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
  AffordMark costMark;  // over cvMoneyText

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
  void MarkCost();

  engine::Subscription newCV_;
  engine::Subscription lose_;
  engine::Subscription money_;
  std::vector<engine::Subscription> buttons_;
};

}  // namespace cubiklo
