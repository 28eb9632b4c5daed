/*
 * Finds the largest interface scale at which HUD and canvas panels do not collide. Layout computes
 * panel rectangles for a canvas size without drawing, and ClashList compares them with the same
 * panels at the canvas's reference resolution, so overlaps that belong to the design are ignored.
 * LargestPercent searches the percentages with Fits, while ClashesAt names the clashes at one
 * given percentage. Both check the probe's own HUD along with the root screen canvases of the
 * world passed in.
 */
#include "desktop/app/UiScaleCap.h"

#include <algorithm>

#include "desktop/render/CanvasSizer.h"
#include "engine/PlayerSettings.h"
#include "engine/World.h"
#include "engine/ui/Canvas.h"
#include "game/scenes/Hud.h"
#include "game/scenes/UiBuilder.h"
#include "game/ui/FitToCanvas.h"
#include "game/ui/RequestList.h"
#include "game/utils/ui/AnchoredPositionTweener.h"

namespace cubiklo::desktop {
namespace {

constexpr float kReferenceHeight = 720.0f;  // the height the scaler fits at scale 1

bool PointAnchored(const engine::RectTransform& rect) { return rect.anchorMin == rect.anchorMax; }

// A canvas nested under another is left out; the parent's chain is searched, because starting at
// the object itself would find this very canvas.
bool IsRootScreenCanvas(const engine::Canvas& canvas) {
  if (canvas.renderMode != engine::RenderMode::ScreenSpace) return false;
  const engine::SceneObject* parent = canvas.gameObject().parent();
  return parent == nullptr || parent->GetComponentInParent<engine::Canvas>() == nullptr;
}

// Both axes must overlap by more than the tolerance. Spans 0 to 100 and 100 to 150 only touch, so
// they do not count.
bool Overlap(const engine::Rect& a, const engine::Rect& b) {
  // Touching edges are no overlap; a rounding hair is not either.
  constexpr float kHair = 0.01f;
  return a.x + kHair < b.x + b.width && b.x + kHair < a.x + a.width && a.y + kHair < b.y + b.height &&
         b.y + kHair < a.y + a.height;
}

// Here the tolerance works in favour of the inner rectangle, which may stick out by a hundredth of
// a unit.
bool Inside(const engine::Rect& inner, const engine::Rect& outer) {
  constexpr float kHair = 0.01f;
  return inner.x + kHair >= outer.x && inner.y + kHair >= outer.y &&
         inner.x + inner.width <= outer.x + outer.width + kHair &&
         inner.y + inner.height <= outer.y + outer.height + kHair;
}

// The panel's rectangle; the request list reaches down as far as it can grow.
engine::Rect PanelExtent(const engine::SceneObject& object, const engine::RectTransform& rect,
                         const engine::Rect& root) {
  engine::Rect r = rect.ComputeRect(root);
  if (object.GetComponent<RequestList>() != nullptr) {
    // The top edge is held while the height changes, so the list grows downwards. With y 500,
    // height 100 and a tallest size of 300, the top stays at 600 and y becomes 300.
    const float top = r.y + r.height;
    r.height = RequestList::TallestFor(root.height);
    r.y = top - r.height;
  }
  return r;
}

// Both lists must come from the same canvas with the same children, because entry i of one is
// compared with entry i of the other. Whether a panel is active is not looked at, so hidden panels
// count as well.
std::vector<std::string> ClashList(const std::vector<PanelRect>& now, const std::vector<PanelRect>& reference,
                                   const engine::Rect& root) {
  std::vector<std::string> clashes;
  for (std::size_t i = 0; i < now.size(); ++i) {
    // A card is checked against the canvas edges alone, and not at all if it fits itself; it is
    // never compared with other panels.
    if (now[i].card) {
      if (!now[i].fitsItself && !Inside(now[i].rect, root)) clashes.push_back(now[i].path + " / canvas");
      continue;
    }
    for (std::size_t j = i + 1; j < now.size(); ++j) {
      if (now[j].card) continue;
      // Sharing a place in the reference layout is by design.
      if (Overlap(reference[i].rect, reference[j].rect)) continue;
      if (Overlap(now[i].rect, now[j].rect)) clashes.push_back(now[i].path + " / " + now[j].path);
    }
  }
  return clashes;
}

}  // namespace

// The game's HUD, built once into a world of its own and never run: its layout only.
struct UiScaleCap::Probe {
  // Declared before `scene`, which is constructed with it and must be destroyed first.
  engine::World world;
  engine::Scene scene{world, -1, "layout probe"};
  engine::Canvas* canvas = nullptr;

