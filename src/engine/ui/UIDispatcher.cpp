/*
 * Finds the control under the pointer and carries hover, press and drag from one pointer event to
 * the next. A press either starts a slider drag, which then takes the moves until release, or
 * marks a button, which is clicked if the release lands on it again. Hits are looked up afresh for
 * each event that needs one, so the scene may change in between.
 */
#include "engine/ui/UIDispatcher.h"

#include <algorithm>
#include <vector>

#include "engine/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"

namespace engine {
namespace {

// Whether a control is interactable is not asked here, so a disabled button still blocks what lies
// beneath it.
bool CatchesPointer(const SceneObject& o) {
  if (o.GetComponent<Button>() != nullptr || o.GetComponent<Slider>() != nullptr) return true;
  const auto* graphic = o.GetComponent<Graphic>();
  return graphic != nullptr && graphic->raycastTarget;
}

// Depth first from the top of the drawing order; `point` is in canvas units.
SceneObject* HitInTree(SceneObject& o, Vec2 point) {
  if (!o.activeInHierarchy()) return nullptr;
  // Children are searched before this object's own rectangle is looked at, so a child reaching
  // outside its parent can still be hit.
  for (std::size_t i = o.childCount(); i-- > 0;) {
    if (SceneObject* hit = HitInTree(o.child(i), point)) return hit;
  }
  const auto* rect = o.GetComponent<RectTransform>();
  // The canvas object itself is never a hit; otherwise its root rectangle could swallow the
  // pointer everywhere.
  if (rect != nullptr && o.GetComponent<Canvas>() == nullptr && CatchesPointer(o) &&
      rect->CanvasRect().Contains(point)) {
    return &o;
  }
  return nullptr;
}

std::vector<Canvas*> CanvasesTopFirst(const World& world) {
  std::vector<Canvas*> canvases;
  world.ForEachRoot([&](SceneObject& root) { root.GetComponentsInChildren(canvases); });
  // Only root canvases draw on their own; nested canvases belong to their parent's tree.
  std::erase_if(canvases, [](Canvas* c) {
    return c->gameObject().parent() != nullptr && c->gameObject().parent()->GetComponentInParent<Canvas>() != nullptr;
  });
  std::stable_sort(canvases.begin(), canvases.end(),
                   [](Canvas* a, Canvas* b) { return a->sortingOrder > b->sortingOrder; });
  return canvases;
}

}  // namespace

// Flips y as well as scaling: in a 1920x1080 window, the pixel (480, 270) becomes (320, 540) on a
// 1280x720 canvas. An empty window returns early to avoid dividing by zero.
Vec2 UIDispatcher::ToCanvas(const Canvas& canvas, Vec2 screen, Vec2 window) {
  if (window.x <= 0 || window.y <= 0) return {};
  return {screen.x / window.x * canvas.size.x, (1.0f - screen.y / window.y) * canvas.size.y};
}

SceneObject* UIDispatcher::HitTest(Vec2 screen, Vec2 window) const {
  std::vector<Canvas*> canvases = CanvasesTopFirst(*world_);
  // Screen-space canvases lie over the world; world-space ones are hit only below them.
  std::stable_partition(canvases.begin(), canvases.end(),
                        [](Canvas* c) { return c->renderMode == RenderMode::ScreenSpace; });
  for (Canvas* canvas : canvases) {
    Vec2 point{};
    if (canvas->renderMode == RenderMode::ScreenSpace) {
      point = ToCanvas(*canvas, screen, window);
    } else if (!projector_ || !projector_(*canvas, screen, point)) {
      // Without a projector, or when the point misses the canvas, the search goes on with the next
      // one.
      continue;
    }
    if (SceneObject* hit = HitInTree(canvas->gameObject(), point)) return hit;
  }
  return nullptr;
}

void UIDispatcher::Hover(SceneObject* hit) {
  // A blocker without a button counts as no button, so moving onto it ends the hover.
  Button* button = hit != nullptr ? hit->GetComponent<Button>() : nullptr;
  if (hovered_.Get() == button) return;
  if (hovered_) hovered_->hovered = false;
  hovered_ = button;
  if (button != nullptr) button->hovered = true;
}

void UIDispatcher::DragSlider(Vec2 screen, Vec2 window) {
  Slider* slider = dragged_.Get();
  if (slider == nullptr) return;
  const auto* rect = slider->gameObject().GetComponent<RectTransform>();
  const auto* canvas = slider->gameObject().GetComponentInParent<Canvas>();
  if (rect == nullptr || canvas == nullptr) return;
  Vec2 point = ToCanvas(*canvas, screen, window);
  // For a world-space canvas the projector overwrites the point computed above; on a miss the
  // slider keeps its value.
  if (canvas->renderMode == RenderMode::WorldSpace && !(projector_ && projector_(*canvas, screen, point))) return;
  const Rect r = rect->CanvasRect();
  // With the left edge at 100 and a width of 200, a pointer at 150 gives 0.25. Past either end the
  // ratio leaves 0 to 1 and SetValue clamps it.
  if (r.width > 0.0f) slider->SetValue((point.x - r.x) / r.width);
}

void UIDispatcher::PointerMove(Vec2 screen, Vec2 window) {
  // A drag holds on to the pointer even off the slider, and hover stays as it was until the drag
  // ends.
  if (dragged_) {
    DragSlider(screen, window);
    return;
  }
  Hover(HitTest(screen, window));
}

void UIDispatcher::PointerDown(Vec2 screen, Vec2 window) {
  SceneObject* hit = HitTest(screen, window);
  Hover(hit);
  if (hit == nullptr) return;
  if (auto* slider = hit->GetComponent<Slider>(); slider != nullptr && slider->interactable) {
    dragged_ = slider;
    slider->dragging = true;
    // The value jumps to the pressed point at once, without waiting for a move.
    DragSlider(screen, window);
    return;
  }
  if (auto* button = hit->GetComponent<Button>(); button != nullptr && button->interactable) {
    pressed_ = button;
    button->pressed = true;
  }
}

void UIDispatcher::PointerUp(Vec2 screen, Vec2 window) {
  if (Slider* slider = dragged_.Get()) {
    slider->dragging = false;
    dragged_.Reset();
    return;
  }
  Button* pressed = pressed_.Get();
  // Cleared before any return, so a press never outlives its release.
  pressed_.Reset();
  if (pressed == nullptr) return;
  pressed->pressed = false;
  // A click counts when the pointer is released over the button it went down on.
  SceneObject* hit = HitTest(screen, window);
  // Click checks the button's state again, so one disabled since the press does not fire.
  if (hit == &pressed->gameObject()) pressed->Click();
}

}  // namespace engine
