#pragma once
// The in-game HUD as the rest of the game sees it: the operations its controls are bound
// to, each handed to the part of the HUD that owns it: the display, the candidate panel,
// the game-over panel and the standing-order controls.

#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/SceneObject.h"

namespace cubiklo {

class CandidatePanel;
class GameOverPanel;
class HudDisplay;
class StandingOrderControls;

class GameUIController : public engine::Component {
 public:
  // Set in the scene: the parts, all on the same canvas.
  engine::Ref<HudDisplay> display;
  engine::Ref<CandidatePanel> candidatePanel;
  engine::Ref<GameOverPanel> gameOverPanel;
  engine::Ref<StandingOrderControls> standingOrders;

  // Management controls. `index` numbers the groups 1 intensity, 2 raises, 3 hiring, as
  // the scene's unlock buttons pass them; any other number opens nothing.
  void changeWorkLevel(int level);
  void changeYellowSlider(float value);
  void changeRedSlider(float value);
  void changeRightActive();
  void showInstructions(int index);
  void closeInstructions();
  void onAutoHoliday();
  void onAutoRise();
  void onAutoRecruit();
  void pauseButton();
  // True while the pause button holds the game still.
  [[nodiscard]] bool PausedByButton() const;
  void pauseGame();
  // The list of request bubbles still waiting for the player.
  [[nodiscard]] const engine::SceneObject* RequestList() const;

  void OnCVAcceptButtonClick();
  void OnCVRejectButtonClick();
  void OnGameOverPlayAgainButtonClick();
  void OnGameOverMenuButtonClick();
  void OnGameOverTweetButtonClick();
};

}  // namespace cubiklo
