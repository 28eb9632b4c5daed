#pragma once
// The in-game pause menu: resume, the settings, the list of keys, back to the main menu, or
// out of the game. It holds a pause of its own while it is open, so neither the pause button nor a
// speed tier lets the game run behind it, and closing it lifts only that pause.

#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/SceneObject.h"
#include "game/ui/SettingsPanel.h"

namespace cubiklo {

class PauseMenu : public engine::Component {
 public:
  // Set in the scene.
  engine::Ref<engine::SceneObject> panel;
  engine::Ref<engine::SceneObject> keysPanel;
  engine::Ref<SettingsPanel> settingsPanel;

  // Opens the menu (a second call does nothing).
  void open();
  void resume();
  void showSettings();
  void showKeys();
  void closeKeys();
  void quitToMenu();
  void quitGame();

  [[nodiscard]] bool IsOpen() const;
};

}  // namespace cubiklo
