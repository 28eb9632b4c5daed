#include "engine/navigation/NavTileBuilder.h"

#include <DetourAlloc.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <memory>
#include <mutex>
#include <string>
#include <tuple>
#include <unordered_map>
#include <utility>
#include <vector>

namespace engine {
namespace {

constexpr float kCellSize = NavTileBuilder::kCellSize;
// In cells: 0.4499999 still counts as 0.45.
constexpr float kSnapTolerance = 1e-3f;
constexpr int kMaxExtraVertices = DT_VERTS_PER_POLYGON - 4;
// Neighbour indices share 16 bits with Detour's "border edge" bit.
constexpr int kMaxPolygons = 0x7fff;
// A lookup walks the polygons of a tile without a bounding-volume tree one by one; building
// the tree sorts them again and again, most of the cost of making a small tile's data.
constexpr int kMostPolygonsWithoutTree = 64;
constexpr unsigned short kNoIndex = 0xffff;
constexpr unsigned short kWalkableFlag = NavTileBuilder::kWalkableFlag;
constexpr unsigned char kFloorArea = NavTileBuilder::kFloorArea;
// Edge codes of Detour's polygon input for edges on the tile's sides, by side.
constexpr unsigned short kPortalMinX = 0x8000;
constexpr unsigned short kPortalMaxZ = 0x8001;
constexpr unsigned short kPortalMaxX = 0x8002;
constexpr unsigned short kPortalMinZ = 0x8003;

using Point3 = std::array<float, 3>;

// A rectangle in whole vertex-grid cells.
struct CellRect {
  int minX = 0;
  int minZ = 0;
  int maxX = 0;
  int maxZ = 0;

  [[nodiscard]] bool Empty() const { return minX >= maxX || minZ >= maxZ; }
  [[nodiscard]] CellRect Grown(int by) const { return {minX - by, minZ - by, maxX + by, maxZ + by}; }
  [[nodiscard]] CellRect ClippedTo(const CellRect& o) const {
    return {std::max(minX, o.minX), std::max(minZ, o.minZ), std::min(maxX, o.maxX), std::min(maxZ, o.maxZ)};
  }
};

struct Snapper {
  float cellSize = kCellSize;

  [[nodiscard]] int Down(float v) const { return static_cast<int>(std::floor(v / cellSize + kSnapTolerance)); }
  [[nodiscard]] int Up(float v) const { return static_cast<int>(std::ceil(v / cellSize - kSnapTolerance)); }
  // Floors snap inward and obstacles outward: the snapped region never grows.
  [[nodiscard]] CellRect Inward(const NavRect& r) const { return {Up(r.minX), Up(r.minZ), Down(r.maxX), Down(r.maxZ)}; }
  [[nodiscard]] CellRect Outward(const NavRect& r) const {
    return {Down(r.minX), Down(r.minZ), Up(r.maxX), Up(r.maxZ)};
  }
};

// Column i spans [xs[i], xs[i+1]], row j spans [zs[j], zs[j+1]], all in cells.
struct CompressedGrid {
  std::vector<int> xs;
  std::vector<int> zs;

