#pragma once
// Bold strokes and outlines of one atlas's glyphs, grown once on the CPU instead of in the
// fragment shader of every frame (software GL paid 34 glyph samples a pixel for them).
//
// A glyph's coverage is grown by two radii in atlas texels: red is the stroke grown by the
// bold radius, green by the outer radius (bold plus outline). Grown is the largest of 17
// bilinear samples of the glyph (at the point, and eight directions at the radius and at
// half of it), each clamped to the glyph and half a texel of its empty border, which is the
// shader's old sum. The grown picture is stored on a grid of `spacing` source texels (the
// texels per screen pixel of the text), with a margin of empty texels all round, on
// two-channel pages packed on shelves, so a glyph's quad samples it at the points where
// the pixels of text placed on whole pixels fall: there the stored values are the old sum's
// (to 8 bits). Elsewhere (world text) the picture is the bilinear blend of the sums at the
// nearest points. Pages are 8-bit, row 0 at the top, uvs measured against the square side
// like GlyphAtlas pages.

#include <cstdint>
#include <map>
#include <optional>
#include <tuple>
#include <utility>
#include <vector>

#include "desktop/text/GlyphAtlas.h"

namespace cubiklo::desktop {

class GrownGlyphs final : public GlyphPages {
 public:
  // Small pages: a zoom makes a set of strokes per step for the few glyphs over heads.
  static constexpr int kPageSize = 512;

  // Radii in source texels; `spacing` source texels a stored texel; `margin` stored texels of
  // room round each glyph (at least the outer radius and the reach of a bilinear sample).
  GrownGlyphs(float boldTexels, float outerTexels, float spacing, int margin, int pageSize = kPageSize);

  // Where the grown picture of the glyph whose coverage fills `rect` of `source` sits.
  struct Placement {
    int page = 0;
    int x = 0;  // the stored texel whose centre is source point (rect.x, rect.y) + (0.5 - margin) * spacing
    int y = 0;
  };
  // Grown on first use; `sourcePage` tells glyphs of different source pages apart.
  [[nodiscard]] Placement Get(const AtlasPage& source, int sourcePage, const AtlasRect& rect);
  // The grown coverage (bold, outer) at a point of `source` in its texels, as stored.
  [[nodiscard]] std::pair<float, float> Sample(const AtlasPage& source, const AtlasRect& rect, float x, float y) const;

  [[nodiscard]] int margin() const { return margin_; }
  [[nodiscard]] float spacing() const { return spacing_; }
  [[nodiscard]] std::size_t GlyphCount() const { return placed_.size(); }
  [[nodiscard]] std::size_t PageCount() const override { return pages_.size(); }
  [[nodiscard]] const AtlasPage& Page(std::size_t index) const override { return pages_.at(index).page; }
  [[nodiscard]] std::optional<AtlasRect> TakeDirtyRect(std::size_t page) override;

 private:
  struct PageState {
    AtlasPage page;
    int shelfY = 0;  // the open shelf
    int shelfHeight = 0;
    int used = 0;
  };

  [[nodiscard]] Placement Allocate(int width, int height);

  float bold_ = 0.0f;
  float outer_ = 0.0f;
  float spacing_ = 1.0f;
  int margin_ = 0;
  int pageSize_ = 0;
  std::vector<PageState> pages_;
  std::map<std::tuple<int, int, int>, Placement> placed_;  // (source page, x, y)
};

}  // namespace cubiklo::desktop