  Probe() {
    engine::SceneObject& root = ui::ScreenCanvas(scene, "Canvas");
    BuildHud(root, nullptr);
    canvas = root.GetComponent<engine::Canvas>();
  }
};

UiScaleCap::UiScaleCap() : probe_(std::make_unique<Probe>()) {}
// Defined after Probe because unique_ptr needs the complete type to delete it.
UiScaleCap::~UiScaleCap() = default;

std::vector<PanelRect> UiScaleCap::Panels(const engine::Canvas& canvas, engine::Vec2 size) {
  return Layout(canvas, size, true);
}

// Walks the canvas's direct children in order, skipping those without a RectTransform or with a
// position tweener. With `named` false the paths stay empty, which spares building strings when
// only the presence of a clash matters.
std::vector<PanelRect> UiScaleCap::Layout(const engine::Canvas& canvas, engine::Vec2 size, bool named) {
  const auto name = [named](const engine::SceneObject& o) { return named ? o.Path() : std::string(); };
  const engine::Rect root{0, 0, size.x, size.y};
  const engine::SceneObject& object = canvas.gameObject();
  std::vector<PanelRect> panels;
  for (std::size_t i = 0; i < object.childCount(); ++i) {
    const engine::SceneObject& child = object.child(i);
    const auto* rect = child.GetComponent<engine::RectTransform>();
    if (rect == nullptr || child.GetComponent<Utils::UI::AnchoredPositionTweener>() != nullptr) continue;
    if (PointAnchored(*rect)) {
      panels.push_back({name(child), PanelExtent(child, *rect, root), false, child.activeInHierarchy()});
      continue;
    }
    // A child whose anchors differ is treated as an overlay: it is not listed itself, but its
    // point-anchored children are, as cards placed within its rectangle.
    const engine::Rect overlay = rect->ComputeRect(root);
    for (std::size_t k = 0; k < child.childCount(); ++k) {
      const engine::SceneObject& card = child.child(k);
      const auto* cardRect = card.GetComponent<engine::RectTransform>();
      if (cardRect == nullptr || !PointAnchored(*cardRect)) continue;
      panels.push_back({name(card), cardRect->ComputeRect(overlay), true, card.activeInHierarchy(),
                        card.GetComponent<FitToCanvas>() != nullptr});
    }
  }
  return panels;
}

std::vector<std::string> UiScaleCap::Clashes(const engine::Canvas& canvas, engine::Vec2 size) {
  // The second layout uses the canvas's reference resolution and supplies the overlaps to be
  // ignored.
  return ClashList(Panels(canvas, size), Panels(canvas, canvas.referenceResolution), {0, 0, size.x, size.y});
}

// Converts pixels per unit to a scale relative to the reference height: 1.0 at a height of 1440
// gives 0.5, and at 720 gives 1. A height of zero or less gives 1 instead of dividing by it.
float UiScaleCap::ScalerScale(float pixelsPerUnit, int height) {
  return height > 0 ? pixelsPerUnit * kReferenceHeight / static_cast<float>(height) : 1.0f;
}

// Tests one percentage on one canvas. `reference` must be that canvas's Layout at its reference
// resolution, so the caller can compute it once for many percentages.
bool UiScaleCap::Fits(const engine::Canvas& canvas, const std::vector<PanelRect>& reference, int width, int height,
                      int percent) {
  const float scale = ScalerScale(static_cast<float>(percent) / 100.0f, height);
  const engine::Vec2 size = CanvasSizer::LayoutSize(canvas.referenceResolution, width, height, scale);
  return ClashList(Layout(canvas, size, false), reference, {0, 0, size.x, size.y}).empty();
}

std::vector<const engine::Canvas*> UiScaleCap::Canvases(engine::World& world) const {
  // The probe's canvas is included even if the world has no HUD at the moment, so the HUD limits
  // the result from any scene.
  std::vector<const engine::Canvas*> canvases{probe_->canvas};
  for (const engine::Component* component : world.Index<engine::Canvas>().items()) {
    const auto* canvas = static_cast<const engine::Canvas*>(component);
    if (IsRootScreenCanvas(*canvas)) canvases.push_back(canvas);
  }
  return canvases;
}

std::vector<std::string> UiScaleCap::ClashesAt(engine::World& world, int width, int height, int percent) const {
  std::vector<std::string> clashes;
  const float scale = ScalerScale(static_cast<float>(percent) / 100.0f, height);
  for (const engine::Canvas* canvas : Canvases(world)) {
    const std::vector<std::string> found =
        Clashes(*canvas, CanvasSizer::LayoutSize(canvas->referenceResolution, width, height, scale));
    clashes.insert(clashes.end(), found.begin(), found.end());
  }
  return clashes;
}

int UiScaleCap::LargestPercent(engine::World& world, int width, int height) const {
  const std::vector<const engine::Canvas*> canvases = Canvases(world);
  std::vector<std::vector<PanelRect>> references;
  references.reserve(canvases.size());
  for (const engine::Canvas* canvas : canvases) {
    // The reference layouts do not depend on the percentage, so they are computed once, before the
    // search, in the same order as `canvases`.
    references.push_back(Layout(*canvas, canvas->referenceResolution, false));
  }
  const auto fits = [&](int percent) {
    for (std::size_t i = 0; i < canvases.size(); ++i) {
      if (!Fits(*canvases[i], references[i], width, height, percent)) return false;
    }
    return true;
  };
  // A smaller scale only ever gives the panels more room: the largest that fits is found by halving.
  int low = kFloorPercent;                             // fits, or is the floor
  int high = engine::PlayerSettings::kMaxUiScale + 1;  // does not fit
  // The top percentage is tried first: if it fits, the search is skipped. If not, the assumption
  // behind `high` holds from the start.
  if (fits(high - 1)) return high - 1;
  while (high - low > 1) {
    // Each step halves the gap: between 100 and 200 the middle is 150, which becomes `low` if it
    // fits and `high` if not. The loop ends when the two are neighbours.
    const int mid = (low + high) / 2;
    (fits(mid) ? low : high) = mid;
  }
  // The floor itself is never tested, so it is also the answer when nothing above it fits; a clash
  // may remain there.
  return low;
}

}  // namespace cubiklo::desktop
