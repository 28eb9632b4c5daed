// The main menu: a backdrop office of size 5, the title, the best result, continue (with a
// saved run), play, settings, quit, the how-to-play panel and the language button with its
// globe.

#include "engine/ui/ClosablePanel.h"
#include "game/localization/languages.h"
#include "game/office/OfficeGenerator.h"
#include "game/scenes/CameraRig.h"
#include "game/scenes/Scenes.h"
#include "game/scenes/SettingsPanelUi.h"
#include "game/scenes/UiBuilder.h"
#include "game/ui/ContinueOffer.h"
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

// In the corner where the round button stood, widened to the left for a globe beside the
// language's own mark: a player who reads none of 简, EN and 繁 still sees what it does.
void BuildLanguageButton(SceneObject& canvas, MainMenuUIController& menu) {
  SceneObject& language = Element(canvas, "language", {1.0f, 0.0f}, {-107, 80}, {150, 96});
  engine::Ref<MainMenuUIController> owner(menu);
  AddButton(language, palette::kCoral, "languageName", 40).AddListener([owner] {
    if (owner) owner->changeLanguage();
  });
  language.Find("Text")->GetComponent<engine::RectTransform>()->At({30, 0}, {-72, -12});
  AddImage(Element(language, "globe", {0.0f, 0.5f}, {42, 3}, {50, 50}), palette::kWhite, "globe");
}

// Continue, over PLAY's place: the saved run's day and money under its name.
void BuildContinue(SceneObject& canvas, ContinueOffer& offer) {
  SceneObject& button = Element(canvas, "continue", {0.5f, 0.5f}, {0, 18}, {420, 92});
  offer.continueButton = AddButton(button, palette::kTeal, "continue", 36);
  button.Find("Text")->GetComponent<engine::RectTransform>()->At({0, 14}, {-12, -44});
  engine::Text& detail = AddText(Element(button, "detail", {0.5f, 0.5f}, {0, -23}, {400, 30}), "", 22, palette::kPanel);
  offer.continueDetail = detail;
  offer.continueObject = button;
}

// Between the best result and PLAY: why there is nothing to continue.
void BuildSaveProblem(SceneObject& canvas, ContinueOffer& offer) {
  SceneObject& problem = Element(canvas, "saveProblem", {0.5f, 0.5f}, {0, 35}, {820, 46});
  AddImage(problem, engine::Color{1, 1, 1, 0.85f}, "panel");
  offer.problemText = AddText(Stretched(problem, "Text", 4), "", 22, palette::kCoral);
  offer.problem = problem;
}

// PLAY with a saved run: the player says whether the new game replaces it.
void BuildReplacePanel(SceneObject& canvas, ContinueOffer& offer) {
  SceneObject& panel = Stretched(canvas, "ReplaceRun");
  AddImage(panel, palette::kDim, {}, true).cornerRadius = 0.0f;
  SceneObject& card = Element(panel, "bg", {0.5f, 0.5f}, {0, 0}, {700, 340});
  AddImage(card, palette::kPanel, "panel", true);
  card.AddComponent<FitToCanvas>();
  AddKeyedText(Element(card, "title", {0.5f, 1.0f}, {0, -62}, {640, 64}), "replaceTitle", 40, palette::kInk).bold =
      true;
  offer.replaceBody = AddText(Element(card, "body", {0.5f, 0.5f}, {0, 8}, {660, 80}), "", 24, palette::kInkSoft);
  engine::Ref<ContinueOffer> owner(offer);
  SceneObject& replace = Element(card, "replace", {0.5f, 0.0f}, {-140, 68}, {240, 72});
  AddButton(replace, palette::kCoral, "replace", 30).AddListener([owner] {
    if (owner) owner->replace();
  });
  SceneObject& back = Element(card, "back", {0.5f, 0.0f}, {140, 68}, {240, 72});
  engine::Button& backButton = AddButton(back, palette::kTeal, "back", 30);
  backButton.AddListener([owner] {
    if (owner) owner->back();
  });
  panel.AddComponent<engine::ClosablePanel>().closeButton = backButton;
  offer.replacePanel = panel;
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
  auto& offer = canvas.AddComponent<ContinueOffer>();
  menu.continueOffer = offer;
  offer.play = *play.GetComponent<engine::RectTransform>();
  offer.playLabel = *play.Find("Text")->GetComponent<engine::Text>();
  BuildContinue(canvas, offer);
  BuildSaveProblem(canvas, offer);

  SceneObject& help = Element(canvas, "howToPlay", {0.0f, 0.0f}, {80, 80}, {96, 96});
  engine::Button& helpButton = AddButton(help, palette::kSun, "", 40);
  AddText(*help.Find("Text"), "?", 52, palette::kWhite).bold = true;
  menu.howToPlayButton = helpButton;

  engine::Ref<MainMenuUIController> owner(menu);
  BuildLanguageButton(canvas, menu);

  // Under PLAY: the settings, then the way out for a player without a window's close button
  // (full screen).
  SceneObject& settings = Element(canvas, "openSettings", {0.5f, 0.5f}, {0, -178}, {240, 64});
  engine::Button& settingsButton = AddButton(settings, palette::kGreen, "settings", 28);
  SceneObject& quit = Element(canvas, "quit", {0.5f, 0.5f}, {0, -256}, {240, 64});
  AddButton(quit, palette::kInkSoft, "quitGame", 28).AddListener([owner] {
    if (owner) AskHostToQuit(owner->world());
  });

  BuildHowToPlay(canvas, menu);
  BuildReplacePanel(canvas, offer);
  const engine::Ref<SettingsPanel> panel(BuildSettingsPanel(canvas));
  settingsButton.AddListener([panel] {
    if (panel) panel->open();
  });
  BuildSettingNotes(scene);
}

}  // namespace cubiklo
