/*
 * Shows and hides the pause panels and pairs each opening with a named hold on the game's time.
 * The panel's own active state is the only record of being open.
 */
#include "game/ui/PauseMenu.h"

#include "engine/World.h"
#include "game/core/PauseRequests.h"
#include "game/scenes/Scenes.h"
#include "game/ui/QuitRequest.h"

namespace cubiklo {

bool PauseMenu::IsOpen() const { return panel && panel->activeSelf(); }

void PauseMenu::open() {
  // Without a panel no hold is taken, since the player would have no menu to lift it with.
  if (!panel || IsOpen()) return;
  panel->SetActive(true);
  if (keysPanel) keysPanel->SetActive(false);
  if (settingsPanel) settingsPanel->close();
  world().timeControl.Hold(pause::kPauseMenu);
}

// Closes the keys and settings too, so neither stays on screen once the hold is gone.
void PauseMenu::resume() {
  if (panel) panel->SetActive(false);
  if (keysPanel) keysPanel->SetActive(false);
  if (settingsPanel) settingsPanel->close();
  world().timeControl.Release(pause::kPauseMenu);
}

void PauseMenu::showSettings() {
  if (settingsPanel) settingsPanel->open();
}

void PauseMenu::showKeys() {
  if (keysPanel) keysPanel->SetActive(true);
}

void PauseMenu::closeKeys() {
  if (keysPanel) keysPanel->SetActive(false);
}

void PauseMenu::quitToMenu() {
  // The scene load lifts every pause, this one included.
  world().LoadScene(kMainMenuSceneIndex);
}

void PauseMenu::quitGame() { AskHostToQuit(world()); }

}  // namespace cubiklo
