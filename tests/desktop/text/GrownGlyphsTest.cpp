// Grown strokes from hand-made coverage pages: no fonts, no display.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <set>
#include <tuple>
#include <vector>

#include "desktop/text/GrownGlyphs.h"

namespace cubiklo::desktop {
namespace {

constexpr int kSource = 64;

// A coverage page with one solid block of ink per rect.
AtlasPage SourcePage(const std::vector<AtlasRect>& ink) {
  AtlasPage page;
  page.size = kSource;
  page.rows = kSource;
  page.texels.assign(static_cast<std::size_t>(kSource * kSource), 0);
  for (const AtlasRect& r : ink) {
    for (int y = r.y; y < r.y + r.h; ++y) {
      for (int x = r.x; x < r.x + r.w; ++x) page.texels[static_cast<std::size_t>(y * kSource + x)] = 255;
    }
  }
  return page;
}

// The stored (bold, outer) of a grown glyph at its stored texel (bx, by) from the slot's corner.
std::pair<int, int> Stored(const GrownGlyphs& grown, const GrownGlyphs::Placement& at, int bx, int by) {
  const AtlasPage& page = grown.Page(static_cast<std::size_t>(at.page));
  const std::size_t i = (static_cast<std::size_t>(at.y + by) * static_cast<std::size_t>(page.size) +
                         static_cast<std::size_t>(at.x + bx)) *
                        2;
  return {page.texels[i], page.texels[i + 1]};
}

int Byte(float v) { return static_cast<int>(std::lround(v * 255.0f)); }

struct GrowCase {
  const char* name;
  float bold;
  float outer;
  float spacing;
};

void PrintTo(const GrowCase& c, std::ostream* os) { *os << c.name; }

class GrownGlyphsGrid : public testing::TestWithParam<GrowCase> {};

// Every stored texel holds the grown coverage at its grid point, which is what the shader
// used to sum at that point: text on whole pixels reads the same strokes as before.
TEST_P(GrownGlyphsGrid, StoresTheGrownSumAtEachGridPoint) {
  const GrowCase& c = GetParam();
  const AtlasRect glyph{10, 12, 6, 9};
  const AtlasPage source = SourcePage({glyph});
  const int margin = static_cast<int>(std::ceil(c.outer / c.spacing + 1.5f)) + 1;
  GrownGlyphs grown(c.bold, c.outer, c.spacing, margin);
  const GrownGlyphs::Placement at = grown.Get(source, 0, glyph);
  const int across = static_cast<int>(std::ceil(static_cast<float>(glyph.w) / c.spacing)) + 2 * margin;
  const int down = static_cast<int>(std::ceil(static_cast<float>(glyph.h) / c.spacing)) + 2 * margin;
  for (int by = 0; by < down; ++by) {
    for (int bx = 0; bx < across; ++bx) {
      const float x = static_cast<float>(glyph.x) + (static_cast<float>(bx - margin) + 0.5f) * c.spacing;
      const float y = static_cast<float>(glyph.y) + (static_cast<float>(by - margin) + 0.5f) * c.spacing;
      const auto [bold, outer] = grown.Sample(source, glyph, x, y);
      const auto [storedBold, storedOuter] = Stored(grown, at, bx, by);
      ASSERT_EQ(storedBold, Byte(bold)) << bx << "," << by;
      ASSERT_EQ(storedOuter, Byte(outer)) << bx << "," << by;
      ASSERT_GE(storedOuter, storedBold) << "an outline is never thinner than its stroke";
    }
  }
  // The margin's outer ring is empty: a bilinear sample at the slot's edge reads nothing.
  for (int bx = 0; bx < across; ++bx) {
    EXPECT_EQ(Stored(grown, at, bx, 0), std::make_pair(0, 0));
    EXPECT_EQ(Stored(grown, at, bx, down - 1), std::make_pair(0, 0));
  }
}

INSTANTIATE_TEST_SUITE_P(Radii, GrownGlyphsGrid,
                         testing::Values(GrowCase{"BoldOnlyOneToOne", 0.45f, 0.45f, 1.0f},
                                         GrowCase{"OutlinedOneToOne", 0.45f, 1.57f, 1.0f},
                                         GrowCase{"OutlinedScaledDown", 0.6f, 2.4f, 1.3f},
                                         GrowCase{"OutlinedScaledUp", 0.3f, 1.1f, 0.7f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(GrownGlyphs, GrowsByItsRadiiAndNoFurther) {
  const AtlasRect glyph{20, 20, 4, 4};
  const AtlasPage source = SourcePage({glyph});
  GrownGlyphs grown(1.0f, 2.0f, 1.0f, 5);
  // Along the middle row, right of the ink (its right edge is at x = 24).
  struct Point {
    float dx;  // from the ink's edge
    bool bold;
    bool outer;
  };
  for (const Point p : {Point{0.5f, true, true}, Point{1.4f, false, true}, Point{4.0f, false, false}}) {
    const auto [bold, outer] = grown.Sample(source, glyph, 24.0f + p.dx, 22.0f);
    EXPECT_EQ(bold > 0.5f, p.bold) << p.dx;
    EXPECT_EQ(outer > 0.5f, p.outer) << p.dx;
  }
}

TEST(GrownGlyphs, NeverReadsANeighbourAcrossTheBorder) {
  // Two glyphs with their empty borders between, as the atlas packs them; growing one must not pick up
  // the other however wide the outline.
  const AtlasRect left{10, 10, 5, 5};
  const AtlasRect right{17, 10, 5, 5};
  const AtlasPage both = SourcePage({left, right});
  const AtlasPage alone = SourcePage({left});
  GrownGlyphs grown(0.5f, 3.0f, 1.0f, 6);
  for (float x = 8.0f; x < 19.0f; x += 0.25f) {
    EXPECT_EQ(grown.Sample(both, left, x, 12.5f), grown.Sample(alone, left, x, 12.5f)) << x;
  }
}

TEST(GrownGlyphs, PlacesEachGlyphOnceInSlotsThatDoNotOverlap) {
  std::vector<AtlasRect> glyphs;
  for (int i = 0; i < 40; ++i) glyphs.push_back({1 + (i % 8) * 7, 1 + (i / 8) * 12, 5, 10});
  const AtlasPage source = SourcePage(glyphs);
  const int margin = 4;
  GrownGlyphs grown(0.5f, 1.5f, 1.0f, margin, 64);  // a small page: the glyphs need several
  std::vector<GrownGlyphs::Placement> placed;
  for (const AtlasRect& g : glyphs) placed.push_back(grown.Get(source, 0, g));
  EXPECT_GT(grown.PageCount(), 1u);
  EXPECT_EQ(grown.GlyphCount(), glyphs.size());
  // Asked again, a glyph is where it was, and nothing new is grown.
  const GrownGlyphs::Placement again = grown.Get(source, 0, glyphs[7]);
  EXPECT_EQ(std::tie(again.page, again.x, again.y), std::tie(placed[7].page, placed[7].x, placed[7].y));
  EXPECT_EQ(grown.GlyphCount(), glyphs.size());
  // The same rect on another source page is another glyph.
  static_cast<void>(grown.Get(source, 1, glyphs[7]));
  EXPECT_EQ(grown.GlyphCount(), glyphs.size() + 1);

  const int w = 5 + 2 * margin;
  const int h = 10 + 2 * margin;
  for (std::size_t a = 0; a < placed.size(); ++a) {
    const AtlasPage& page = grown.Page(static_cast<std::size_t>(placed[a].page));
    EXPECT_LE(placed[a].x + w, page.size);
    EXPECT_LE(placed[a].y + h, page.rows);
    for (std::size_t b = a + 1; b < placed.size(); ++b) {
      if (placed[a].page != placed[b].page) continue;
      const bool apart = placed[a].x + w <= placed[b].x || placed[b].x + w <= placed[a].x ||
                         placed[a].y + h <= placed[b].y || placed[b].y + h <= placed[a].y;
      EXPECT_TRUE(apart) << a << " and " << b;
    }
  }
}

TEST(GrownGlyphs, WhatWasGrownIsDirtyUntilTaken) {
  const AtlasRect glyph{5, 5, 4, 6};
  const AtlasPage source = SourcePage({glyph});
  GrownGlyphs grown(0.5f, 1.5f, 1.0f, 4);
  const GrownGlyphs::Placement at = grown.Get(source, 0, glyph);
  const std::optional<AtlasRect> dirty = grown.TakeDirtyRect(static_cast<std::size_t>(at.page));
  ASSERT_TRUE(dirty.has_value());
  EXPECT_LE(dirty->x, at.x);
  EXPECT_LE(dirty->y, at.y);
  EXPECT_GE(dirty->x + dirty->w, at.x + glyph.w + 8);
  EXPECT_GE(dirty->y + dirty->h, at.y + glyph.h + 8);
  EXPECT_FALSE(grown.TakeDirtyRect(static_cast<std::size_t>(at.page)).has_value());
  // A glyph grown before adds nothing to upload.
  static_cast<void>(grown.Get(source, 0, glyph));
  EXPECT_FALSE(grown.TakeDirtyRect(static_cast<std::size_t>(at.page)).has_value());
}

}  // namespace
}  // namespace cubiklo::desktop