  [[nodiscard]] int Columns() const { return static_cast<int>(xs.size()) - 1; }
  [[nodiscard]] int Rows() const { return static_cast<int>(zs.size()) - 1; }
  [[nodiscard]] static int IndexOf(const std::vector<int>& coords, int value) {
    return static_cast<int>(std::lower_bound(coords.begin(), coords.end(), value) - coords.begin());
  }
};

void SortUnique(std::vector<int>& v) {
  std::sort(v.begin(), v.end());
  v.erase(std::unique(v.begin(), v.end()), v.end());
}

CompressedGrid GridThrough(const std::vector<CellRect>& rects) {
  CompressedGrid grid;
  for (const CellRect& r : rects) {
    grid.xs.insert(grid.xs.end(), {r.minX, r.maxX});
    grid.zs.insert(grid.zs.end(), {r.minZ, r.maxZ});
  }
  SortUnique(grid.xs);
  SortUnique(grid.zs);
  return grid;
}

// How many of `rects` cover each cell; every rect edge must be a grid line.
std::vector<int> Coverage(const CompressedGrid& grid, const std::vector<CellRect>& rects) {
  const int stride = grid.Columns() + 1;
  std::vector<int> count(static_cast<size_t>(stride) * (grid.Rows() + 1), 0);
  for (const CellRect& r : rects) {
    const int i0 = CompressedGrid::IndexOf(grid.xs, r.minX);
    const int i1 = CompressedGrid::IndexOf(grid.xs, r.maxX);
    const int j0 = CompressedGrid::IndexOf(grid.zs, r.minZ);
    const int j1 = CompressedGrid::IndexOf(grid.zs, r.maxZ);
    count[j0 * stride + i0] += 1;
    count[j0 * stride + i1] -= 1;
    count[j1 * stride + i0] -= 1;
    count[j1 * stride + i1] += 1;
  }
  for (int j = 0; j <= grid.Rows(); ++j) {
    for (int i = 1; i <= grid.Columns(); ++i) count[j * stride + i] += count[j * stride + i - 1];
  }
  for (int j = 1; j <= grid.Rows(); ++j) {
    for (int i = 0; i <= grid.Columns(); ++i) count[j * stride + i] += count[(j - 1) * stride + i];
  }
  std::vector<int> cells(static_cast<size_t>(grid.Columns()) * grid.Rows(), 0);
  for (int j = 0; j < grid.Rows(); ++j) {
    for (int i = 0; i < grid.Columns(); ++i) cells[j * grid.Columns() + i] = count[j * stride + i];
  }
  return cells;
}

CellRect BoundsOf(const std::vector<CellRect>& rects) {
  CellRect b = rects.front();
  for (const CellRect& r : rects) {
    b = {std::min(b.minX, r.minX), std::min(b.minZ, r.minZ), std::max(b.maxX, r.maxX), std::max(b.maxZ, r.maxZ)};
  }
  return b;
}

// The parts of the floor's bounding box that no floor rect covers, as row runs.
std::vector<CellRect> FloorHoles(const std::vector<CellRect>& floor) {
  const CompressedGrid grid = GridThrough(floor);
  const std::vector<int> covered = Coverage(grid, floor);
  std::vector<CellRect> holes;
  for (int j = 0; j < grid.Rows(); ++j) {
    for (int i = 0; i < grid.Columns();) {
      if (covered[j * grid.Columns() + i] > 0) {
        ++i;
        continue;
      }
      const int start = i;
      while (i < grid.Columns() && covered[j * grid.Columns() + i] == 0) ++i;
      holes.push_back({grid.xs[start], grid.zs[j], grid.xs[i], grid.zs[j + 1]});
    }
  }
  return holes;
}

// Where an agent's centre may go, as free cells of a compressed grid.
struct FreeRegion {
  CompressedGrid grid;
  std::vector<bool> free;  // per cell, row by row
  // Grid points on the tile's sides that must be polygon vertices, as (i, j).
  std::vector<std::pair<int, int>> marks;
};

// Detour links polygons of two tiles by the overlap of their edges on the shared side, but
// stores where the overlap ends as a fraction of the edge in 8 bits: up to 1.2 cm off on a
// 6 m edge, which would let a path clip a corner of the free floor there. Where the free floor
// just across a side begins or ends, the edges on this side get a vertex, so every such end is
// an end of an edge on both sides and the fractions there are exactly 0 or 1; an overlap can
// only end off by a fraction between two polygons that are both free floor. The edges are not
// cut any further: the path search prices a step by the middles of the edges it crosses, and
// many short edges along a side lead it astray (cut every 40 cm, the walks from the door to
// the seats of an office of 30 on tiles of 4 m came out up to 67 % longer than on one tile;
// uncut, at most 2.2 %).
std::vector<int> EndsAcross(const std::vector<CellRect>& around, const CellRect& floorReach, const CellRect& tile,
                            int axis, bool high) {
  // The band one cell wide just outside the side, along the other axis.
  const int side = axis == 0 ? (high ? tile.maxX : tile.minX) : (high ? tile.maxZ : tile.minZ);
  const int bandLo = high ? side : side - 1;
  const int bandHi = high ? side + 1 : side;
  const int lo = axis == 0 ? tile.minZ : tile.minX;
  const int hi = axis == 0 ? tile.maxZ : tile.maxX;
  std::vector<int> ends;
  auto add = [&](const CellRect& r) {
    const int rLo = axis == 0 ? r.minX : r.minZ;
    const int rHi = axis == 0 ? r.maxX : r.maxZ;
    if (rLo >= bandHi || rHi <= bandLo) return;
    for (const int end : axis == 0 ? std::array{r.minZ, r.maxZ} : std::array{r.minX, r.maxX}) {
      if (end > lo && end < hi) ends.push_back(end);
    }
  };
  add(floorReach);
  for (const CellRect& r : around) add(r);
  return ends;
}

// Only the part inside `tile` is kept; the floor and obstacles around it still count, so the
// region stops at the tile's sides exactly where its neighbours' regions start.
FreeRegion WalkableRegion(const std::vector<CellRect>& floor, const std::vector<CellRect>& obstacles, int radius,
                          const CellRect& tile) {
  if (floor.empty()) return {};

  // Shrinking the floor by the radius is growing everything that is not floor by it.
  const CellRect floorReach = BoundsOf(floor).Grown(-radius);
  const CellRect reachable = floorReach.ClippedTo(tile);
  if (reachable.Empty()) return {};
  std::vector<CellRect> around;
  auto block = [&](const CellRect& r) {
    const CellRect c = r.Grown(radius).ClippedTo(floorReach);
    if (!c.Empty()) around.push_back(c);
  };
  for (const CellRect& hole : FloorHoles(floor)) block(hole);
  for (const CellRect& c : obstacles) block(c);
  std::vector<CellRect> blocked{reachable};
  for (const CellRect& r : around) {
    const CellRect c = r.ClippedTo(reachable);
    if (!c.Empty()) blocked.push_back(c);
  }

  FreeRegion region;
  region.grid = GridThrough(blocked);
  // Sides of the tile that the region reaches, with the ends of the floor across each.
  struct SideEnds {
    int axis;
    bool high;
    std::vector<int> ends;
  };
  std::vector<SideEnds> sides;
  for (const int axis : {0, 1}) {
    for (const bool high : {false, true}) {
      const int edge = axis == 0 ? (high ? reachable.maxX : reachable.minX) : (high ? reachable.maxZ : reachable.minZ);
      const int side = axis == 0 ? (high ? tile.maxX : tile.minX) : (high ? tile.maxZ : tile.minZ);
      if (edge != side) continue;
      sides.push_back({axis, high, EndsAcross(around, floorReach, reachable, axis, high)});
      std::vector<int>& lines = axis == 0 ? region.grid.zs : region.grid.xs;
      lines.insert(lines.end(), sides.back().ends.begin(), sides.back().ends.end());
    }
  }
  SortUnique(region.grid.xs);
  SortUnique(region.grid.zs);
  for (const SideEnds& side : sides) {
    const int at = side.high ? (side.axis == 0 ? region.grid.Columns() : region.grid.Rows()) : 0;
    for (const int end : side.ends) {
      const int along = CompressedGrid::IndexOf(side.axis == 0 ? region.grid.zs : region.grid.xs, end);
      region.marks.emplace_back(side.axis == 0 ? at : along, side.axis == 0 ? along : at);
    }
  }
  const std::vector<int> cover = Coverage(region.grid, blocked);
  region.free.resize(cover.size());
  // `reachable` itself covers every cell once; anything more is an obstacle.
  std::transform(cover.begin(), cover.end(), region.free.begin(), [](int n) { return n == 1; });
  return region;
}

// Cells [i0, i1) x [j0, j1) of the region grid.
struct Box {
  int i0 = 0;
  int j0 = 0;
  int i1 = 0;
  int j1 = 0;

