/*
 * Assembles the pause menu and the list of keys as two full-canvas panels, adds the settings
 * panel, and hands all three to one PauseMenu component. That component sits on the canvas, not on
 * a panel, because the panels are switched off once built. Button clicks travel through Wire to a
 * PauseMenu method, and a ClosablePanel on each of the two panels names the button that stands for
 * closing it.
 */
#include "game/scenes/PauseMenuPanel.h"

#include <functional>
#include <string>

#include "engine/ui/ClosablePanel.h"
#include "game/scenes/SettingsPanelUi.h"
#include "game/scenes/UiBuilder.h"
#include "game/ui/PauseMenu.h"

namespace cubiklo {
namespace {

using engine::SceneObject;
using engine::TextAnchor;
using namespace ui;

struct MenuEntry {
  const char* name;
  const char* key;
  engine::Color color;
  void (PauseMenu::*action)();
};

// What the keys of the desktop game do, as the list shows them: the keys as printed on the
// keyboard, then what they do in the player's language.
struct KeyRow {
  const char* keys;
  const char* what;
};
// Two columns: the game's own keys and full screen, then the sound, the scale and the
// settings panel's.
constexpr KeyRow kKeyRows[] = {
    {"Space", "keySpace"},
    {"1  2  3", "keySpeed"},
    {"Esc", "keyEsc"},
    {"P", "keyP"},
    {"F11  Alt+Enter", "keyFullscreen"},
    {"M  F8", "keyMute"},
    {"]  [   F10  F9", "keyVolume"},
    {"Ctrl =  Ctrl -", "keyScale"},
    {"\u2191 \u2193 \u2190 \u2192", "keyArrows"},
    {"Enter", "keyEnter"},
};
// The ten rows fill two columns of five. A sixth row in a column would be centred 390 below the
// card's top and run into the back button, which begins at 392, so more keys need a taller card.
constexpr int kKeysPerColumn = 5;

// The dim image catches the pointer, which keeps clicks from reaching the HUD behind an open
// panel. Square corners let it cover the canvas right to its edges.
SceneObject& Backdrop(SceneObject& canvas, const char* name) {
  SceneObject& panel = Stretched(canvas, name);
  AddImage(panel, palette::kDim, {}, true).cornerRadius = 0.0f;
  return panel;
}

// The listener outlives this call, so it holds its own Ref and method pointer and tests the Ref at
// each click; once the menu is gone, a click does nothing.
void Wire(engine::Button& button, const engine::Ref<PauseMenu>& menu, void (PauseMenu::*action)()) {
  button.AddListener([menu, action] {
    if (menu) (menu.Get()->*action)();
  });
}

void BuildMenu(SceneObject& canvas, PauseMenu& menu) {
  const engine::Ref<PauseMenu> self(menu);
  SceneObject& panel = Backdrop(canvas, "pauseMenu");
  SceneObject& card = Element(panel, "bg", {0.5f, 0.5f}, {0, 0}, {520, 600});
  AddImage(card, palette::kPanel, "panel", true);
  AddKeyedText(Element(card, "title", {0.5f, 1}, {0, -56}, {460, 70}), "pauseTitle", 40, palette::kInk).bold = true;
  const MenuEntry entries[] = {
      {"resume", "resume", palette::kTeal, &PauseMenu::resume},
      {"settings", "settings", palette::kGreen, &PauseMenu::showSettings},
      {"keys", "keys", palette::kSun, &PauseMenu::showKeys},
      {"quitToMenu", "quitToMenu", palette::kInkSoft, &PauseMenu::quitToMenu},
      {"quitGame", "quitGame", palette::kCoral, &PauseMenu::quitGame},
  };
  // Centres run 140, 56, -28, -112, -196: buttons 70 high with gaps of 14. A sixth at -280 would
  // reach -315, past the bottom of the card at -300.
  float y = 140.0f;
  for (const MenuEntry& e : entries) {
    engine::Button& button = AddButton(Element(card, e.name, {0.5f, 0.5f}, {0, y}, {400, 70}), e.color, e.key, 30);
    Wire(button, self, e.action);
    if (e.action == &PauseMenu::resume) panel.AddComponent<engine::ClosablePanel>().closeButton = button;
    y -= 84.0f;
  }
  panel.SetActive(false);
  menu.panel = panel;
}

void BuildKeys(SceneObject& canvas, PauseMenu& menu) {
  const engine::Ref<PauseMenu> self(menu);
  SceneObject& panel = Backdrop(canvas, "keysList");
  SceneObject& card = Element(panel, "bg", {0.5f, 0.5f}, {0, 0}, {1060, 480});
  AddImage(card, palette::kPanel, "panel", true);
  AddKeyedText(Element(card, "title", {0.5f, 1}, {0, -50}, {700, 60}), "keys", 36, palette::kInk).bold = true;
  int n = 0;
  for (const KeyRow& row : kKeyRows) {
    // Row 7, for example, gives column 1 and place 2, so x is 262 and y is -110 - 112 = -222.
    const int column = n / kKeysPerColumn;
    const float x = column == 0 ? -262.0f : 262.0f;
    const float y = -110.0f - 56.0f * static_cast<float>(n % kKeysPerColumn);
    // The counter advances here, after column, x and y have been worked out from it; the row's
    // name still gets the old value.
    SceneObject& line = Element(card, "row" + std::to_string(n++), {0.5f, 1}, {x, y}, {504, 52});
    AddText(Element(line, "keys", {0, 0.5f}, {82, 0}, {164, 48}), row.keys, 22, palette::kTeal, TextAnchor::MiddleLeft)
        .bold = true;
    AddKeyedText(Element(line, "what", {1, 0.5f}, {-168, 0}, {336, 48}), row.what, 22, palette::kInk,
                 TextAnchor::MiddleLeft);
  }
  engine::Button& back = AddButton(Element(card, "back", {0.5f, 0}, {0, 54}, {240, 68}), palette::kTeal, "back", 28);
  Wire(back, self, &PauseMenu::closeKeys);
  panel.AddComponent<engine::ClosablePanel>().closeButton = back;
  panel.SetActive(false);
  menu.keysPanel = panel;
}

}  // namespace

PauseMenu& BuildPauseMenu(SceneObject& canvas) {
  auto& menu = canvas.AddComponent<PauseMenu>();
  BuildMenu(canvas, menu);
  BuildKeys(canvas, menu);
  menu.settingsPanel = BuildSettingsPanel(canvas);
  return menu;
}

}  // namespace cubiklo
