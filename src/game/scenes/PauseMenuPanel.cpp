#include "game/scenes/PauseMenuPanel.h"

#include <functional>
#include <string>

#include "engine/ui/ClosablePanel.h"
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
constexpr KeyRow kKeyRows[] = {
    {"Space", "keySpace"},
    {"1  2  3", "keySpeed"},
    {"Esc", "keyEsc"},
    {"P", "keyP"},
    {"M", "keyMute"},
    {"]  [", "keyVolume"},
    {"Ctrl +  Ctrl -", "keyScale"},
    {"F11  Alt+Enter", "keyFullscreen"},
};

SceneObject& Backdrop(SceneObject& canvas, const char* name) {
  SceneObject& panel = Stretched(canvas, name);
  AddImage(panel, palette::kDim, {}, true).cornerRadius = 0.0f;
  return panel;
}

void Wire(engine::Button& button, const engine::Ref<PauseMenu>& menu, void (PauseMenu::*action)()) {
  button.AddListener([menu, action] {
    if (menu) (menu.Get()->*action)();
  });
}

void BuildMenu(SceneObject& canvas, PauseMenu& menu) {
  const engine::Ref<PauseMenu> self(menu);
  SceneObject& panel = Backdrop(canvas, "pauseMenu");
  SceneObject& card = Element(panel, "bg", {0.5f, 0.5f}, {0, 0}, {520, 520});
  AddImage(card, palette::kPanel, "panel", true);
  AddKeyedText(Element(card, "title", {0.5f, 1}, {0, -60}, {460, 70}), "pauseTitle", 40, palette::kInk).bold = true;
  const MenuEntry entries[] = {
      {"resume", "resume", palette::kTeal, &PauseMenu::resume},
      {"keys", "keys", palette::kSun, &PauseMenu::showKeys},
      {"quitToMenu", "quitToMenu", palette::kInkSoft, &PauseMenu::quitToMenu},
      {"quitGame", "quitGame", palette::kCoral, &PauseMenu::quitGame},
  };
  float y = 110.0f;
  for (const MenuEntry& e : entries) {
    engine::Button& button = AddButton(Element(card, e.name, {0.5f, 0.5f}, {0, y - 40}, {400, 72}), e.color, e.key, 30);
    Wire(button, self, e.action);
    if (e.action == &PauseMenu::resume) panel.AddComponent<engine::ClosablePanel>().closeButton = button;
    y -= 90.0f;
  }
  panel.SetActive(false);
  menu.panel = panel;
}

void BuildKeys(SceneObject& canvas, PauseMenu& menu) {
  const engine::Ref<PauseMenu> self(menu);
  SceneObject& panel = Backdrop(canvas, "keysList");
  SceneObject& card = Element(panel, "bg", {0.5f, 0.5f}, {0, 0}, {820, 640});
  AddImage(card, palette::kPanel, "panel", true);
  AddKeyedText(Element(card, "title", {0.5f, 1}, {0, -50}, {700, 60}), "keys", 36, palette::kInk).bold = true;
  float y = -110.0f;
  int n = 0;
  for (const KeyRow& row : kKeyRows) {
    SceneObject& line = Element(card, "row" + std::to_string(n++), {0.5f, 1}, {0, y}, {740, 52});
    AddText(Element(line, "keys", {0, 0.5f}, {120, 0}, {230, 48}), row.keys, 24, palette::kTeal, TextAnchor::MiddleLeft)
        .bold = true;
    AddKeyedText(Element(line, "what", {1, 0.5f}, {-250, 0}, {490, 48}), row.what, 24, palette::kInk,
                 TextAnchor::MiddleLeft);
    y -= 56.0f;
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
  return menu;
}

}  // namespace cubiklo
