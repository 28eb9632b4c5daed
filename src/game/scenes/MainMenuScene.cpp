// The main menu: a backdrop office of size 5, the title, the best result, play, settings,
// quit, the how-to-play panel and the language button.

#include "engine/ui/ClosablePanel.h"
#include "game/localization/languages.h"
#include "game/office/OfficeGenerator.h"
#include "game/scenes/CameraRig.h"
#include "game/scenes/Scenes.h"
#include "game/scenes/SettingsPanelUi.h"
#include "game/scenes/UiBuilder.h"
#include "game/ui/FitToCanvas.h"
#include "game/ui/FlowRow.h"
#include "game/ui/MainMenuManager.h"
#include "game/ui/MainMenuUIController.h"
#include "game/ui/QuitRequest.h"
#include "game/ui/SettingsPanel.h"

namespace cubiklo {
namespace {

using engine::SceneObject;
using engine::TextAnchor;
using engine::Vec2;
using namespace ui;

void BuildTitle(SceneObject& canvas, MainMenuUIController& menu) {
  SceneObject& title = Element(canvas, "title", {0.5f, 1.0f}, {0, -120}, {720, 150});
  // One title card per language, in language order; the controller shows the current one.
  const engine::Color accents[] = {palette::kCoral, palette::kTeal, palette::kSun};
  const char* names[] = {"cn", "en", "tw"};
  for (int i = 0; i < 3; ++i) {
    SceneObject& card = Stretched(title, names[i]);
    AddImage(card, palette::kPanel, "panel");
    SceneObject& stripe = Element(card, "stripe", {0.5f, 0.0f}, {0, 18}, {560, 8});
    AddImage(stripe, accents[i], "bar");
    AddKeyedText(Stretched(card, "Text", 12), "title", 92, palette::kInk).bold = true;
  }
  menu.title = title;
}

void BuildBest(SceneObject& canvas, MainMenuUIController& menu) {
  SceneObject& best = Element(canvas, "best", {0.5f, 1.0f}, {0, -250}, {420, 64});
  AddImage(best, engine::Color{1, 1, 1, 0.85f}, "panel");
  AddKeyedText(Element(best, "label", {0.0f, 0.5f}, {92, 0}, {170, 56}), "best", 30, palette::kInkSoft,
               TextAnchor::MiddleRight);
  engine::Text& score = AddText(Element(best, "BestScore", {0.5f, 0.5f}, {14, 0}, {110, 56}), "0", 38, palette::kInk);
  score.bold = true;
  menu.BestScore = score;
  AddKeyedText(Element(best, "days", {1.0f, 0.5f}, {-80, 0}, {140, 56}), "days", 30, palette::kInkSoft,
               TextAnchor::MiddleLeft);
}

// A row of text pieces and icons laid out from left to right.
struct Piece {
  const char* key;     // a language key, or nullptr for an icon
  const char* sprite;  // the icon
  float width;
  engine::Color color;
};

void Row(SceneObject& parent, const char* name, float y, std::initializer_list<Piece> pieces) {
  SceneObject& row = Element(parent, name, {0.5f, 1.0f}, {0, y}, {820, 58});
  // The pieces take the widths their words read in the language shown.
  auto& flow = row.AddComponent<FlowRow>();
  float total = 0.0f;
  for (const Piece& p : pieces) total += p.width;
  float x = -total * 0.5f;
  int n = 0;
  for (const Piece& p : pieces) {
    SceneObject& cell =
        Element(row, std::string("p") + std::to_string(n++), {0.5f, 0.5f}, {x + p.width * 0.5f, 0}, {p.width, 54});
    FlowRow::Piece piece;
    piece.cell = cell.GetComponent<engine::RectTransform>();
    if (p.key != nullptr) {
      piece.text = AddKeyedText(cell, p.key, 28, palette::kInk);
    } else {
      SceneObject& icon = Element(cell, "icon", {0.5f, 0.5f}, {0, 0}, {44, 44});
      AddImage(icon, p.color, p.sprite);
      piece.icon = icon.GetComponent<engine::RectTransform>();
    }
    flow.pieces.push_back(piece);
    x += p.width;
  }
}

void BuildHowToPlay(SceneObject& canvas, MainMenuUIController& menu) {
  SceneObject& panel = Stretched(canvas, "HowToPlay");
  AddImage(panel, palette::kDim, {}, true).cornerRadius = 0.0f;
  SceneObject& card = Element(panel, "bg", {0.5f, 0.5f}, {0, 0}, {900, 680});
  AddImage(card, palette::kPanel, "panel", true);
  // On a small window or at a large UI scale the card shrinks to stay whole.
  card.AddComponent<FitToCanvas>();

  AddKeyedText(Element(card, "how1", {0.5f, 1.0f}, {0, -56}, {800, 70}), "how1", 42, palette::kInk).bold = true;
  Row(card, "how2", -130,
      {{"how2_1", nullptr, 130, {}},
       {nullptr, "money_bag", 64, palette::kSun},
       {"how2_2", nullptr, 90, {}},
       {nullptr, "check", 64, palette::kGreen},
       {"how2_3", nullptr, 100, {}},
       {nullptr, "cross", 64, palette::kCoral},
       {"how2_4", nullptr, 240, {}}});
  Row(card, "how3", -200,
      {{"how3", nullptr, 470, {}},
       {nullptr, "face_happy", 64, palette::kGreen},
       {nullptr, "face_angry", 64, palette::kCoral}});
  Row(card, "how4", -270,
      {{"how4_1", nullptr, 360, {}}, {nullptr, "face_angry", 64, palette::kCoral}, {"how4_2", nullptr, 330, {}}});
  Row(card, "how5", -340, {{nullptr, "coin", 64, palette::kSun}, {"how5", nullptr, 620, {}}});
  // How a run is lost, and the two answers to a bad employee.
  Row(card, "how6", -410, {{nullptr, "face_angry", 64, palette::kCoral}, {"how6", nullptr, 680, {}}});
  Row(card, "how7", -480, {{"how7", nullptr, 800, {}}});

  SceneObject& close = Element(card, "close", {0.5f, 0.0f}, {0, 64}, {200, 72});
  engine::Ref<MainMenuUIController> owner(menu);
  engine::Button& button = AddButton(close, palette::kTeal, "ok", 30);
  button.AddListener([owner] {
    if (owner) owner->closeHowToPlayPanel();
  });
  panel.AddComponent<engine::ClosablePanel>().closeButton = button;
  menu.howToPlayPanel = panel;
}

}  // namespace

void BuildMainMenuScene(engine::Scene& scene, const Tuning& /*tuning*/) {
  scene.CreateObject("languages").AddComponent<languages>();
  AddRunLongObjects(scene);

  OfficeGenerator& generator = AddOfficeGenerator(scene);
  scene.CreateObject("MainMenuManager").AddComponent<MainMenuManager>().officeGenerator = generator;
  BuildCameraRig(scene, MainMenuManager::kBackdropSize);

  SceneObject& canvas = ScreenCanvas(scene, "Canvas");
  auto& menu = canvas.AddComponent<MainMenuUIController>();
  BuildTitle(canvas, menu);
  BuildBest(canvas, menu);

  SceneObject& play = Element(canvas, "play", {0.5f, 0.5f}, {0, -60}, {340, 104});
  engine::Button& playButton = AddButton(play, palette::kTeal, "play", 44);
  menu.playButton = playButton;

  SceneObject& help = Element(canvas, "howToPlay", {0.0f, 0.0f}, {80, 80}, {96, 96});
  engine::Button& helpButton = AddButton(help, palette::kSun, "", 40);
  AddText(*help.Find("Text"), "?", 52, palette::kWhite).bold = true;
  menu.howToPlayButton = helpButton;

  SceneObject& language = Element(canvas, "language", {1.0f, 0.0f}, {-80, 80}, {96, 96});
  engine::Ref<MainMenuUIController> owner(menu);
  AddButton(language, palette::kCoral, "languageName", 40).AddListener([owner] {
    if (owner) owner->changeLanguage();
  });

  // Under PLAY: the settings, then the way out for a player without a window's close button
  // (full screen).
  SceneObject& settings = Element(canvas, "openSettings", {0.5f, 0.5f}, {0, -178}, {240, 64});
  engine::Button& settingsButton = AddButton(settings, palette::kGreen, "settings", 28);
  SceneObject& quit = Element(canvas, "quit", {0.5f, 0.5f}, {0, -256}, {240, 64});
  AddButton(quit, palette::kInkSoft, "quitGame", 28).AddListener([owner] {
    if (owner) AskHostToQuit(owner->world());
  });

  BuildHowToPlay(canvas, menu);
  const engine::Ref<SettingsPanel> panel(BuildSettingsPanel(canvas));
  settingsButton.AddListener([panel] {
    if (panel) panel->open();
  });
  BuildSettingNotes(scene);
}

}  // namespace cubiklo
