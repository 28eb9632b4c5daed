#pragma once
// Turns UTF-8 text into positioned glyph quads. Lines break at "\n", at blanks in Latin
// text and between any two CJK characters, except that a line never starts with closing
// punctuation (，。！？、：；」）) nor ends with opening punctuation (「（). A word wider
// than the line is broken between characters. Blanks at the start of a paragraph are
// kept (event texts are indented with four of them); blanks at a wrap hang past the line
// end and are neither measured nor carried to the next line.
//
// Advances are fractional and pairs of characters are kerned by the font, so a line is as
// wide as the font's shaping makes it; the pen is exact, but each glyph's bitmap is put at
// the whole pixel nearest to it so unscaled text stays sharp.
//
// Coordinates are pixels with x to the right and y down, origin at the top-left corner
// of the box (or of the text block when no box is given). Line origins are rounded to
// whole pixels.
//
// The layout sees glyphs only through GlyphMetricsSource, so it runs headless; the
// desktop GlyphAtlas implements it with real fonts.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace cubiklo::desktop {

// Font-wide measures, in pixels at the source's own size.
struct FontMetrics {
  float pixelSize = 0.0f;  // the em size the glyphs are made at
  float ascent = 0.0f;     // top of a line down to the baseline
  float descent = 0.0f;    // baseline down to the bottom of a line, positive
  float lineSkip = 0.0f;   // baseline to baseline
};

struct Glyph {
  char32_t codepoint = 0;
  float advance = 0.0f;   // pen move to the next glyph
  float bearingX = 0.0f;  // bitmap left edge, right of the pen
  float bearingY = 0.0f;  // bitmap top edge, above the baseline
  float width = 0.0f;     // bitmap size; zero for blanks
  float height = 0.0f;
  // Normalised texture rect on `page`; (u0, v0) is the bitmap's top-left texel.
  float u0 = 0.0f;
  float v0 = 0.0f;
  float u1 = 0.0f;
  float v1 = 0.0f;
  int page = 0;
  bool missing = false;  // no face has the character; the bitmap is the fallback box
};

class GlyphMetricsSource {
 public:
  virtual ~GlyphMetricsSource() = default;
  [[nodiscard]] virtual FontMetrics Metrics() const = 0;
  // Not const: a source may rasterise on first use. The reference stays valid as long
  // as the source lives.
  [[nodiscard]] virtual const Glyph& Get(char32_t codepoint) = 0;
  // Pixels the font adds between two characters that follow each other (negative: closer).
  [[nodiscard]] virtual float Kerning(char32_t /*left*/, char32_t /*right*/) { return 0.0f; }
};

enum class HAlign { Left, Center, Right };
enum class VAlign { Top, Middle, Bottom };

struct LayoutOptions {
  float fontSize = 0.0f;     // pixels; 0 = the glyph source's own size
  float maxWidth = 0.0f;     // wrap width; 0 = break only at "\n"
  float lineSpacing = 1.0f;  // multiple of the font's line skip
  HAlign hAlign = HAlign::Left;
  VAlign vAlign = VAlign::Top;
  float boxWidth = 0.0f;   // 0 = align within maxWidth, or within the widest line
  float boxHeight = 0.0f;  // 0 = no vertical alignment and no height to fit
  // Shrink in whole pixels until the text fits the box, but not below minFontSize:
  // English texts run longer than Chinese ones in the same boxes.
  bool shrinkToFit = false;
  float minFontSize = 8.0f;
};

struct PlacedGlyph {
  char32_t codepoint = 0;
  int page = 0;
  int line = 0;
  float x = 0.0f;  // top-left corner
  float y = 0.0f;
  float w = 0.0f;
  float h = 0.0f;
  float u0 = 0.0f;
  float v0 = 0.0f;
  float u1 = 0.0f;
  float v1 = 0.0f;
};

struct LayoutLine {
  // Byte range of the line in the input, without hanging blanks and without the "\n".
  std::size_t begin = 0;
  std::size_t end = 0;
  float x = 0.0f;  // pen start after alignment
  float baseline = 0.0f;
  float width = 0.0f;
};

struct TextLayoutResult {
  std::vector<PlacedGlyph> glyphs;  // drawable glyphs only; blanks have no quad
  std::vector<LayoutLine> lines;
  float width = 0.0f;     // widest line
  float height = 0.0f;    // top of the first line to the bottom of the last
  float fontSize = 0.0f;  // the size used, after any shrinking
  bool fits = true;       // false when the text overflows the box even at minFontSize

  [[nodiscard]] int LineCount() const { return static_cast<int>(lines.size()); }
};

// Invalid or truncated sequences, overlong forms and surrogates become U+FFFD, one per
// maximal invalid subsequence.
[[nodiscard]] std::u32string DecodeUtf8(std::string_view utf8);

[[nodiscard]] TextLayoutResult LayoutText(std::string_view utf8, const LayoutOptions& options,
                                          GlyphMetricsSource& glyphs);
[[nodiscard]] TextLayoutResult LayoutText(std::u8string_view utf8, const LayoutOptions& options,
                                          GlyphMetricsSource& glyphs);

}  // namespace cubiklo::desktop