  [[nodiscard]] bool Empty() const { return i0 >= i1 || j0 >= j1; }
  [[nodiscard]] bool operator==(const Box&) const = default;
};

// Free cells merged into runs along each row, then runs of equal span stacked.
std::vector<Box> MergeFreeCells(const FreeRegion& region) {
  const int columns = region.grid.Columns();
  std::vector<Box> boxes;
  std::vector<int> openBoxAt(columns, -1);  // box whose run starts at column i and reaches this row
  std::vector<int> nextOpen(columns, -1);
  for (int j = 0; j < region.grid.Rows(); ++j) {
    std::fill(nextOpen.begin(), nextOpen.end(), -1);
    for (int i = 0; i < columns;) {
      if (!region.free[j * columns + i]) {
        ++i;
        continue;
      }
      const int start = i;
      while (i < columns && region.free[j * columns + i]) ++i;
      const int below = openBoxAt[start];
      if (below >= 0 && boxes[below].i1 == i) {
        boxes[below].j1 = j + 1;
        nextOpen[start] = below;
      } else {
        nextOpen[start] = static_cast<int>(boxes.size());
        boxes.push_back({start, j, i, j + 1});
      }
    }
    openBoxAt.swap(nextOpen);
  }
  return boxes;
}

// Stacked row runs leave a thin strip wherever the grid line of some far-off obstacle edge
// crosses an open area, and every path across that area then passes two polygons, each cut
// again by the vertex limit. A box joins the neighbour that covers one of its sides whole,
// and the neighbour's overhang stays a box of its own. A join is made only when it shortens
// the cuts between boxes, so a narrow gap never cuts into the wide corridor it opens onto.
class BoxJoiner {
 public:
  BoxJoiner(const CompressedGrid& grid, std::vector<Box> boxes)
      : grid_(grid), boxes_(std::move(boxes)), owner_(static_cast<size_t>(grid.Columns()) * grid.Rows(), -1) {
    for (size_t b = 0; b < boxes_.size(); ++b) Own(boxes_[b], static_cast<int>(b));
  }

  [[nodiscard]] std::vector<Box> Joined() && {
    bool changed = true;
    while (changed) {
      changed = false;
      for (size_t b = 0; b < boxes_.size(); ++b) {
        for (const Side side : kSides) changed = TryJoin(static_cast<int>(b), side) || changed;
      }
    }
    std::erase_if(boxes_, [](const Box& b) { return b.Empty(); });
    return std::move(boxes_);
  }

 private:
  // Axis 0 is x (columns), 1 is z (rows); the side lies across `axis`, at the high end if `up`.
  struct Side {
    int axis = 0;
    bool up = false;
  };
  static constexpr std::array<Side, 4> kSides{Side{0, false}, Side{0, true}, Side{1, false}, Side{1, true}};

  static int& Lo(Box& b, int axis) { return axis == 0 ? b.i0 : b.j0; }
  static int& Hi(Box& b, int axis) { return axis == 0 ? b.i1 : b.j1; }
  static int Lo(const Box& b, int axis) { return axis == 0 ? b.i0 : b.j0; }
  static int Hi(const Box& b, int axis) { return axis == 0 ? b.i1 : b.j1; }

  [[nodiscard]] int Length(const Box& b, int axis) const {
    const std::vector<int>& lines = axis == 0 ? grid_.xs : grid_.zs;
    return lines[Hi(b, axis)] - lines[Lo(b, axis)];
  }
  [[nodiscard]] int CellsAlong(int axis) const { return axis == 0 ? grid_.Columns() : grid_.Rows(); }
  [[nodiscard]] int OwnerAt(int axis, int across, int along) const {
    const int i = axis == 0 ? across : along;
    const int j = axis == 0 ? along : across;
    return owner_[static_cast<size_t>(j) * grid_.Columns() + i];
  }

  void Own(const Box& b, int id) {
    for (int j = b.j0; j < b.j1; ++j) {
      std::fill_n(owner_.begin() + static_cast<ptrdiff_t>(j) * grid_.Columns() + b.i0, b.i1 - b.i0, id);
    }
  }

  // The one box along the whole of that side, or -1.
  [[nodiscard]] int CoveringNeighbour(const Box& p, Side side) const {
    const int across = side.up ? Hi(p, side.axis) : Lo(p, side.axis) - 1;
    if (across < 0 || across >= CellsAlong(side.axis)) return -1;
    const int along = 1 - side.axis;
    const int q = OwnerAt(side.axis, across, Lo(p, along));
    for (int k = Lo(p, along) + 1; k < Hi(p, along) && q >= 0; ++k) {
      if (OwnerAt(side.axis, across, k) != q) return -1;
    }
    return q;
  }

  bool TryJoin(int index, Side side) {
    const Box p = boxes_[static_cast<size_t>(index)];
    if (p.Empty()) return false;  // joined into another already
    const int qi = CoveringNeighbour(p, side);
    if (qi < 0) return false;
    const Box q = boxes_[static_cast<size_t>(qi)];
    const int along = 1 - side.axis;
    const bool keepBelow = Lo(q, along) < Lo(p, along);
    const bool keepAbove = Hi(q, along) > Hi(p, along);
    // The shared side goes; a cut as deep as the neighbour comes in for each overhang.
    const int saved = Length(p, along) - (int{keepBelow} + int{keepAbove}) * Length(q, side.axis);
    if (saved <= 0) return false;

    Box joined = p;
    if (side.up) {
      Hi(joined, side.axis) = Hi(q, side.axis);
    } else {
      Lo(joined, side.axis) = Lo(q, side.axis);
    }
    Box below = q;
    Hi(below, along) = Lo(p, along);
    Box above = q;
    Lo(above, along) = Hi(p, along);
    boxes_[static_cast<size_t>(index)] = joined;
    Own(joined, index);
    boxes_[static_cast<size_t>(qi)] = keepBelow ? below : (keepAbove ? above : Box{});
    if (keepBelow && keepAbove) {
      Own(above, static_cast<int>(boxes_.size()));
      boxes_.push_back(above);
    }
    return true;
  }

