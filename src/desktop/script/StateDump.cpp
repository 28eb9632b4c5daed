/*
 * Describes the world at one moment as a JSON object: the scene, the game's figures, the texts and
 * request rows shown, and where things lie in the window. ToJson writes the top level and fills
 * the nested values with finished JSON from the helpers above it, each of which walks the scene
 * roots anew, so nothing is kept between calls. Helpers that give window positions need a
 * ScreenMap; without one their keys are still written, as null or an empty object, so a reader
 * finds the same top-level keys either way.
 */
#include "desktop/script/StateDump.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>
#include <string_view>
#include <vector>

#include "desktop/app/UiScaleCap.h"
#include "desktop/script/ButtonFinder.h"
#include "desktop/script/ScreenMap.h"
#include "engine/PlayerSettings.h"
#include "engine/World.h"
#include "engine/json/Json.h"
#include "engine/json/JsonArray.h"
#include "engine/json/JsonObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/core/GameView.h"
#include "game/localization/languages.h"
#include "game/office/OfficeGenerator.h"
#include "game/ui/RequestList.h"

namespace cubiklo::desktop {
namespace {

// The search starts at the parent, so the object's own canvas does not count. Canvases nested in
// another are turned away, which keeps their children from being listed as panels in their own
// right.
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
    // Only direct children count as panels, and they are listed by bare name, so two canvases can
    // each add the same name.
    for (std::size_t i = 0; i < root.childCount(); ++i) {
      const engine::SceneObject& child = root.child(i);
      // Tests the whole chain of parents, so the children of a switched-off canvas drop out too.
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
    // The first text at a path has n = 1 and keeps the plain path. The suffix keeps keys apart, as
    // many JSON readers hold on to just one value of a repeated key. The numbers follow the order
    // of the walk, so they can shift when objects are added.
    if (const int n = ++seen[path]; n > 1) path += "#" + std::to_string(n);
    json.Str(path, text->text);
  }
  return json.str();
}

// Results come in the order of the walk, and callers that need a single object take the first. The
// pointers belong to the world and are good only as long as their objects live.
template <typename T>
std::vector<T*> All(const engine::World& world) {
  std::vector<T*> found;
  world.ForEachRoot([&](engine::SceneObject& root) { root.GetComponentsInChildren(found); });
  return found;
}

// The screen rectangle around a set of window points, a tenth of a pixel fine.
struct Bounds {
  float left = 0.0f;
  float top = 0.0f;
  float right = 0.0f;
  float bottom = 0.0f;
  // Tells an empty box from one at 0, 0. The first point sets all four edges: for (300, 200),
  // comparing with the initial zeros would leave left and top at 0.
  bool any = false;

