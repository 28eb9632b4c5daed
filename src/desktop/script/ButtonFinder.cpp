/*
 * Searches the live scene tree for a button by label or path, and works out where a button lies in
 * the window. ByLabel trims the wanted text, takes the outermost canvases from CanvasesTopFirst
 * and goes through each tree until a button's collected texts contain that label. Nothing is kept
 * between calls, so each search sees the scene as it is then.
 */
#include "desktop/script/ButtonFinder.h"

#include <algorithm>

#include "engine/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace cubiklo::desktop {
namespace {

// One whole text has to match, case included. A button with the texts "Buy" and "50" answers to
// either of them, but not to "Buy 50" or "buy".
bool Reads(const engine::Button& button, std::string_view label, bool includeHidden) {
  const std::vector<std::string> labels = ButtonFinder::Labels(button, includeHidden);
  return std::find(labels.begin(), labels.end(), label) != labels.end();
}

// Depth first from the top of the drawing order, like the dispatcher's hit test.
engine::Button* FindInTree(const engine::SceneObject& o, std::string_view label, bool includeHidden) {
  if (!includeHidden && !o.activeInHierarchy()) return nullptr;
  // Tests before it counts down, so three children are visited as 2, 1, 0 and the unsigned index
  // is not used after passing zero.
  for (std::size_t i = o.childCount(); i-- > 0;) {
    if (engine::Button* found = FindInTree(o.child(i), label, includeHidden)) return found;
  }
  auto* button = o.GetComponent<engine::Button>();
  // The children have been searched by now, so a button that cannot be used does not keep one
  // inside it from being found.
  if (button == nullptr || (!includeHidden && !ButtonFinder::Visible(*button))) return nullptr;
  return Reads(*button, label, includeHidden) ? button : nullptr;
}

void CollectTexts(const engine::SceneObject& o, bool includeHidden, std::vector<std::string>& out) {
  if (!includeHidden && !o.activeInHierarchy()) return;
  std::vector<engine::Text*> texts;
  o.GetComponents(texts);
  for (const engine::Text* text : texts) {
    if (includeHidden || text->enabled()) out.emplace_back(ButtonFinder::Trim(text->text));
  }
  for (std::size_t i = 0; i < o.childCount(); ++i) CollectTexts(o.child(i), includeHidden, out);
}

}  // namespace

// Returns a view into the given text, which must outlive it. For two blanks, "OK" and a line
// break, first is 2 and the last kept index is 3, so the length is 3 - 2 + 1 = 2.
std::string_view ButtonFinder::Trim(std::string_view text) {
  constexpr std::string_view kBlanks = " \t\r\n";
  const std::size_t first = text.find_first_not_of(kBlanks);
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(kBlanks) - first + 1);
}

bool ButtonFinder::Visible(const engine::Button& button) { return button.interactable && button.isActiveAndEnabled(); }

std::vector<std::string> ButtonFinder::Labels(const engine::Button& button, bool includeHidden) {
  std::vector<std::string> labels;
  CollectTexts(button.gameObject(), includeHidden, labels);
  return labels;
}

std::vector<engine::Canvas*> ButtonFinder::CanvasesTopFirst(const engine::World& world) {
  std::vector<engine::Canvas*> canvases;
  world.ForEachRoot([&](engine::SceneObject& root) { root.GetComponentsInChildren(canvases, true); });
  // A nested canvas is reached through the tree of its outer one; kept here, its buttons would be
  // searched twice and out of turn.
  std::erase_if(canvases, [](const engine::Canvas* c) {
    const engine::SceneObject* parent = c->gameObject().parent();
    return parent != nullptr && parent->GetComponentInParent<engine::Canvas>() != nullptr;
  });
  // Both steps are stable, so the second keeps the order made by the first. World 5, screen 1 and
  // screen 3 become world 5, screen 3, screen 1, and then screen 3, screen 1, world 5.
  std::stable_sort(canvases.begin(), canvases.end(),
                   [](const engine::Canvas* a, const engine::Canvas* b) { return a->sortingOrder > b->sortingOrder; });
  // Screen-space canvases lie over the world.
  std::stable_partition(canvases.begin(), canvases.end(),
                        [](const engine::Canvas* c) { return c->renderMode == engine::RenderMode::ScreenSpace; });
  return canvases;
}

engine::Button* ButtonFinder::ByLabel(const engine::World& world, std::string_view label, bool includeHidden) {
  const std::string_view wanted = Trim(label);
  for (const engine::Canvas* canvas : CanvasesTopFirst(world)) {
    if (engine::Button* found = FindInTree(canvas->gameObject(), wanted, includeHidden)) return found;
  }
  return nullptr;
}

// Does not ask whether the button is visible, so a hidden one is returned as well. `why` is
// written only when the result is nullptr.
engine::Button* ButtonFinder::ByPath(const engine::World& world, std::string_view path, std::string& why) {
  engine::SceneObject* object = world.FindPath(path);
  if (object == nullptr) {
    why = "no object at " + std::string(path);
    return nullptr;
  }
  auto* button = object->GetComponent<engine::Button>();
  if (button == nullptr) why = std::string(path) + " is not a button";
  return button;
}

std::optional<engine::Vec2> ButtonFinder::ScreenCentre(const engine::Button& button, engine::Vec2 window) {
  const auto* canvas = button.gameObject().GetComponentInParent<engine::Canvas>();
  const auto* rect = button.gameObject().GetComponent<engine::RectTransform>();
  if (canvas == nullptr || rect == nullptr || canvas->renderMode != engine::RenderMode::ScreenSpace)
    return std::nullopt;
  // The size is a divisor below, so a canvas without one has no answer.
  if (canvas->size.x <= 0.0f || canvas->size.y <= 0.0f) return std::nullopt;
  const engine::Vec2 centre = rect->CanvasRect().Center();
  // Canvas y runs up and window y down, hence the 1 - y. On a 1920 x 1080 canvas in a 1280 x 720
  // window, the centre (960, 270) becomes (640, 540).
  return engine::Vec2{centre.x / canvas->size.x * window.x, (1.0f - centre.y / canvas->size.y) * window.y};
}

}  // namespace cubiklo::desktop
