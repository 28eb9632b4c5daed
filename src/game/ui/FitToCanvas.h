#pragma once
// Keeps a panel designed for a full-size screen whole on a small one (a small window, or a
// large UI scale): when its canvas is smaller than the panel's design size plus a margin,
// the panel's rectangles, positions and text sizes under it are laid out again at the
// fraction that fits, so nothing is cut off and the texts shrink with their boxes.

#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace cubiklo {

class FitToCanvas : public engine::Component {
 public:
  float margin = 12.0f;  // canvas units kept free round the panel

  // The fraction of its design size at which a panel fits `available`: at most 1.
  [[nodiscard]] static float FitFor(engine::Vec2 design, engine::Vec2 available, float margin);
  [[nodiscard]] float applied() const { return applied_; }

 protected:
  void Update() override;

 private:
  struct Placed {
    engine::Ref<engine::RectTransform> rect;
    engine::Vec2 position, size;
  };
  struct Sized {
    engine::Ref<engine::Text> text;
    float fontSize, minFontSize;
  };
  void Remember(engine::SceneObject& object, bool isRoot);
  void Apply(float fit);

  bool remembered_ = false;
  engine::Vec2 design_{};
  std::vector<Placed> rects_;
  std::vector<Sized> texts_;
  float applied_ = 1.0f;
};

}  // namespace cubiklo
