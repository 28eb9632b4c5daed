/*
 * Finds each label a free spot near where it wants to be, on a grid of cells that keeps the
 * overlap tests local. The constructor enters the panels into the grid; Place then tries the
 * previous offset and the sorted moves, Free tests each candidate and Keep records the one that
 * wins. Labels placed earlier are never moved, so the order of the calls to Place decides who gets
 * the better spot. Cells outside the grid live in a map instead.
 */
#include "game/ui/LabelLayout.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace cubiklo {
namespace {

using engine::Rect;
using engine::Vec2;

Rect Moved(const Rect& r, Vec2 by) { return {r.x + by.x, r.y + by.y, r.width, r.height}; }

long long CellKey(int cx, int cy) {
  // The y goes through unsigned so that a negative one does not spill its sign bits over the x
  // half: (0, -1) sets only the low 32 bits.
  return (static_cast<long long>(cx) << 32) ^ static_cast<long long>(static_cast<unsigned int>(cy));
}

// Floor and not truncation, which would merge the cells on both sides of zero.
int CellOf(float v) { return static_cast<int>(std::floor(v / LabelLayout::kCell)); }

template <class F>
void ForCells(const Rect& r, F visit) {
  const int x0 = CellOf(r.x);
  const int x1 = CellOf(r.x + r.width);
  const int y0 = CellOf(r.y);
  const int y1 = CellOf(r.y + r.height);
  for (int cx = x0; cx <= x1; ++cx) {
    for (int cy = y0; cy <= y1; ++cy) visit(cx, cy);
  }
}

// The moves to try, nearest first, in half labels: straight up, down, then sideways and
// across. Rising is cheapest, as the labels rise anyway.
std::vector<std::pair<int, int>> Steps(int reach) {
  const int n = 2 * reach;
  // One step up costs 1.0, sideways 1.2, down 1.5. With the zero move at cost 0, the wanted place
  // itself comes first.
  const auto cost = [](std::pair<int, int> s) {
    return static_cast<float>(std::abs(s.first)) * 1.2f +
           (s.second >= 0 ? 1.0f : 1.5f) * static_cast<float>(std::abs(s.second));
  };
  std::vector<std::pair<int, int>> steps;
  for (int i = -n; i <= n; ++i) {
    for (int j = -n; j <= n; ++j) steps.emplace_back(i, j);
  }
  // Stable, so equal costs keep the order they were generated in and the result is the same on
  // each run; left is tried before right.
  std::stable_sort(steps.begin(), steps.end(), [&](const auto& a, const auto& b) { return cost(a) < cost(b); });
  return steps;
}

// Shifted the least it takes to lie inside `bounds` (centred when it is larger).
Rect Clamped(const Rect& r, const Rect& bounds) {
  Rect c = r;
  // Also keeps std::clamp valid, which needs its lower limit not to exceed the upper one.
  if (c.width >= bounds.width) {
    c.x = bounds.x + (bounds.width - c.width) * 0.5f;
  } else {
    c.x = std::clamp(c.x, bounds.x, bounds.x + bounds.width - c.width);
  }
  if (c.height >= bounds.height) {
    c.y = bounds.y + (bounds.height - c.height) * 0.5f;
  } else {
    c.y = std::clamp(c.y, bounds.y, bounds.y + bounds.height - c.height);
  }
  return c;
}

}  // namespace

