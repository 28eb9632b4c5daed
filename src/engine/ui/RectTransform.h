#pragma once
// Layout rectangle of a UI element relative to its parent rectangle, in canvas units
// (y grows upwards, as in the reference layout). The rectangle is
//   min = parent.min + parent.size * anchorMin + anchoredPosition - size * pivot (when anchors meet),
// and when the anchors differ the element stretches between them, inset by -sizeDelta/2.

#include "engine/Component.h"
#include "engine/Math.h"

namespace engine {

struct Rect {
  float x = 0.0f;  // left
  float y = 0.0f;  // bottom
  float width = 0.0f;
  float height = 0.0f;

  [[nodiscard]] bool Contains(Vec2 p) const { return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height; }
  [[nodiscard]] Vec2 Center() const { return {x + width * 0.5f, y + height * 0.5f}; }
  constexpr bool operator==(const Rect&) const = default;
};

class RectTransform : public Component {
 public:
  // Something that moves this rectangle over time but writes its position only when it is
  // read (a tween sleeping through frames nobody looks at): asked to write it before every
  // computation of the rectangle.
  class Settler {
   public:
    virtual void SettleRect() = 0;

   protected:
    ~Settler() = default;
  };

  Vec2 anchorMin{0.5f, 0.5f};
  Vec2 anchorMax{0.5f, 0.5f};
  Vec2 pivot{0.5f, 0.5f};
  Vec2 anchoredPosition{};
  Vec2 sizeDelta{100.0f, 100.0f};

  // Convenience set-ups for builders.
  RectTransform& Anchor(Vec2 min, Vec2 max) {
    anchorMin = min;
    anchorMax = max;
    return *this;
  }
  RectTransform& At(Vec2 position, Vec2 size) {
    anchoredPosition = position;
    sizeDelta = size;
    return *this;
  }
  RectTransform& Stretch(float inset = 0.0f) {
    anchorMin = {0, 0};
    anchorMax = {1, 1};
    anchoredPosition = {};
    sizeDelta = {-2.0f * inset, -2.0f * inset};
    return *this;
  }

  // The element's rectangle inside a parent rectangle.
  [[nodiscard]] Rect ComputeRect(const Rect& parent) const;
  // The element's rectangle in its canvas, walking up the parent rectangles.
  [[nodiscard]] Rect CanvasRect() const;

  // One at a time; nullptr removes it.
  void SetSettler(Settler* settler) { settler_ = settler; }

 private:
  Settler* settler_ = nullptr;
};

}  // namespace engine