  const CompressedGrid& grid_;
  std::vector<Box> boxes_;
  std::vector<int> owner_;  // box of each cell, -1 where blocked
};

// The boxes and how many box corners meet at each grid point. Detour links two polygons
// only along an edge they both have, so every corner that lies on a box's side must be
// a vertex of that box too; a box may carry up to two such extra vertices.
class BoxLayout {
 public:
  BoxLayout(int columns, int rows, std::vector<Box> boxes)
      : columns_(columns),
        rows_(rows),
        boxes_(std::move(boxes)),
        corners_(static_cast<size_t>(columns + 1) * (rows + 1), 0) {
    for (const Box& b : boxes_) CountCorners(b, 1);
  }

  [[nodiscard]] const std::vector<Box>& Boxes() const { return boxes_; }
  [[nodiscard]] bool IsVertex(int i, int j) const { return corners_[j * (columns_ + 1) + i] > 0; }

  // Grid points that are vertices of whatever box side passes them.
  void AddVertices(const std::vector<std::pair<int, int>>& points) {
    for (const auto& [i, j] : points) corners_[j * (columns_ + 1) + i] += 1;
  }

  void LimitVertices() {
    bool changed = true;
    while (changed) {
      changed = false;
      for (size_t b = 0; b < boxes_.size(); ++b) {
        if (ExtraVertices(boxes_[b]) > kMaxExtraVertices) {
          Split(b);
          changed = true;
        }
      }
    }
  }

  // A diagonal walk across the desks goes up a gap, along the corridor to the next gap and up
  // again. Where a gap crosses a corridor, the crossing square joins the corridor piece after
  // it or the gap above it, alternating like the squares of a chessboard: the walk then changes
  // polygon twice per desk instead of three times, and the path search expands a third fewer.
  void AlternateCrossings() {
    std::vector<int> owner = Owners();
    const std::vector<Box> crossings = CutOutCrossings(owner);
    std::vector<int> columns;
    std::vector<int> rows;
    for (const Box& c : crossings) {
      columns.push_back(c.i0);
      rows.push_back(c.j0);
    }
    SortUnique(columns);
    SortUnique(rows);
    for (const Box& c : crossings) {
      const int square = CompressedGrid::IndexOf(columns, c.i0) + CompressedGrid::IndexOf(rows, c.j0);
      const Side first = square % 2 == 0 ? Side::kRight : Side::kAbove;
      const Side second = square % 2 == 0 ? Side::kAbove : Side::kRight;
      // Back to the piece before it if neither fits; alone if that does not fit either.
      for (const Side side : {first, second, Side::kLeft}) {
        if (JoinCrossing(c, side, owner)) break;
      }
    }
    std::erase_if(boxes_, [](const Box& b) { return b.Empty(); });
  }

  // Owner box of each cell (-1 where blocked).
  [[nodiscard]] std::vector<int> Owners() const {
    std::vector<int> owner(static_cast<size_t>(columns_) * rows_, -1);
    for (size_t b = 0; b < boxes_.size(); ++b) {
      const Box& box = boxes_[b];
      for (int j = box.j0; j < box.j1; ++j) {
        std::fill_n(owner.begin() + j * columns_ + box.i0, box.i1 - box.i0, static_cast<int>(b));
      }
    }
    return owner;
  }

 private:
  // Interior points of one side that are vertices: along x (fixed j) or along z (fixed i).
  [[nodiscard]] std::vector<int> VerticesAlongX(int from, int to, int j) const {
    std::vector<int> out;
    for (int i = from + 1; i < to; ++i) {
      if (IsVertex(i, j)) out.push_back(i);
    }
    return out;
  }
  [[nodiscard]] std::vector<int> VerticesAlongZ(int from, int to, int i) const {
    std::vector<int> out;
    for (int j = from + 1; j < to; ++j) {
      if (IsVertex(i, j)) out.push_back(j);
    }
    return out;
  }
  [[nodiscard]] int CountAlongX(int from, int to, int j) const {
    int count = 0;
    for (int i = from + 1; i < to; ++i) count += int{IsVertex(i, j)};
    return count;
  }
  [[nodiscard]] int CountAlongZ(int from, int to, int i) const {
    int count = 0;
    for (int j = from + 1; j < to; ++j) count += int{IsVertex(i, j)};
    return count;
  }
  // Counted without collecting them: every box is checked on every pass.
  [[nodiscard]] int ExtraVertices(const Box& b) const {
    int count = 0;
    for (int i = b.i0 + 1; i < b.i1; ++i) count += int{IsVertex(i, b.j0)} + int{IsVertex(i, b.j1)};
    for (int j = b.j0 + 1; j < b.j1; ++j) count += int{IsVertex(b.i0, j)} + int{IsVertex(b.i1, j)};
    return count;
  }

  void CountCorners(const Box& b, int delta) {
    corners_[b.j0 * (columns_ + 1) + b.i0] += delta;
    corners_[b.j0 * (columns_ + 1) + b.i1] += delta;
    corners_[b.j1 * (columns_ + 1) + b.i0] += delta;
    corners_[b.j1 * (columns_ + 1) + b.i1] += delta;
  }

  [[nodiscard]] int OwnerAt(const std::vector<int>& owner, int i, int j) const {
    return owner[static_cast<size_t>(j) * columns_ + i];
  }
  void SetOwner(std::vector<int>& owner, const Box& b, int id) const {
    for (int j = b.j0; j < b.j1; ++j) {
      std::fill_n(owner.begin() + static_cast<ptrdiff_t>(j) * columns_ + b.i0, b.i1 - b.i0, id);
    }
  }

  // The square at one end of a corridor piece, as tall as the piece, where gaps of its width
  // meet the corridor from above and below; empty if there is none at that end.
  [[nodiscard]] Box CrossingAt(const Box& p, bool atStart, const std::vector<int>& owner) const {
    if (p.j0 == 0 || p.j1 == rows_) return {};
    const int step = atStart ? 1 : -1;
    int inner = atStart ? p.i0 + 1 : p.i1 - 1;
    while (inner > p.i0 && inner < p.i1 && !IsVertex(inner, p.j0) && !IsVertex(inner, p.j1)) inner += step;
    if (inner <= p.i0 || inner >= p.i1 || !IsVertex(inner, p.j0) || !IsVertex(inner, p.j1)) return {};
    const Box square = atStart ? Box{p.i0, p.j0, inner, p.j1} : Box{inner, p.j0, p.i1, p.j1};
    auto isGap = [&](int b) { return b >= 0 && boxes_[b].i0 == square.i0 && boxes_[b].i1 == square.i1; };
    if (!isGap(OwnerAt(owner, square.i0, p.j1)) || !isGap(OwnerAt(owner, square.i0, p.j0 - 1))) return {};
    return square;
  }

