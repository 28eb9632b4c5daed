#pragma once
// One tile of the walkable surface in Detour's format, built straight from axis-aligned
// floor and obstacle footprints (no voxelisation).
//
// The region is union(walkable) shrunk by the agent radius, minus every obstacle grown
// by it, snapped to a 1 cm vertex grid, and cut at the tile's sides. Obstacles snap
// outward, so no path comes closer to a footprint than the radius. The region is cut into
// rectangles whose shared edges match exactly, because Detour links two polygons of one
// tile only along an edge both of them have; edges along the tile's sides become portals
// that Detour links to the neighbouring tiles by their overlap. The rectangles are kept few
// and large along the ways people walk, because a path query costs about the same for every
// polygon it passes.

#include <memory>
#include <string>

#include "engine/navigation/NavGeometry.h"

namespace engine {

// Bytes of one Detour tile, freed with dtFree.
struct NavTileData {
  struct Free {
    void operator()(unsigned char* data) const;
  };
  std::unique_ptr<unsigned char, Free> bytes;
  int size = 0;
  int polygonCount = 0;
  // Why a tile with free floor has no bytes; the caller logs it (builds run on several threads).
  std::string warning;

  [[nodiscard]] bool Empty() const { return !bytes; }
};

class NavTileBuilder {
 public:
  static constexpr float kCellSize = 0.01f;
  static constexpr unsigned short kWalkableFlag = 1;
  static constexpr unsigned char kFloorArea = 0;

  // Tiles are squares of `tileCells` vertex-grid cells, tile (0, 0) starting at
  // (originCells, originCells).
  NavTileBuilder(int tileCells, int originCells);
  ~NavTileBuilder();
  NavTileBuilder(const NavTileBuilder&) = delete;
  NavTileBuilder& operator=(const NavTileBuilder&) = delete;

  [[nodiscard]] int TileCells() const { return tileCells_; }
  [[nodiscard]] float TileSize() const { return static_cast<float>(tileCells_) * kCellSize; }
  [[nodiscard]] float Origin() const { return static_cast<float>(originCells_) * kCellSize; }

  // Tile (x, y) of the grid (y runs along world z) from footprints that include every one
  // within the agent radius of the tile; others are ignored. Empty when no free floor is
  // left in the tile or Detour cannot hold it (then with a warning). Safe to call from
  // several threads at once. The polygons of footprints met before, in the same place
  // relative to a tile, are taken from then: only their vertices are placed again.
  [[nodiscard]] NavTileData Build(const NavBuildInput& input, int x, int y) const;

 private:
  class Layouts;

  int tileCells_;
  int originCells_;
  std::unique_ptr<Layouts> layouts_;
};

}  // namespace engine
