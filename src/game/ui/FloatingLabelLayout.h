#pragma once
// On the HUD canvas: every frame, lays out the floating amounts over the employees' heads
// (FloatingLabel) on the screen, oldest first, so that none covers another or a panel of the
// HUD, each near its owner (LabelLayout says how). One that finds no free place near its
// owner is not drawn until it does. Headless, where nothing is drawn, it does nothing.

#include <cstdint>
#include <optional>
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/rendering/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace cubiklo {

class FloatingLabel;

class FloatingLabelLayout : public engine::Component {
 public:
  float margin = 6.0f;  // kept clear along the window's edges, in screen-canvas units
  // A screen holds only so many readable amounts: past these the newer ones wait, which
  // also bounds the frame's work in a full office.
  int maxShown = 160;
  int maxTried = 320;

  // Where the labels went on the last pass, in screen-canvas units (y up).
  [[nodiscard]] const std::vector<engine::Rect>& placed() const { return placed_; }
  [[nodiscard]] const std::vector<engine::Rect>& obstacles() const { return obstacles_; }

  // The width a label's text takes, guessed from its characters (the font is the desktop's):
  // at most the label's own rectangle.
  [[nodiscard]] static float TextWidth(const std::string& text, float fontSize, float boxWidth);

 protected:
  void Awake() override;
  void Update() override;

 private:
  struct View {
    engine::Vec3 position, right, up;
    engine::Vec2 screen;  // the HUD canvas's size
    float unitsPerWorldUnit = 0.0f;
    bool operator==(const View&) const = default;
  };
  void GatherObstacles(engine::Vec2 screen);
  // False when the label found no place (it is then not drawn).
  bool PlaceLabel(FloatingLabel& label, const View& view, class LabelLayout& layout);
  static void Withhold(FloatingLabel& label);

  engine::Ref<engine::Camera> camera_;
  engine::Ref<engine::Canvas> canvas_;
  std::uint64_t pass_ = 0;
  std::vector<engine::Rect> placed_;
  std::vector<engine::Rect> obstacles_;
  std::vector<FloatingLabel*> shown_;
  std::optional<View> lastView_;  // of the last pass that laid the labels out
};

}  // namespace cubiklo
