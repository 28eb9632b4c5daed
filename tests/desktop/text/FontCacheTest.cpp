// Real fonts through fontconfig and SDL_ttf, as in FontAtlasTest: no display.

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "desktop/text/FontCache.h"
#include "desktop/text/FontFinder.h"
#include "desktop/text/GlyphAtlas.h"

namespace cubiklo::desktop {
namespace {

// The texels of a glyph already rasterised, row by row.
std::vector<std::uint8_t> InkOf(GlyphAtlas& atlas, char32_t ch) {
  std::vector<std::uint8_t> ink;
  const std::optional<AtlasRect> rect = atlas.PixelRect(ch);
  if (!rect) return ink;
  const AtlasPage& page = atlas.Page(static_cast<std::size_t>(atlas.Get(ch).page));
  for (int y = rect->y; y < rect->y + rect->h; ++y) {
    for (int x = rect->x; x < rect->x + rect->w; ++x) {
      ink.push_back(page.texels[static_cast<std::size_t>(y * page.size + x)]);
    }
  }
  return ink;
}

// Atlases of several sizes share one open font per face. Asked in turns, every new glyph
// finds the font at another atlas's size; switching must not change one metric or texel
// against atlases with fonts of their own.
TEST(FontCache, SharedFacesDrawExactlyAsFontsOfTheirOwn) {
  for (const Language lang : {Language::English, Language::SimplifiedChinese}) {
    const std::vector<FontFace> chain = FindFontChain(lang);
    auto shared = std::make_shared<FontCache>();
    std::vector<std::unique_ptr<GlyphAtlas>> sharing;
    std::vector<std::unique_ptr<GlyphAtlas>> alone;
    for (const int size : {18, 32, 60}) {
      sharing.push_back(std::make_unique<GlyphAtlas>(chain, size, 1024, shared));
      alone.push_back(std::make_unique<GlyphAtlas>(chain, size, 1024));
    }
    EXPECT_EQ(shared->OpenCount(), chain.size()) << "one font per face, whatever the sizes";

    for (std::size_t i = 0; i < sharing.size(); ++i) {
      const FontMetrics a = sharing[i]->Metrics();
      const FontMetrics b = alone[i]->Metrics();
      EXPECT_EQ(a.ascent, b.ascent);
      EXPECT_EQ(a.descent, b.descent);
      EXPECT_EQ(a.lineSkip, b.lineSkip);
    }
    for (const char32_t ch : std::u32string(U"Ag!开始游戏办公室 $")) {
      for (std::size_t i = 0; i < sharing.size(); ++i) {
        SCOPED_TRACE(testing::Message() << "U+" << std::hex << +ch << " at " << std::dec << sharing[i]->PixelSize());
        const Glyph& a = sharing[i]->Get(ch);
        const Glyph& b = alone[i]->Get(ch);
        EXPECT_EQ(a.missing, b.missing);
        EXPECT_EQ(a.advance, b.advance);
        EXPECT_EQ(a.bearingX, b.bearingX);
        EXPECT_EQ(a.bearingY, b.bearingY);
        EXPECT_EQ(a.width, b.width);
        EXPECT_EQ(a.height, b.height);
        EXPECT_EQ(InkOf(*sharing[i], ch), InkOf(*alone[i], ch));
      }
    }
  }
}

TEST(FontCache, AFaceThatCannotOpenIsNotKept) {
  FontCache fonts;
  EXPECT_EQ(fonts.At(FontFace{"/nonexistent/font.ttf", 0}, 20), nullptr);
  EXPECT_EQ(fonts.OpenCount(), 0u);
  const FontFace real = FindFontChain(Language::English).front();
  EXPECT_NE(fonts.At(real, 20), nullptr);
  EXPECT_EQ(fonts.At(real, 40), fonts.At(real, 20)) << "another size is the same font";
  EXPECT_EQ(fonts.OpenCount(), 1u);
}

}  // namespace
}  // namespace cubiklo::desktop
