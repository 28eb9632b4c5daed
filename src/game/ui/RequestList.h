#pragma once
// The request list's window onto its bubbles: as many rows as the screen's height holds, one
// row per waiting request, the rest reached with the arrows ("3 more") above and below it.
// Its backdrop is only as tall as the rows it shows, and nothing when none waits. The bubbles
// ask it where their row is and whether it is on screen; they stay in the list either way,
// so the standing orders and the unlocks still reach every one.

#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/SceneObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace cubiklo {

class RequestList : public engine::Component {
 public:
  static constexpr float kRowSpacing = 92.0f;  // canvas units from one row to the next
  static constexpr float kTop = 196.0f;        // the backdrop's top, below the screen's top
  static constexpr float kPadding = 16.0f;     // around the rows, inside the backdrop
  static constexpr float kArrowRoom = 44.0f;   // for each arrow that shows

  // Set in the scene.
  engine::Ref<engine::SceneObject> list;  // the bubbles, in order ("showUnified")
  engine::Ref<engine::RectTransform> frame;
  engine::Ref<engine::Image> backdrop;
  engine::Ref<engine::SceneObject> moreAbove;
  engine::Ref<engine::SceneObject> moreBelow;
  engine::Ref<engine::Text> moreAboveText;
  engine::Ref<engine::Text> moreBelowText;

  // The list a bubble belongs to, if its list has one.
  [[nodiscard]] static const RequestList* Of(const engine::SceneObject& list);

  [[nodiscard]] int Count() const;
  // Rows the screen holds (at least one).
  [[nodiscard]] int Rows() const;
  // What a canvas of that height holds, and the height of the list's backdrop at its fullest.
  [[nodiscard]] static int RowsFor(float canvasHeight);
  [[nodiscard]] static float TallestFor(float canvasHeight);
  [[nodiscard]] int FirstShown() const { return first_; }
  // As the last layout (every frame, and every scroll) left them.
  [[nodiscard]] bool Shows(int slot) const;
  // The anchored height of `slot`'s row in the list (0 for the first row on screen); rows off
  // the screen wait one row beyond its ends.
  [[nodiscard]] float RowY(int slot) const;

  // The arrows: a row up or down, never past either end.
  void ScrollUp() { ScrollBy(-1); }
  void ScrollDown() { ScrollBy(1); }
  void ScrollBy(int rows);

 protected:
  void Update() override;

 private:
  [[nodiscard]] int ClampedFirst(int first) const;
  [[nodiscard]] int LaidOutRows() const;
  void Layout();

  int first_ = 0;  // clamped at every layout
  int rows_ = 0;   // what the last layout found the screen holds; 0 before the first
};

}  // namespace cubiklo