  // Every crossing as a box of its own. Their sides are vertices already, so no box gains any.
  [[nodiscard]] std::vector<Box> CutOutCrossings(std::vector<int>& owner) {
    std::vector<Box> crossings;
    const size_t count = boxes_.size();
    for (size_t b = 0; b < count; ++b) {
      const Box p = boxes_[b];
      const Box atStart = CrossingAt(p, true, owner);
      const Box square = atStart.Empty() ? CrossingAt(p, false, owner) : atStart;
      if (square.Empty()) continue;
      const Box rest = atStart.Empty() ? Box{p.i0, p.j0, square.i0, p.j1} : Box{square.i1, p.j0, p.i1, p.j1};
      CountCorners(p, -1);
      CountCorners(rest, 1);
      CountCorners(square, 1);
      boxes_[b] = rest;
      SetOwner(owner, square, static_cast<int>(boxes_.size()));
      boxes_.push_back(square);
      crossings.push_back(square);
    }
    return crossings;
  }

  enum class Side { kAbove, kRight, kLeft };

  // Joins the crossing with the box beside it if that box has exactly the crossing's side
  // there and the join keeps within the vertex limit.
  bool JoinCrossing(const Box& c, Side side, std::vector<int>& owner) {
    const int self = OwnerAt(owner, c.i0, c.j0);
    // An earlier crossing may have joined this one already.
    if (boxes_[static_cast<size_t>(self)] != c) return false;
    int other = -1;
    bool fits = false;
    if (side == Side::kAbove && c.j1 < rows_) {
      other = OwnerAt(owner, c.i0, c.j1);
      fits = other >= 0 && boxes_[other].i0 == c.i0 && boxes_[other].i1 == c.i1 && boxes_[other].j0 == c.j1;
    } else if (side != Side::kAbove) {
      const int i = side == Side::kRight ? c.i1 : c.i0 - 1;
      other = i >= 0 && i < columns_ ? OwnerAt(owner, i, c.j0) : -1;
      fits = other >= 0 && boxes_[other].j0 == c.j0 && boxes_[other].j1 == c.j1 &&
             (side == Side::kRight ? boxes_[other].i0 == c.i1 : boxes_[other].i1 == c.i0);
    }
    if (!fits) return false;
    const Box o = boxes_[static_cast<size_t>(other)];
    const Box joined{std::min(c.i0, o.i0), std::min(c.j0, o.j0), std::max(c.i1, o.i1), std::max(c.j1, o.j1)};
    CountCorners(c, -1);
    CountCorners(o, -1);
    CountCorners(joined, 1);
    if (ExtraVertices(joined) > kMaxExtraVertices) {
      CountCorners(joined, -1);
      CountCorners(o, 1);
      CountCorners(c, 1);
      return false;
    }
    boxes_[static_cast<size_t>(other)] = joined;
    boxes_[static_cast<size_t>(self)] = Box{};
    SetOwner(owner, c, other);
    return true;
  }

  // Cuts a box across its busier pair of sides into pieces of at most two extra vertices.
  void Split(size_t index) {
    const Box box = boxes_[index];
    const bool cutAcrossX = CountAlongX(box.i0, box.i1, box.j0) + CountAlongX(box.i0, box.i1, box.j1) >=
                            CountAlongZ(box.j0, box.j1, box.i0) + CountAlongZ(box.j0, box.j1, box.i1);
    const std::vector<int> cuts = cutAcrossX ? CutsAcrossX(box) : CutsAcrossZ(box);
    CountCorners(box, -1);
    int from = cutAcrossX ? box.i0 : box.j0;
    for (size_t k = 0; k < cuts.size(); ++k) {
      const Box piece = cutAcrossX ? Box{from, box.j0, cuts[k], box.j1} : Box{box.i0, from, box.i1, cuts[k]};
      if (k == 0) {
        boxes_[index] = piece;
      } else {
        boxes_.push_back(piece);
      }
      CountCorners(piece, 1);
      from = cuts[k];
    }
  }

  [[nodiscard]] std::vector<int> CutsAcrossX(const Box& b) const {
    return Cuts(b.i0, b.i1, VerticesAlongX(b.i0, b.i1, b.j0), VerticesAlongX(b.i0, b.i1, b.j1),
                CountAlongZ(b.j0, b.j1, b.i0), CountAlongZ(b.j0, b.j1, b.i1));
  }
  [[nodiscard]] std::vector<int> CutsAcrossZ(const Box& b) const {
    return Cuts(b.j0, b.j1, VerticesAlongZ(b.j0, b.j1, b.i0), VerticesAlongZ(b.j0, b.j1, b.i1),
                CountAlongX(b.i0, b.i1, b.j0), CountAlongX(b.i0, b.i1, b.j1));
  }

