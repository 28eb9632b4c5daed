#pragma once
// Places floating labels (the "+2 $" over a head) so that none covers another or a panel of
// the screen: each label in turn takes the free place nearest to where it wants to be,
// rising first as the labels themselves do, then sinking, then sideways, never further than
// `reach` label sizes away, and always inside the screen. A label with no free place within
// reach is not placed (its owner shows nothing this time rather than a pile of numbers).
//
// Everything is in screen-canvas units, y up. Labels placed earlier keep their place, so
// callers hand the oldest first and the layout stays still from frame to frame.

#include <optional>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/Math.h"
#include "engine/ui/RectTransform.h"

namespace cubiklo {

class LabelLayout {
 public:
  static constexpr float kCell = 64.0f;  // the grid that finds neighbours quickly

  LabelLayout(engine::Rect bounds, std::vector<engine::Rect> obstacles, float gap = 4.0f, int reach = 2);

  // Places one label wanted at `wanted`; `previous` (its last offset) is tried first. The
  // offset from `wanted` to the place taken, or none when no free place lies within reach.
  std::optional<engine::Vec2> Place(const engine::Rect& wanted, std::optional<engine::Vec2> previous = std::nullopt);

  [[nodiscard]] const std::vector<engine::Rect>& placed() const { return placed_; }
  [[nodiscard]] static bool Overlap(const engine::Rect& a, const engine::Rect& b);

 private:
  [[nodiscard]] bool Free(const engine::Rect& r) const;
  [[nodiscard]] bool Inside(const engine::Rect& r) const;
  [[nodiscard]] engine::Rect Grown(const engine::Rect& r) const;
  void Keep(const engine::Rect& r);

  engine::Rect bounds_;
  std::vector<engine::Rect> obstacles_;
  float gap_;
  int reach_;
  std::vector<std::pair<int, int>> steps_;  // the moves to try, in half labels, nearest first
  // The cells of kCell over the bounds (and the gap beyond them, where the grown rectangles of
  // labels inside reach), each the head of a list through cellEntries_ of the placed labels
  // and obstacles touching it; placed labels' cells further out, which no label inside the
  // bounds touches, in `far_`.
  struct CellEntry {
    int label = 0;
    int next = -1;
  };
  [[nodiscard]] int CellIndex(int cx, int cy) const;  // -1 outside the grid
  void Link(int cell, int label);                     // label < 0: obstacle -1 - label
  std::vector<engine::Rect> placed_;
  int cellX0_ = 0, cellY0_ = 0, cellsX_ = 0, cellsY_ = 0;
  std::vector<int> cellHeads_;
  std::vector<CellEntry> cellEntries_;
  std::unordered_map<long long, std::vector<int>> far_;
};

}  // namespace cubiklo
