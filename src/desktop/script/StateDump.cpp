#include "desktop/script/StateDump.h"

#include <map>
#include <string_view>
#include <vector>

#include "desktop/app/UiScaleCap.h"
#include "engine/PlayerSettings.h"
#include "engine/World.h"
#include "engine/json/Json.h"
#include "engine/json/JsonArray.h"
#include "engine/json/JsonObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "game/core/GameView.h"
#include "game/localization/languages.h"

namespace cubiklo::desktop {
namespace {

bool IsRootCanvas(const engine::SceneObject& object) {
  const engine::SceneObject* parent = object.parent();
  return parent == nullptr || parent->GetComponentInParent<engine::Canvas>() == nullptr;
}

std::string ActivePanels(const engine::World& world) {
  std::vector<engine::Canvas*> canvases;
  world.ForEachRoot([&](engine::SceneObject& root) { root.GetComponentsInChildren(canvases); });
  engine::JsonArray list;
  for (const engine::Canvas* canvas : canvases) {
    if (canvas->renderMode != engine::RenderMode::ScreenSpace || !IsRootCanvas(canvas->gameObject())) continue;
    const engine::SceneObject& root = canvas->gameObject();
    for (std::size_t i = 0; i < root.childCount(); ++i) {
      const engine::SceneObject& child = root.child(i);
      if (!child.activeInHierarchy()) continue;
      list.Str(child.name);
    }
  }
  return list.str();
}

// What the player can read: every active, non-empty text inside an active canvas, screen or
// world space, by its path. A path that comes twice gets "#2", "#3", ... after it.
std::string VisibleTexts(const engine::World& world) {
  std::vector<engine::Text*> texts;
  world.ForEachRoot([&](engine::SceneObject& root) { root.GetComponentsInChildren(texts); });
  engine::JsonObject json;
  std::map<std::string, int> seen;
  for (const engine::Text* text : texts) {
    if (!text->enabled() || text->text.empty() ||
        text->gameObject().GetComponentInParent<engine::Canvas>() == nullptr) {
      continue;
    }
    std::string path = text->gameObject().Path();
    if (const int n = ++seen[path]; n > 1) path += "#" + std::to_string(n);
    json.Str(path, text->text);
  }
  return json.str();
}

engine::JsonArray RectJson(const engine::Rect& r) {
  engine::JsonArray a;
  for (const float v : {r.x, r.y, r.width, r.height}) a.Raw(engine::json::Fixed(v, 1));
  return a;
}

// The UI scale (chosen, applied, the most the window takes) and, for every root screen
// canvas, its size in canvas units and the rectangles of its shown panels and cards.
std::string UiLayout(const engine::World& world) {
  engine::JsonObject json;
  if (const auto* settings = world.FindService<engine::PlayerSettings>()) {
    json.Int("scale", settings->uiScale());
    json.Int("applied", settings->AppliedUiScale());
    json.Int("largest", settings->uiScaleLargest());
  }
  std::vector<engine::Canvas*> canvases;
  world.ForEachRoot([&](engine::SceneObject& root) { root.GetComponentsInChildren(canvases); });
  engine::JsonObject layouts;
  for (const engine::Canvas* canvas : canvases) {
    if (canvas->renderMode != engine::RenderMode::ScreenSpace || !IsRootCanvas(canvas->gameObject())) continue;
    engine::JsonObject layout;
    layout.Raw("size", RectJson({0, 0, canvas->size.x, canvas->size.y}).str());
    engine::JsonObject panels;
    engine::JsonObject cards;
    for (const PanelRect& panel : UiScaleCap::Panels(*canvas, canvas->size)) {
      if (panel.active) (panel.card ? cards : panels).Raw(panel.path, RectJson(panel.rect).str());
    }
    layout.Raw("panels", panels.str());
    layout.Raw("cards", cards.str());
    layouts.Raw(canvas->gameObject().Path(), layout.str());
  }
  json.Raw("canvases", layouts.str());
  return json.str();
}

}  // namespace

std::string StateDump::ToJson(const engine::World& world) {
  const engine::Scene* scene = world.activeScene();
  const GameView game(world);
  engine::JsonObject json;
  scene != nullptr ? json.Str("scene", scene->name()) : json.Null("scene");
  const auto figure = [&json, &game](std::string_view key, int value) {
    game.Running() ? json.Int(key, value) : json.Null(key);
  };
  figure("daysPassed", game.Day());
  figure("money", game.Money());
  figure("officeSize", game.OfficeSize());
  figure("employees", game.EmployeeCount());
  json.Int("language", languages::currentLanguage);
  json.Raw("activePanels", ActivePanels(world));
  json.Float("timeScale", game.TimeScale());
  json.Int("speed", game.Speed());
  json.Raw("texts", VisibleTexts(world));
  json.Raw("ui", UiLayout(world));
  return json.str() + "\n";
}

}  // namespace cubiklo::desktop
