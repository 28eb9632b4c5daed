#pragma once
// The main menu's offer of the saved run (SaveKeeper): Continue above PLAY with the run's
// day and money, PLAY stepping down to second place, a confirmation before PLAY replaces the
// saved run (Replace or Back; Esc goes back), and one line on the menu when the file was no
// saved run and has been kept aside. With nothing saved the menu is as it always was.

#include <optional>
#include <string>

#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/Object.h"
#include "engine/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/core/SaveKeeper.h"

namespace cubiklo {

class ContinueOffer : public engine::Component {
 public:
  // Where PLAY goes, and how large it reads, when Continue takes the first place.
  static constexpr float kPlayY = -77.0f;
  static constexpr float kPlayWidth = 300.0f;
  static constexpr float kPlayHeight = 72.0f;
  static constexpr float kPlayFontSize = 34.0f;

  // Set in the scene.
  engine::Ref<engine::SceneObject> continueObject;
  engine::Ref<engine::Button> continueButton;
  engine::Ref<engine::Text> continueDetail;  // "Day 12 · $ 340"
  engine::Ref<engine::RectTransform> play;
  engine::Ref<engine::Text> playLabel;
  engine::Ref<engine::SceneObject> replacePanel;
  engine::Ref<engine::Text> replaceBody;
  engine::Ref<engine::SceneObject> problem;
  engine::Ref<engine::Text> problemText;

  // PLAY was pressed: true when a saved run asks the player first (the confirmation opens).
  bool ConfirmFirst();
  // The confirmation's two answers.
  void replace();
  void back();

  // "Day {0} · {1}" and the like, with the day and "$ money" filled in.
  [[nodiscard]] static std::string Fill(const std::string& format, int day, int money);

 protected:
  void Awake() override;
  void Start() override;

 private:
  void Show();
  void ShowTexts();
  void Continue();

  SaveOffer offer_;
  engine::Subscription continueClicked_;
  engine::Subscription languageChanged_;
};

}  // namespace cubiklo