  // Ends of the pieces along [begin, end]. `sideA`/`sideB` are the vertices on the two long
  // sides; the short sides carry `atBegin`/`atEnd` of them. Each piece reaches as far as it
  // can with at most two extra vertices, preferably ending where both long sides already have
  // a vertex, so the cut puts no new vertex on a neighbour.
  [[nodiscard]] static std::vector<int> Cuts(int begin, int end, const std::vector<int>& sideA,
                                             const std::vector<int>& sideB, int atBegin, int atEnd) {
    std::vector<int> candidates = sideA;
    candidates.insert(candidates.end(), sideB.begin(), sideB.end());
    SortUnique(candidates);
    candidates.push_back(end);
    auto inside = [](const std::vector<int>& side, int from, int to) {
      return static_cast<int>(std::upper_bound(side.begin(), side.end(), to - 1) -
                              std::upper_bound(side.begin(), side.end(), from));
    };
    auto onBoth = [&](int c) {
      return std::binary_search(sideA.begin(), sideA.end(), c) && std::binary_search(sideB.begin(), sideB.end(), c);
    };
    std::vector<int> cuts;
    for (int from = begin; from < end;) {
      int farthest = -1;
      int farthestOnBoth = -1;
      for (int c : candidates) {
        if (c <= from) continue;
        const int extra =
            inside(sideA, from, c) + inside(sideB, from, c) + (from == begin ? atBegin : 0) + (c == end ? atEnd : 0);
        if (extra > kMaxExtraVertices) break;  // only grows with c
        farthest = c;
        if (onBoth(c)) farthestOnBoth = c;
      }
      int cut = farthest == end ? end : (farthestOnBoth >= 0 ? farthestOnBoth : farthest);
      // Too many vertices on a short side: take the narrowest piece, a later pass cuts it the other way.
      if (cut < 0) cut = *std::upper_bound(candidates.begin(), candidates.end(), from);
      cuts.push_back(cut);
      from = cut;
    }
    return cuts;
  }

  int columns_ = 0;
  int rows_ = 0;
  std::vector<Box> boxes_;
  std::vector<int> corners_;
};

// Polygon data in the layout dtCreateNavMeshData reads.
struct PolyMeshData {
  std::vector<unsigned short> verts;
  std::vector<unsigned short> polys;
  std::vector<unsigned short> flags;
  std::vector<unsigned char> areas;
  std::vector<unsigned int> detailMeshes;
  std::vector<unsigned char> detailTris;
  int vertexCount = 0;
  int polygonCount = 0;
};

struct GridPoint {
  int i = 0;
  int j = 0;
};

// The vertices of one box: its four corners and at most kMaxExtraVertices more once the
// layout's vertices are limited, so they fit in place (a heap list per polygon was a fifth of
// a tile's allocations).
struct Outline {
  std::array<GridPoint, DT_VERTS_PER_POLYGON> points{};
  int count = 0;

  void Add(GridPoint p) { points[static_cast<size_t>(count++)] = p; }
  [[nodiscard]] const GridPoint* begin() const { return points.data(); }
  [[nodiscard]] const GridPoint* end() const { return points.data() + count; }
  [[nodiscard]] const GridPoint& operator[](int k) const { return points[static_cast<size_t>(k)]; }
};

// Vertices of a box, clockwise with x drawn to the right and z up. Detour needs that order:
// it takes an edge's first vertex as the left end of the portal when leaving through it.
Outline OutlineOf(const Box& b, const BoxLayout& layout) {
  Outline outline;
  for (int j = b.j0; j < b.j1; ++j) {
    if (layout.IsVertex(b.i0, j)) outline.Add({b.i0, j});
  }
  for (int i = b.i0; i < b.i1; ++i) {
    if (layout.IsVertex(i, b.j1)) outline.Add({i, b.j1});
  }
  for (int j = b.j1; j > b.j0; --j) {
    if (layout.IsVertex(b.i1, j)) outline.Add({b.i1, j});
  }
  for (int i = b.i1; i > b.i0; --i) {
    if (layout.IsVertex(i, b.j0)) outline.Add({i, b.j0});
  }
  return outline;
}

class PolyMeshWriter {
 public:
  PolyMeshWriter(const FreeRegion& region, const BoxLayout& layout, const CellRect& tile)
      : region_(region),
        layout_(layout),
        owners_(layout.Owners()),
        tile_(tile),
        vertexIds_(static_cast<size_t>(region.grid.Columns() + 1) * (region.grid.Rows() + 1), -1) {}

  PolyMeshData Write() {
    // Room for the most each polygon can add, so the arrays never move while they grow.
    const size_t polygons = layout_.Boxes().size();
    data_.verts.reserve(polygons * 3 * DT_VERTS_PER_POLYGON);
    data_.polys.reserve(polygons * 2 * DT_VERTS_PER_POLYGON);
    data_.flags.reserve(polygons);
    data_.areas.reserve(polygons);
    data_.detailMeshes.reserve(polygons * 4);
    data_.detailTris.reserve(polygons * 4 * DT_VERTS_PER_POLYGON);
    for (const Box& box : layout_.Boxes()) AddPolygon(box);
    data_.polygonCount = static_cast<int>(layout_.Boxes().size());
    return std::move(data_);
  }

 private:
  int VertexId(GridPoint p) {
    int& id = vertexIds_[p.j * (region_.grid.Columns() + 1) + p.i];
    if (id < 0) {
      id = data_.vertexCount++;
      data_.verts.insert(data_.verts.end(),
                         {static_cast<unsigned short>(region_.grid.xs[p.i] - region_.grid.xs.front()), 0,
                          static_cast<unsigned short>(region_.grid.zs[p.j] - region_.grid.zs.front())});
    }
    return id;
  }

  // What lies across the edge p -> q, as Detour's polygon input codes it: the box there, a
  // portal to the next tile when the edge runs along the tile's side, or a solid edge. The
  // outline runs clockwise, so the cell outside lies to the left of the direction of travel.
  [[nodiscard]] unsigned short Across(GridPoint p, GridPoint q) const {
    const CompressedGrid& grid = region_.grid;
    GridPoint cell;
    unsigned short portal = kNoIndex;
    if (q.j > p.j) {
      cell = {p.i - 1, p.j};  // left side, going up
      if (grid.xs[p.i] == tile_.minX) portal = kPortalMinX;
    } else if (q.i > p.i) {
      cell = {p.i, p.j};  // top, going right
      if (grid.zs[p.j] == tile_.maxZ) portal = kPortalMaxZ;
    } else if (q.j < p.j) {
      cell = {p.i, q.j};  // right side, going down
      if (grid.xs[p.i] == tile_.maxX) portal = kPortalMaxX;
    } else {
      cell = {q.i, p.j - 1};  // bottom, going left
      if (grid.zs[p.j] == tile_.minZ) portal = kPortalMinZ;
    }
    if (cell.i < 0 || cell.j < 0 || cell.i >= grid.Columns() || cell.j >= grid.Rows()) return portal;
    const int owner = owners_[cell.j * grid.Columns() + cell.i];
    // kNoIndex has the border bit and side 0xf set: Detour reads it as a solid edge.
    return owner >= 0 ? static_cast<unsigned short>(owner) : kNoIndex;
  }

