/*
 * Passes each call on to one of four HUD parts and keeps no state of its own. A part whose
 * reference is empty turns its calls into no-ops, so a scene may lack one without breaking the
 * callers. Calls that return something then answer false or null.
 */
#include "game/ui/GameUIController.h"

#include "game/ui/CandidatePanel.h"
#include "game/ui/ControlGroup.h"
#include "game/ui/GameOverPanel.h"
#include "game/ui/HudDisplay.h"
#include "game/ui/StandingOrderControls.h"

namespace cubiklo {

void GameUIController::changeWorkLevel(int level) {
  if (standingOrders) standingOrders->changeWorkLevel(level);
}

void GameUIController::changeYellowSlider(float value) {
  if (standingOrders) standingOrders->changeYellowSlider(value);
}

void GameUIController::changeRedSlider(float value) {
  if (standingOrders) standingOrders->changeRedSlider(value);
}

void GameUIController::changeRightActive() {
  if (standingOrders) standingOrders->changeRightActive();
}

// The page number is turned into a group first; a number with no group yields an empty optional,
// which must be tested before it is dereferenced.
void GameUIController::showInstructions(int index) {
  const std::optional<ControlGroup> group = ControlGroupForPage(index);
  if (standingOrders && group) standingOrders->showInstructions(*group);
}

void GameUIController::closeInstructions() {
  if (standingOrders) standingOrders->closeInstructions();
}

// This and the next two differ only in the group they name: holiday asks for Intensity, rise for
// Raises, recruit for Hiring.
void GameUIController::onAutoHoliday() {
  if (standingOrders) standingOrders->RequestVideo(ControlGroup::Intensity);
}

void GameUIController::onAutoRise() {
  if (standingOrders) standingOrders->RequestVideo(ControlGroup::Raises);
}

void GameUIController::onAutoRecruit() {
  if (standingOrders) standingOrders->RequestVideo(ControlGroup::Hiring);
}

// Goes to the standing-order controls, unlike pauseButton, which toggles the display's own pause.
void GameUIController::pauseGame() {
  if (standingOrders) standingOrders->pauseGame();
}

// Null both when the controls are missing and when their list reference is empty, so callers have
// to check.
const engine::SceneObject* GameUIController::RequestList() const {
  return standingOrders ? standingOrders->showUnified.Get() : nullptr;
}

void GameUIController::pauseButton() {
  if (display) display->pauseButton();
}

bool GameUIController::PausedByButton() const { return display && display->PausedByButton(); }

void GameUIController::OnCVAcceptButtonClick() {
  if (candidatePanel) candidatePanel->OnCVAcceptButtonClick();
}

void GameUIController::OnCVRejectButtonClick() {
  if (candidatePanel) candidatePanel->OnCVRejectButtonClick();
}

void GameUIController::OnGameOverPlayAgainButtonClick() {
  if (gameOverPanel) gameOverPanel->OnGameOverPlayAgainButtonClick();
}

void GameUIController::OnGameOverMenuButtonClick() {
  if (gameOverPanel) gameOverPanel->OnGameOverMenuButtonClick();
}

void GameUIController::OnGameOverTweetButtonClick() {
  if (gameOverPanel) gameOverPanel->OnGameOverTweetButtonClick();
}

}  // namespace cubiklo