// Steps reads the member reach_, already raised to at least zero, so reach_ has to be declared
// before steps_. A reach of zero leaves only the unmoved place.
LabelLayout::LabelLayout(Rect bounds, std::vector<Rect> obstacles, float gap, int reach)
    : bounds_(bounds), obstacles_(std::move(obstacles)), gap_(gap), reach_(std::max(0, reach)), steps_(Steps(reach_)) {
  // Every placed label lies inside the bounds, so its grown rectangle stays within the gap
  // beyond them; bounds too big for a grid of a sensible size keep all their cells in `far_`.
  const float edge = std::fabs(gap_) + 1.0f;
  const float x0 = bounds_.x - edge, x1 = bounds_.x + bounds_.width + edge;
  const float y0 = bounds_.y - edge, y1 = bounds_.y + bounds_.height + edge;
  constexpr float kMostCells = 4096.0f;
  // Cells are counted in floats before CellOf casts to int, because casting a value outside int's
  // range is undefined.
  if (std::isfinite(x0) && std::isfinite(x1) && std::isfinite(y0) && std::isfinite(y1) && x1 >= x0 && y1 >= y0 &&
      (std::floor(x1 / kCell) - std::floor(x0 / kCell) + 1.0f) *
              (std::floor(y1 / kCell) - std::floor(y0 / kCell) + 1.0f) <=
          kMostCells) {
    cellX0_ = CellOf(x0);
    cellY0_ = CellOf(y0);
    cellsX_ = CellOf(x1) - cellX0_ + 1;
    cellsY_ = CellOf(y1) - cellY0_ + 1;
    cellHeads_.assign(static_cast<std::size_t>(cellsX_ * cellsY_), -1);
  }
  // The panels go in the grid too, as labels numbered below zero, so that a label is tested
  // against those near it only. One with no area, or not finite, is looked at the slow way
  // (a label is then tested against every panel).
  for (const Rect& o : obstacles_) {
    const bool plain = std::isfinite(o.x) && std::isfinite(o.y) && std::isfinite(o.width) && std::isfinite(o.height) &&
                       o.width > 0.0f && o.height > 0.0f;
    if (!plain) cellHeads_.clear();
  }
  // An empty cellHeads_ means no grid. With zero counts CellIndex answers -1 everywhere, so labels
  // go to far_ and Free takes its slow path.
  if (cellHeads_.empty()) cellsX_ = cellsY_ = 0;
  // Panels are clipped to the grid, so one reaching far off the screen does not cost a huge loop.
  // Stopping one unit short of the far edge keeps the clipped end out of the cell beyond; a panel
  // wholly outside yields an empty range.
  const float gridX0 = static_cast<float>(cellX0_) * kCell, gridY0 = static_cast<float>(cellY0_) * kCell;
  const float gridX1 = static_cast<float>(cellX0_ + cellsX_) * kCell - 1.0f;
  const float gridY1 = static_cast<float>(cellY0_ + cellsY_) * kCell - 1.0f;
  for (std::size_t i = 0; i < obstacles_.size() && !cellHeads_.empty(); ++i) {
    const Rect& o = obstacles_[i];
    const int x0 = CellOf(std::max(o.x, gridX0)), x1 = CellOf(std::min(o.x + o.width, gridX1));
    const int y0 = CellOf(std::max(o.y, gridY0)), y1 = CellOf(std::min(o.y + o.height, gridY1));
    for (int cx = x0; cx <= x1; ++cx) {
      for (int cy = y0; cy <= y1; ++cy) {
        // Panel 0 is stored as -1 and panel 2 as -3; Free undoes it with the same formula.
        if (const int cell = CellIndex(cx, cy); cell >= 0) Link(cell, -1 - static_cast<int>(i));
      }
    }
  }
}

// Pushes the entry onto the front of the cell's list. Lists are linked by index into cellEntries_,
// with -1 as the end, so growth of that vector breaks no link.
void LabelLayout::Link(int cell, int label) {
  int& head = cellHeads_[static_cast<std::size_t>(cell)];
  cellEntries_.push_back({label, head});
  head = static_cast<int>(cellEntries_.size()) - 1;
}

int LabelLayout::CellIndex(int cx, int cy) const {
  const int x = cx - cellX0_;
  const int y = cy - cellY0_;
  if (x < 0 || y < 0 || x >= cellsX_ || y >= cellsY_) return -1;
  return y * cellsX_ + x;
}