  void AddPolygon(const Box& box) {
    const Outline outline = OutlineOf(box, layout_);
    const int n = outline.count;
    std::array<unsigned short, 2 * DT_VERTS_PER_POLYGON> poly{};
    poly.fill(kNoIndex);
    for (int k = 0; k < n; ++k) {
      poly[k] = static_cast<unsigned short>(VertexId(outline[k]));
      poly[DT_VERTS_PER_POLYGON + k] = Across(outline[k], outline[(k + 1) % n]);
    }
    data_.polys.insert(data_.polys.end(), poly.begin(), poly.end());
    data_.flags.push_back(kWalkableFlag);
    data_.areas.push_back(kFloorArea);
    AddDetail(outline);
  }

  // A fan around the centre: a fan from a corner would make flat triangles along split sides,
  // and Detour's height and nearest-point lookups skip those.
  // The vertices themselves are where the tile lies: DetailVertices adds them.
  void AddDetail(const Outline& outline) {
    const int n = outline.count;
    const unsigned int vertBase = detailVertices_;
    detailVertices_ += static_cast<unsigned int>(n + 1);
    const unsigned int triBase = static_cast<unsigned int>(data_.detailTris.size() / 4);
    for (int k = 0; k < n; ++k) {
      data_.detailTris.insert(data_.detailTris.end(),
                              {static_cast<unsigned char>(k), static_cast<unsigned char>((k + 1) % n),
                               static_cast<unsigned char>(n), static_cast<unsigned char>(DT_DETAIL_EDGE_BOUNDARY)});
    }
    data_.detailMeshes.insert(data_.detailMeshes.end(),
                              {vertBase, static_cast<unsigned int>(n + 1), triBase, static_cast<unsigned int>(n)});
  }

  const FreeRegion& region_;
  const BoxLayout& layout_;
  std::vector<int> owners_;
  CellRect tile_;
  std::vector<int> vertexIds_;
  unsigned int detailVertices_ = 0;
  PolyMeshData data_;
};

// Each polygon's detail mesh is its own vertices and its centre, in world units from the
// corner of the tile's region, (originX, originZ); the same arithmetic as Detour's own
// unpacking of the polygon vertices, so the two agree.
std::vector<float> DetailVertices(const PolyMeshData& poly, float originX, float originZ, float height) {
  std::vector<float> detail;
  detail.reserve(static_cast<size_t>(poly.polygonCount) * 3 * (DT_VERTS_PER_POLYGON + 1));
  for (int p = 0; p < poly.polygonCount; ++p) {
    const unsigned short* corners = &poly.polys[static_cast<size_t>(p) * 2 * DT_VERTS_PER_POLYGON];
    int n = 0;
    while (n < DT_VERTS_PER_POLYGON && corners[n] != kNoIndex) ++n;
    Point3 centre{0.0f, height, 0.0f};
    for (int k = 0; k < n; ++k) {
      const unsigned short* v = &poly.verts[static_cast<size_t>(corners[k]) * 3];
      const Point3 w{originX + static_cast<float>(v[0]) * kCellSize, height,
                     originZ + static_cast<float>(v[2]) * kCellSize};
      detail.insert(detail.end(), w.begin(), w.end());
      centre[0] += w[0] / static_cast<float>(n);
      centre[2] += w[2] / static_cast<float>(n);
    }
    detail.insert(detail.end(), centre.begin(), centre.end());
  }
  return detail;
}

}  // namespace

void NavTileData::Free::operator()(unsigned char* data) const { dtFree(data); }

namespace {

// A tile's polygons as the footprints around it decide them, measured from the tile's corner:
// everything of the tile but where it lies. Tiles along a growing office's side hold the same
// desks, floor and walls, so most of a growth step's tiles are laid out once.
struct TileLayout {
  PolyMeshData poly;
  CellRect extent;  // the free region's grid, from the tile's corner
};

// The footprints of one tile snapped to the vertex grid, from the tile's corner, in an order
// of their own: the whole of what its layout depends on.
struct TileShapes {
  std::vector<CellRect> floor;
  std::vector<CellRect> obstacles;
  int radius = 0;
  std::vector<int> key;
};

bool Before(const CellRect& a, const CellRect& b) {
  return std::tie(a.minX, a.minZ, a.maxX, a.maxZ) < std::tie(b.minX, b.minZ, b.maxX, b.maxZ);
}

TileShapes ShapesOf(const NavBuildInput& input, const Snapper& snap, int cornerX, int cornerZ, int tileCells) {
  TileShapes shapes;
  auto relative = [&](const CellRect& c) {
    return CellRect{c.minX - cornerX, c.minZ - cornerZ, c.maxX - cornerX, c.maxZ - cornerZ};
  };
  for (const NavRect& r : input.walkable) {
    const CellRect c = snap.Inward(r);
    if (!c.Empty()) shapes.floor.push_back(relative(c));
  }
  for (const NavRect& r : input.obstacles) {
    const CellRect c = snap.Outward(r);
    if (!c.Empty()) shapes.obstacles.push_back(relative(c));
  }
  shapes.radius = std::max(0, snap.Up(input.agentRadius));
  // The layout does not depend on the footprints' order.
  std::sort(shapes.floor.begin(), shapes.floor.end(), Before);
  std::sort(shapes.obstacles.begin(), shapes.obstacles.end(), Before);
  shapes.key.reserve(3 + 4 * (shapes.floor.size() + shapes.obstacles.size()));
  shapes.key.insert(shapes.key.end(), {tileCells, shapes.radius, static_cast<int>(shapes.floor.size())});
  for (const std::vector<CellRect>* list : {&shapes.floor, &shapes.obstacles}) {
    for (const CellRect& c : *list) shapes.key.insert(shapes.key.end(), {c.minX, c.minZ, c.maxX, c.maxZ});
  }
  return shapes;
}

// Null when the tile has no free floor.
std::shared_ptr<const TileLayout> LayOut(const TileShapes& shapes, int tileCells) {
  const CellRect tile{0, 0, tileCells, tileCells};
  const FreeRegion region = WalkableRegion(shapes.floor, shapes.obstacles, shapes.radius, tile);
  if (region.free.empty() || std::none_of(region.free.begin(), region.free.end(), [](bool f) { return f; })) {
    return nullptr;
  }
  BoxLayout layout(region.grid.Columns(), region.grid.Rows(), BoxJoiner(region.grid, MergeFreeCells(region)).Joined());
  layout.AddVertices(region.marks);
  layout.LimitVertices();
  layout.AlternateCrossings();
  auto laidOut = std::make_shared<TileLayout>();
  laidOut->poly = PolyMeshWriter(region, layout, tile).Write();
  laidOut->extent = {region.grid.xs.front(), region.grid.zs.front(), region.grid.xs.back(), region.grid.zs.back()};
  return laidOut;
}

struct KeyHash {
  std::size_t operator()(const std::vector<int>& key) const {
    std::size_t h = key.size();
    for (const int v : key) h = h * 1000003u ^ static_cast<std::size_t>(static_cast<unsigned>(v));
    return h;
  }
};

}  // namespace

// Layouts by their shapes. A layout is a function of its shapes alone, so what is found here
// is what building it again would give, on any thread and in any order.
class NavTileBuilder::Layouts {
 public:
  [[nodiscard]] std::shared_ptr<const TileLayout> Find(const std::vector<int>& key, bool& found) const {
    const std::lock_guard lock(mutex_);
    const auto at = layouts_.find(key);
    found = at != layouts_.end();
    return found ? at->second : nullptr;
  }
  void Keep(const std::vector<int>& key, std::shared_ptr<const TileLayout> layout) {
    const std::lock_guard lock(mutex_);
    // Offices hold a few kinds of tile; a bound keeps an office rebuilt in many shapes small.
    if (layouts_.size() >= kMostLayouts) layouts_.clear();
    layouts_.emplace(key, std::move(layout));
  }

