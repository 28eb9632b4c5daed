// The layout's line widths against HarfBuzz shaping the same line as a whole, for every
// English text of the game: whole-pixel advances and missing kerning made words like
// "PLAY AGAIN" several pixels too wide. Real fonts (fonts-dejavu-core), no display.

#include <gtest/gtest.h>
#include <hb.h>

#include <cmath>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "desktop/text/FontFinder.h"
#include "desktop/text/GlyphAtlas.h"
#include "desktop/text/TextLayout.h"
#include "game/localization/LanguageTables.h"

namespace cubiklo::desktop {
namespace {

struct HbDeleter {
  void operator()(hb_font_t* f) const { hb_font_destroy(f); }
  void operator()(hb_buffer_t* b) const { hb_buffer_destroy(b); }
};

// The face as a shaping engine sees it, independent of the game's own text code.
std::unique_ptr<hb_font_t, HbDeleter> ReferenceFont(const FontFace& face, int pixelSize) {
  hb_blob_t* blob = hb_blob_create_from_file(face.path.c_str());
  hb_face_t* hbFace = hb_face_create(blob, static_cast<unsigned>(face.faceIndex));
  std::unique_ptr<hb_font_t, HbDeleter> font(hb_font_create(hbFace));
  hb_face_destroy(hbFace);
  hb_blob_destroy(blob);
  hb_font_set_scale(font.get(), pixelSize * 64, pixelSize * 64);
  return font;
}

struct Shaped {
  double width = 0.0;
  bool complete = true;  // every character has a glyph in the face
};

Shaped ShapeLine(hb_font_t* font, std::string_view line) {
  std::unique_ptr<hb_buffer_t, HbDeleter> buffer(hb_buffer_create());
  hb_buffer_add_utf8(buffer.get(), line.data(), static_cast<int>(line.size()), 0, static_cast<int>(line.size()));
  hb_buffer_guess_segment_properties(buffer.get());
  hb_shape(font, buffer.get(), nullptr, 0);
  unsigned count = 0;
  const hb_glyph_info_t* infos = hb_buffer_get_glyph_infos(buffer.get(), &count);
  const hb_glyph_position_t* positions = hb_buffer_get_glyph_positions(buffer.get(), &count);
  Shaped shaped;
  for (unsigned i = 0; i < count; ++i) {
    shaped.width += positions[i].x_advance / 64.0;
    if (infos[i].codepoint == 0) shaped.complete = false;
  }
  return shaped;
}

// Paragraphs of a text without their hanging blanks, as the layout measures them.
std::vector<std::string_view> Paragraphs(std::string_view text) {
  std::vector<std::string_view> out;
  std::size_t start = 0;
  while (start <= text.size()) {
    const std::size_t end = std::min(text.find('\n', start), text.size());
    std::string_view line = text.substr(start, end - start);
    while (!line.empty() && (line.back() == ' ' || line.back() == '\r')) line.remove_suffix(1);
    if (!line.empty()) out.push_back(line);
    start = end + 1;
  }
  return out;
}

class ShapedWidth : public testing::TestWithParam<int> {};

TEST_P(ShapedWidth, EveryEnglishLineIsAsWideAsHarfBuzzShapesIt) {
  const int pixelSize = GetParam();
  const std::vector<FontFace> chain = FindFontChain(Language::English);
  ASSERT_FALSE(chain.empty());
  GlyphAtlas atlas(chain, pixelSize);
  const auto reference = ReferenceFont(chain.front(), pixelSize);
  int compared = 0;
  for (const LanguageRow& row : LanguageRows()) {
    for (const std::string_view line : Paragraphs(row.en)) {
      const Shaped shaped = ShapeLine(reference.get(), line);
      if (!shaped.complete) continue;  // drawn partly from a fallback face
      const TextLayoutResult laid = LayoutText(line, LayoutOptions{}, atlas);
      ASSERT_EQ(laid.LineCount(), 1) << line;
      EXPECT_NEAR(laid.lines[0].width, shaped.width, 1.0)
          << row.key << ": \"" << line << "\" at " << pixelSize << " px";
      ++compared;
    }
  }
  // The texts must really have been measured, not skipped as uncovered.
  EXPECT_GT(compared, static_cast<int>(LanguageRows().size()) / 2);
}

// The game's text sizes run from small labels to the title.
INSTANTIATE_TEST_SUITE_P(Sizes, ShapedWidth, testing::Values(14, 20, 28, 48),
                         [](const testing::TestParamInfo<int>& info) { return std::to_string(info.param) + "px"; });

TEST(ShapedWidth, KerningStopsAtALineBreak) {
  // "AV" kerns in DejaVu Sans; split over two lines, neither line may carry the pair's kerning.
  GlyphAtlas atlas(FindFontChain(Language::English), 32);
  ASSERT_LT(atlas.Kerning(U'A', U'V'), 0.0f) << "the font no longer kerns AV; pick another pair";
  const TextLayoutResult together = LayoutText("AV", LayoutOptions{}, atlas);
  const TextLayoutResult apart = LayoutText("A\nV", LayoutOptions{}, atlas);
  ASSERT_EQ(apart.LineCount(), 2);
  EXPECT_NEAR(apart.lines[0].width + apart.lines[1].width, together.width - atlas.Kerning(U'A', U'V'), 1e-4);
}

}  // namespace
}  // namespace cubiklo::desktop
