/*
 * Shrinks a panel by rewriting positions, sizes and font sizes that were recorded once, on the
 * first Update that finds a canvas. Each later Update works out the fraction that fits, and Apply
 * runs when it has changed. Apply multiplies the recorded values, not the current ones, so
 * repeated changes do not add up. Children added after the recording are not scaled.
 */
#include "game/ui/FitToCanvas.h"

#include <algorithm>
#include <cmath>

#include "engine/SceneObject.h"
#include "engine/ui/Canvas.h"

namespace cubiklo {

float FitToCanvas::FitFor(engine::Vec2 design, engine::Vec2 available, float margin) {
  // Written as negated comparisons so that a NaN size also gives 1.
  if (!(design.x > 0.0f) || !(design.y > 0.0f)) return 1.0f;
  // The tighter side decides: a design of 800 by 600 in 624 by 624 with margin 12 gives 0.75 and
  // 1, so 0.75.
  const float fit = std::min((available.x - 2.0f * margin) / design.x, (available.y - 2.0f * margin) / design.y);
  // A canvas smaller than its margins still gets a panel, at a tenth of its size.
  return std::isfinite(fit) ? std::clamp(fit, 0.1f, 1.0f) : 1.0f;
}

void FitToCanvas::Remember(engine::SceneObject& object, bool isRoot) {
  if (auto* rect = object.GetComponent<engine::RectTransform>()) {
    rects_.push_back({engine::Ref<engine::RectTransform>(rect), rect->anchoredPosition, rect->sizeDelta});
    // The panel's own size alone is the design size; its children are recorded but do not count
    // towards the fit.
    if (isRoot) design_ = rect->sizeDelta;
  }
  if (auto* text = object.GetComponent<engine::Text>()) {
    texts_.push_back({engine::Ref<engine::Text>(text), text->fontSize, text->minFontSize});
  }
  for (std::size_t i = 0; i < object.childCount(); ++i) Remember(object.child(i), false);
}

void FitToCanvas::Update() {
  const engine::SceneObject* parent = gameObject().parent();
  // The search starts at the parent, so a Canvas on the panel itself is not taken.
  const engine::Canvas* canvas = parent != nullptr ? parent->GetComponentInParent<engine::Canvas>() : nullptr;
  if (canvas == nullptr) return;
  if (!remembered_) {
    Remember(gameObject(), true);
    remembered_ = true;
  }
  const float fit = FitFor(design_, canvas->size, margin);
  // applied_ starts at 1, so a panel that fits from the start is not written to.
  if (std::fabs(fit - applied_) < 1e-4f) return;
  Apply(fit);
}

void FitToCanvas::Apply(float fit) {
  applied_ = fit;
  // Stretched children keep their anchors: their size is an inset, which shrinks too.
  for (const Placed& p : rects_) {
    if (engine::RectTransform* rect = p.rect.Get()) {
      rect->anchoredPosition = p.position * fit;
      rect->sizeDelta = p.size * fit;
    }
  }
  for (const Sized& s : texts_) {
    if (engine::Text* text = s.text.Get()) {
      text->fontSize = s.fontSize * fit;
      // Keeps the minimum from exceeding the shrunk size: at 0.5 a 34 font becomes 17, and a
      // minimum of 20 comes down to 17.
      text->minFontSize = std::min(s.minFontSize, text->fontSize);
    }
  }
}

}  // namespace cubiklo