 private:
  static constexpr std::size_t kMostLayouts = 1024;
  mutable std::mutex mutex_;
  std::unordered_map<std::vector<int>, std::shared_ptr<const TileLayout>, KeyHash> layouts_;
};

NavTileBuilder::NavTileBuilder(int tileCells, int originCells)
    : tileCells_(tileCells), originCells_(originCells), layouts_(std::make_unique<Layouts>()) {}

NavTileBuilder::~NavTileBuilder() = default;

NavTileData NavTileBuilder::Build(const NavBuildInput& input, int x, int y) const {
  const Snapper snap{kCellSize};
  const int cornerX = originCells_ + x * tileCells_;
  const int cornerZ = originCells_ + y * tileCells_;
  const TileShapes shapes = ShapesOf(input, snap, cornerX, cornerZ, tileCells_);
  bool found = false;
  std::shared_ptr<const TileLayout> layout = layouts_->Find(shapes.key, found);
  if (!found) {
    layout = LayOut(shapes, tileCells_);
    layouts_->Keep(shapes.key, layout);
  }
  if (!layout) return {};
  const PolyMeshData& poly = layout->poly;
  if (poly.polygonCount > kMaxPolygons || poly.vertexCount >= kNoIndex) {
    NavTileData refused;
    refused.warning = "navigation: a tile of the walkable area needs " + std::to_string(poly.polygonCount) +
                      " polygons, more than a Detour tile holds";
    return refused;
  }

  dtNavMeshCreateParams params{};
  // The tile's own bounds are those of its polygons; its place in the grid is (x, y).
  params.bmin[0] = static_cast<float>(cornerX + layout->extent.minX) * kCellSize;
  params.bmin[1] = input.height;
  params.bmin[2] = static_cast<float>(cornerZ + layout->extent.minZ) * kCellSize;
  params.bmax[0] = params.bmin[0] + static_cast<float>(layout->extent.maxX - layout->extent.minX) * kCellSize;
  params.bmax[1] = input.height + 1.0f;
  params.bmax[2] = params.bmin[2] + static_cast<float>(layout->extent.maxZ - layout->extent.minZ) * kCellSize;
  const std::vector<float> detailVerts = DetailVertices(poly, params.bmin[0], params.bmin[2], input.height);
  params.verts = poly.verts.data();
  params.vertCount = poly.vertexCount;
  params.polys = poly.polys.data();
  params.polyFlags = poly.flags.data();
  params.polyAreas = poly.areas.data();
  params.polyCount = poly.polygonCount;
  params.nvp = DT_VERTS_PER_POLYGON;
  params.detailMeshes = poly.detailMeshes.data();
  params.detailVerts = detailVerts.data();
  params.detailVertsCount = static_cast<int>(detailVerts.size() / 3);
  params.detailTris = poly.detailTris.data();
  params.detailTriCount = static_cast<int>(poly.detailTris.size() / 4);
  params.tileX = x;
  params.tileY = y;
  params.walkableHeight = 1.0f;
  params.walkableRadius = input.agentRadius;
  params.walkableClimb = 0.0f;
  params.cs = kCellSize;
  params.ch = kCellSize;
  // Without the tree a nearest-polygon lookup walks every polygon of the tile: cheaper than
  // the tree's sorting on a small tile, far dearer on a large one.
  params.buildBvTree = poly.polygonCount > kMostPolygonsWithoutTree;

  unsigned char* data = nullptr;
  int size = 0;
  // Detour only reads the polygons: the kept layout is shared with the other tiles of its shape.
  if (!dtCreateNavMeshData(&params, &data, &size)) {
    NavTileData refused;
    refused.warning = "navigation: Detour refused the polygon mesh of a tile";
    return refused;
  }
  NavTileData built;
  built.bytes.reset(data);
  built.size = size;
  built.polygonCount = poly.polygonCount;
  return built;
}

}  // namespace engine
