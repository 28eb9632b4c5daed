#pragma once
// Moves a UI rectangle's anchored position; the curve may overshoot for a bounce. The
// rectangle asks for its position when it is read, so a pass nobody looks at costs nothing
// per frame (see Tweener).

#include "engine/Math.h"
#include "game/utils/ui/RectTransformTweener.h"

namespace cubiklo::Utils::UI {

class AnchoredPositionTweener : public RectTransformTweener, private engine::RectTransform::Settler {
 public:
  // Designer-set; z is ignored, an anchored position is flat.
  engine::Vec3 initialPosition{};
  engine::Vec3 finalPosition{};

  // Laid on top of the path (the floating label layout moves amounts clear of each other);
  // a new offset shows from the next value written, as it would frame by frame.
  [[nodiscard]] engine::Vec2 offset() const { return offset_; }
  void SetOffset(engine::Vec2 offset);

  void UpdateTransform(float curveValue) override;

 protected:
  [[nodiscard]] bool CanSleep() const override { return static_cast<bool>(cachedRectTransform); }
  void Sleeping(bool asleep) override;

 private:
  void SettleRect() override { Settle(); }

  engine::Vec2 offset_{};
};

}  // namespace cubiklo::Utils::UI