// Strict comparisons: rectangles that merely touch do not overlap.
bool LabelLayout::Overlap(const Rect& a, const Rect& b) {
  return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

// Half the gap goes on each side: with gap 4, x 10 and width 20 become 8 and 24.
Rect LabelLayout::Grown(const Rect& r) const {
  return {r.x - gap_ * 0.5f, r.y - gap_ * 0.5f, r.width + gap_, r.height + gap_};
}

// The slack absorbs rounding from Clamped. A label larger than the bounds, which Clamped only
// centres, fails here and gets no place.
bool LabelLayout::Inside(const Rect& r) const {
  constexpr float kSlack = 1e-3f;
  return r.x >= bounds_.x - kSlack && r.y >= bounds_.y - kSlack &&
         r.x + r.width <= bounds_.x + bounds_.width + kSlack && r.y + r.height <= bounds_.y + bounds_.height + kSlack;
}

bool LabelLayout::Free(const Rect& r) const {
  const Rect g = Grown(r);
  // Two rectangles that overlap share a point, so they share the cell of that point.
  const int x0 = CellOf(g.x) - cellX0_, x1 = CellOf(g.x + g.width) - cellX0_;
  const int y0 = CellOf(g.y) - cellY0_, y1 = CellOf(g.y + g.height) - cellY0_;
  // The quick path holds only if the whole grown rectangle lies in the grid, where the lists
  // contain panels and labels alike.
  if (x0 >= 0 && y0 >= 0 && x1 < cellsX_ && y1 < cellsY_) {
    for (int x = x0; x <= x1; ++x) {
      for (int y = y0; y <= y1; ++y) {
        for (int e = cellHeads_[static_cast<std::size_t>(y * cellsX_ + x)]; e >= 0;) {
          const CellEntry& entry = cellEntries_[static_cast<std::size_t>(e)];
          const Rect& other = entry.label >= 0 ? placed_[static_cast<std::size_t>(entry.label)]
                                               : obstacles_[static_cast<std::size_t>(-1 - entry.label)];
          if (Overlap(g, other)) return false;
          e = entry.next;
        }
      }
    }
    return true;
  }
  // Here cells may lie outside the grid, where panels are not entered, so every panel is tested
  // directly and panel entries are skipped below.
  for (const Rect& o : obstacles_) {
    if (Overlap(g, o)) return false;
  }
  bool free = true;
  const auto overlaps = [&](int label) { return Overlap(g, placed_[static_cast<std::size_t>(label)]); };
  ForCells(g, [&](int cx, int cy) {
    // ForCells cannot stop early; once a collision is found, the remaining visits return at once.
    if (!free) return;
    if (const int cell = CellIndex(cx, cy); cell >= 0) {
      for (int e = cellHeads_[static_cast<std::size_t>(cell)]; e >= 0 && free;) {
        const CellEntry& entry = cellEntries_[static_cast<std::size_t>(e)];
        free = entry.label < 0 || !overlaps(entry.label);
        e = entry.next;
      }
      return;
    }
    const auto it = far_.find(CellKey(cx, cy));
    if (it == far_.end()) return;
    free = std::none_of(it->second.begin(), it->second.end(), overlaps);
  });
  return free;
}

// Does no testing of its own, so call it only after Free has accepted the rectangle. It is entered
// in each cell its grown form touches.
void LabelLayout::Keep(const Rect& r) {
  const int index = static_cast<int>(placed_.size());
  placed_.push_back(r);
  ForCells(Grown(r), [&](int cx, int cy) {
    if (const int cell = CellIndex(cx, cy); cell >= 0) {
      Link(cell, index);
    } else {
      far_[CellKey(cx, cy)].push_back(index);
    }
  });
}

// Returns the offset from the wanted rectangle, not a position, and by then the spot is already
// taken for later calls. Empty when the input is unusable or no candidate fits. The negated
// comparisons also reject NaN sizes.
std::optional<Vec2> LabelLayout::Place(const Rect& wanted, std::optional<Vec2> previous) {
  if (!(wanted.width > 0.0f) || !(wanted.height > 0.0f) || !std::isfinite(wanted.x) || !std::isfinite(wanted.y)) {
    return std::nullopt;
  }
  // Width 40, gap 4 and reach 2 allow 88 to either side. The farthest of the half steps of 22
  // lands exactly there, so the small extra keeps rounding from refusing it.
  const float reachX = (wanted.width + gap_) * static_cast<float>(reach_) + 1e-3f;
  const float reachY = (wanted.height + gap_) * static_cast<float>(reach_) + 1e-3f;
  const auto tryAt = [&](Vec2 by) -> std::optional<Vec2> {
    // Clamping after the move lets a candidate beyond the edge slide back in, and the returned
    // offset includes that correction.
    const Rect r = Clamped(Moved(wanted, by), bounds_);
    const Vec2 offset{r.x - wanted.x, r.y - wanted.y};
    // Pushed in from beyond the screen's edge, a label may go further than its reach.
    const Rect inside = Clamped(wanted, bounds_);
    if (std::fabs(r.x - inside.x) > reachX || std::fabs(r.y - inside.y) > reachY) return std::nullopt;
    if (!Inside(r) || !Free(r)) return std::nullopt;
    Keep(r);
    return offset;
  };
  // Trying the last offset first keeps a label steady between passes; if that spot is taken or out
  // of reach, the search starts afresh.
  if (previous) {
    if (auto kept = tryAt(*previous)) return kept;
  }
  const float sx = (wanted.width + gap_) * 0.5f;
  const float sy = (wanted.height + gap_) * 0.5f;
  for (const auto& [i, j] : steps_) {
    if (auto found = tryAt({sx * static_cast<float>(i), sy * static_cast<float>(j)})) return found;
  }
  return std::nullopt;
}

}  // namespace cubiklo