  void Add(engine::Vec2 p) {
    left = any ? std::min(left, p.x) : p.x;
    right = any ? std::max(right, p.x) : p.x;
    top = any ? std::min(top, p.y) : p.y;
    bottom = any ? std::max(bottom, p.y) : p.y;
    any = true;
  }
  // An empty box would be written as four zeros, so callers that may end up without a point check
  // `any` first.
  void WriteInto(engine::JsonObject& json) const {
    json.Num("left", left, 1).Num("top", top, 1).Num("right", right, 1).Num("bottom", bottom, 1);
  }
};

// The office's box (the floor of size n spans -0.5 .. n-0.5 cells, the walls one cell high)
// and where its eight corners land in the window.
std::string OfficeOnScreen(const engine::World& world, const ScreenMap& screen) {
  const std::vector<OfficeGenerator*> offices = All<OfficeGenerator>(world);
  // A generator without a built size has no box to show, so it gives null just as a missing one
  // does.
  if (offices.empty() || offices.front()->CurrentSize() <= 0) return "null";
  const OfficeGenerator& office = *offices.front();
  const float cell = office.cellSize;
  const float low = -0.5f * cell;
  // For size 3 and cells of 2, low is -1 and high is 5: a span of 6, which is 3 cells of 2.
  const float high = (static_cast<float>(office.CurrentSize()) - 0.5f) * cell;
  engine::JsonArray corners;
  Bounds bounds;
  // The bits of the index pick the corner: 1 for far x, 2 for the top of the walls, 4 for far z.
  // Corner 5 is thus far x, floor, far z, and entries 0, 1, 4 and 5 lie on the floor. The array
  // keeps this order.
  for (int corner = 0; corner < 8; ++corner) {
    const engine::Vec3 local{(corner & 1) != 0 ? high : low, (corner & 2) != 0 ? cell : 0.0f,
                             (corner & 4) != 0 ? high : low};
    const std::optional<engine::Vec2> p = screen.WorldPoint(office.gameObject().transform.TransformPoint(local));
    // One corner without a window point drops the whole office, since a box around the others
    // would be too small.
    if (!p) return "null";
    corners.Raw(engine::JsonObject().Num("x", p->x, 1).Num("y", p->y, 1).str());
    bounds.Add(*p);
  }
  engine::JsonObject json;
  json.Raw("corners", corners.str());
  bounds.WriteInto(json);
  return json.str();
}

// Every button a pointer could press, by path, with the rectangle it covers in the window.
std::string ButtonsOnScreen(const engine::World& world, const ScreenMap& screen) {
  engine::JsonObject json;
  std::map<std::string, int> seen;
  for (const engine::Button* button : All<engine::Button>(world)) {
    const auto* rect = button->gameObject().GetComponent<engine::RectTransform>();
    const auto* canvas = button->gameObject().GetComponentInParent<engine::Canvas>();
    if (rect == nullptr || canvas == nullptr || !ButtonFinder::Visible(*button)) continue;
    const engine::Rect r = rect->CanvasRect();
    Bounds bounds;
    // All four corners are mapped because world-space canvases are not filtered out here, and a
    // tilted one need not have its extremes at two opposite corners.
    for (const engine::Vec2 corner : {engine::Vec2{r.x, r.y}, engine::Vec2{r.x + r.width, r.y},
                                      engine::Vec2{r.x, r.y + r.height}, engine::Vec2{r.x + r.width, r.y + r.height}}) {
      // Unlike the office, a button keeps the box of those corners that do have a window point; it
      // is left out only when none has.
      if (const std::optional<engine::Vec2> p = screen.CanvasPoint(*canvas, corner)) bounds.Add(*p);
    }
    if (!bounds.any) continue;
    std::string path = button->gameObject().Path();
    if (const int n = ++seen[path]; n > 1) path += "#" + std::to_string(n);
    engine::JsonObject box;
    bounds.WriteInto(box);
    json.Raw(path, box.str());
  }
  return json.str();
}

// Where each of the active panels (as activePanels names them) with a backdrop of its own lies
// in the window, by path.
std::string PanelsOnScreen(const engine::World& world, const ScreenMap& screen) {
  std::vector<engine::Canvas*> canvases;
  world.ForEachRoot([&](engine::SceneObject& root) { root.GetComponentsInChildren(canvases); });
  engine::JsonObject json;
  for (const engine::Canvas* canvas : canvases) {
    // The same canvas test as in ActivePanels, which keeps the two lists in step.
    if (canvas->renderMode != engine::RenderMode::ScreenSpace || !IsRootCanvas(canvas->gameObject())) continue;
    const engine::SceneObject& root = canvas->gameObject();
    for (std::size_t i = 0; i < root.childCount(); ++i) {
      const engine::SceneObject& child = root.child(i);
      // A panel shows as its backdrop; a bare holder of other things covers nothing itself.
      const auto* rect = child.GetComponent<engine::RectTransform>();
      const auto* backdrop = child.GetComponent<engine::Image>();
      if (!child.activeInHierarchy() || rect == nullptr || backdrop == nullptr || !backdrop->enabled() ||
          backdrop->color.a <= 0.0f) {
        continue;
      }
      const engine::Rect r = rect->CanvasRect();
      Bounds bounds;
      // On a screen-space canvas the rectangle stays upright, so two opposite corners are enough.
      for (const engine::Vec2 corner : {engine::Vec2{r.x, r.y}, engine::Vec2{r.x + r.width, r.y + r.height}}) {
        if (const std::optional<engine::Vec2> p = screen.CanvasPoint(*canvas, corner)) bounds.Add(*p);
      }
      if (!bounds.any) continue;
      engine::JsonObject box;
      bounds.WriteInto(box);
      json.Raw(child.Path(), box.str());
    }
  }
  return json.str();
}

// The request list's window onto the waiting requests: the rows on screen, top first.
std::string RequestRows(const engine::World& world) {
  const std::vector<RequestList*> lists = All<RequestList>(world);
  // Null stands for no list at all; a list with nothing in it still gives an object, with an empty
  // `shown`.
  if (lists.empty() || lists.front()->list.Get() == nullptr) return "null";
  const RequestList& rows = *lists.front();
  const engine::SceneObject& bubbles = *rows.list.Get();
  engine::JsonArray shown;
  for (std::size_t slot = 0; slot < bubbles.childCount(); ++slot) {
    const engine::SceneObject& bubble = bubbles.child(slot);
    // The child's index is passed on as the row's slot number, so the bubbles must stay in slot
    // order under the list. An active bubble alone is not enough: the list itself has to confirm
    // that the slot is showing.
    if (bubble.activeInHierarchy() && rows.Shows(static_cast<int>(slot))) shown.Str(bubble.Path());
  }
  engine::JsonObject json;
  json.Int("waiting", rows.Count()).Int("first", rows.FirstShown()).Int("rows", rows.Rows()).Raw("shown", shown.str());
  return json.str();
}

// Position and size as x, y, width, height, in the units of the rectangle passed in. Bounds
// instead writes named edges in window pixels, so the two forms must not be compared directly.
engine::JsonArray RectJson(const engine::Rect& r) {
  engine::JsonArray a;
  for (const float v : {r.x, r.y, r.width, r.height}) a.Raw(engine::json::Fixed(v, 1));
  return a;
}

// The UI scale (chosen, applied, the most the window takes) and, for every root screen
// canvas, its size in canvas units and the rectangles of its shown panels and cards.
std::string UiLayout(const engine::World& world) {
  engine::JsonObject json;
  // Without the settings service these three keys are missing altogether, not null.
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
    // Written as a rectangle from the origin, so a canvas of 1280 x 720 gives 0, 0, 1280, 720 and
    // can be compared with the panels below.
    layout.Raw("size", RectJson({0, 0, canvas->size.x, canvas->size.y}).str());
    engine::JsonObject panels;
    engine::JsonObject cards;
    for (const PanelRect& panel : UiScaleCap::Panels(*canvas, canvas->size)) {
      // Each active entry lands in just one of the two objects, by its card flag; inactive ones
      // are skipped.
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

std::string StateDump::ToJson(const engine::World& world, const ScreenMap* screen) {
  const engine::Scene* scene = world.activeScene();
  const GameView game(world);
  engine::JsonObject json;
  scene != nullptr ? json.Str("scene", scene->name()) : json.Null("scene");
  // Null means no game is running, which a plain 0 for money or days could not tell. The value is
  // an argument, so the getters below are called even when no game runs.
  const auto figure = [&json, &game](std::string_view key, int value) {
    game.Running() ? json.Int(key, value) : json.Null(key);
  };
  figure("daysPassed", game.Day());
  figure("money", game.Money());
  figure("officeSize", game.OfficeSize());
  figure("employees", game.EmployeeCount());
  json.Int("language", languages::currentLanguage);
  json.Raw("activePanels", ActivePanels(world));
  // Time scale and speed do not go through `figure`, so they are numbers even with no game
  // running.
  json.Float("timeScale", game.TimeScale());
  json.Int("speed", game.Speed());
  json.Raw("texts", VisibleTexts(world));
  json.Raw("requestList", RequestRows(world));
  if (screen != nullptr) {
    const engine::Vec2 window = screen->WindowPixels();
    json.Raw("window",
             engine::JsonObject().Int("width", std::lround(window.x)).Int("height", std::lround(window.y)).str());
    json.Raw("office", OfficeOnScreen(world, *screen));
    json.Raw("panels", PanelsOnScreen(world, *screen));
    json.Raw("buttons", ButtonsOnScreen(world, *screen));
  } else {
    // Window and office turn to null, while panels and buttons stay objects that a reader can loop
    // over.
    json.Null("window").Null("office").Raw("panels", "{}").Raw("buttons", "{}");
  }
  json.Raw("ui", UiLayout(world));
  return json.str() + "\n";
}

}  // namespace cubiklo::desktop
