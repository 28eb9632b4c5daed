/*
 * Turns UTF-8 text into placed glyph quads and line records. LayoutText has Prepare decode the
 * text and fetch each glyph, advance and kerning once, at the source's own pixel size;
 * LayoutAtSize then wraps, aligns and scales those units for one font size. Shrinking to fit
 * repeats only LayoutAtSize, so the glyph source is not asked for glyphs again. Byte offsets
 * travel from the decoder through the units to the lines, so each line can name its range in the
 * input.
 */
#include "desktop/text/TextLayout.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

namespace cubiklo::desktop {

namespace {

constexpr char32_t kReplacement = 0xFFFD;
constexpr float kEpsilon = 0.001f;
constexpr float kTabBlanks = 4.0f;

// One decoded character and the half-open byte range [begin, end) it came from.
struct DecodedChar {
  char32_t codepoint = 0;
  std::size_t begin = 0;
  std::size_t end = 0;
};

// Strict UTF-8 decoding that never fails: bad input becomes kReplacement and keeps its byte range,
// so the ranges cover the input without gaps. C3 A9 gives (0x03 << 6) | 0x29 = 0xE9.
std::vector<DecodedChar> DecodeWithOffsets(std::string_view text) {
  std::vector<DecodedChar> out;
  out.reserve(text.size());
  std::size_t i = 0;
  while (i < text.size()) {
    const auto lead = static_cast<unsigned char>(text[i]);
    if (lead < 0x80) {
      out.push_back({lead, i, i + 1});
      ++i;
      continue;
    }
    // Allowed range of the first continuation byte; the tight ends reject overlong
    // forms, surrogates and values past U+10FFFF.
    int continuations = 0;
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    char32_t value = 0;
    if (lead >= 0xC2 && lead <= 0xDF) {
      continuations = 1;
      value = lead & 0x1Fu;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
      continuations = 2;
      value = lead & 0x0Fu;
      low = lead == 0xE0 ? 0xA0 : 0x80;
      high = lead == 0xED ? 0x9F : 0xBF;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
      continuations = 3;
      value = lead & 0x07u;
      low = lead == 0xF0 ? 0x90 : 0x80;
      high = lead == 0xF4 ? 0x8F : 0xBF;
    } else {
      // A stray continuation byte or a lead byte that can start no valid form; only this byte is
      // consumed.
      out.push_back({kReplacement, i, i + 1});
      ++i;
      continue;
    }
    std::size_t j = i + 1;
    bool valid = true;
    for (int k = 0; k < continuations; ++k) {
      const auto byte = j < text.size() ? static_cast<unsigned char>(text[j]) : 0u;
      if (j >= text.size() || byte < low || byte > high) {
        valid = false;
        break;
      }
      value = (value << 6) | (byte & 0x3Fu);
      // The tight range holds for the first continuation byte only; later ones may take the full
      // 80 to BF.
      low = 0x80;
      high = 0xBF;
      ++j;
    }
    // A broken sequence is replaced as a whole; the byte that broke it starts afresh.
    out.push_back({valid ? value : kReplacement, i, j});
    // E2 82 followed by "A" gives one replacement over two bytes, then the "A". The lead byte is
    // consumed in any case, so the loop always advances.
    i = j;
  }
  return out;
}

// Sorted tables for binary search.
constexpr auto kNoLineStart = std::to_array<char32_t>(
    {U'!',   U'%',   U')',   U',',   U'.',   U':',   U';',   U'?',   U']',   U'}',   0x00B7, 0x2019, 0x201D, 0x2025,
     0x2026, 0x2030, 0x3001, 0x3002, 0x3005, 0x3009, 0x300B, 0x300D, 0x300F, 0x3011, 0x3015, 0x3017, 0x3019, 0x301B,
     0x301E, 0x301F, 0x3041, 0x3043, 0x3045, 0x3047, 0x3049, 0x3063, 0x3083, 0x3085, 0x3087, 0x308E, 0x3095, 0x3096,
     0x309D, 0x309E, 0x30A1, 0x30A3, 0x30A5, 0x30A7, 0x30A9, 0x30C3, 0x30E3, 0x30E5, 0x30E7, 0x30EE, 0x30F5, 0x30F6,
     0x30FB, 0x30FC, 0x30FD, 0x30FE, 0xFE50, 0xFE51, 0xFE52, 0xFE54, 0xFE55, 0xFE56, 0xFE57, 0xFF01, 0xFF05, 0xFF09,
     0xFF0C, 0xFF0E, 0xFF1A, 0xFF1B, 0xFF1F, 0xFF3D, 0xFF5D, 0xFF60, 0xFF61, 0xFF63, 0xFF64, 0xFF70});
constexpr auto kNoLineEnd = std::to_array<char32_t>(
    {U'$',   U'(',   U'[',   U'{',   0x00A3, 0x00A5, 0x00AB, 0x2018, 0x201C, 0x3008, 0x300A, 0x300C, 0x300E,
     0x3010, 0x3014, 0x3016, 0x3018, 0x301A, 0x301D, 0xFF04, 0xFF08, 0xFF3B, 0xFF5B, 0xFF5F, 0xFF62, 0xFFE5});

// Binary search on an unsorted table would miss entries silently, so a misplaced addition stops
// the build instead.
static_assert(std::is_sorted(kNoLineStart.begin(), kNoLineStart.end()));
static_assert(std::is_sorted(kNoLineEnd.begin(), kNoLineEnd.end()));

bool NoLineStart(char32_t c) {
  return std::binary_search(kNoLineStart.begin(), kNoLineStart.end(), c) ||
         (c >= 0x31F0 && c <= 0x31FF);  // small katakana extensions
}

bool NoLineEnd(char32_t c) { return std::binary_search(kNoLineEnd.begin(), kNoLineEnd.end(), c); }

// Scripts written without spaces, where a line may break between any two characters.
bool IsCjk(char32_t c) {
  return (c >= 0x1100 && c <= 0x11FF) || (c >= 0x2E80 && c <= 0x2FDF) || (c >= 0x2FF0 && c <= 0x9FFF) ||
         (c >= 0xA960 && c <= 0xA97F) || (c >= 0xAC00 && c <= 0xD7AF) || (c >= 0xF900 && c <= 0xFAFF) ||
         (c >= 0xFE30 && c <= 0xFE4F) || (c >= 0xFF00 && c <= 0xFFEF) || (c >= 0x20000 && c <= 0x3FFFF);
}

// Blanks may hang past the end of a line and open a break after them. A no-break space (U+00A0) is
// not among them, so it does neither.
bool IsBlank(char32_t c) { return c == U' ' || c == U'\t' || c == 0x3000; }

constexpr char32_t kZeroWidthSpace = 0x200B;

// Characters that take no room and draw nothing ("\r" of "\r\n", other controls, BOM).
bool IsInvisible(char32_t c) { return (c < 0x20 && c != U'\t') || c == 0x7F || c == kZeroWidthSpace || c == 0xFEFF; }

// The unit of wrapping: one character with its measures, unscaled so that any font size can reuse
// them.
struct Unit {
  char32_t codepoint = 0;
  std::size_t begin = 0;
  std::size_t end = 0;
  float advance = 0.0f;          // at the source's size
  float kernBefore = 0.0f;       // between the unit before and this one, when on one line
  // Held while further glyphs are fetched, so the source must return references that later Get
  // calls leave valid.
  const Glyph* glyph = nullptr;  // null when nothing is drawn
};

// The units between two newlines, as the half-open range [first, last); the newline itself gets no
// unit.
struct Paragraph {
  std::size_t first = 0;  // unit range
  std::size_t last = 0;
  std::size_t firstNonBlank = 0;
  std::size_t lineBreakByte = 0;  // where the "\n" (or the text) ends it
};

struct Prepared {
  std::vector<Unit> units;
  std::vector<Paragraph> paragraphs;
};

// Splits the text at newlines and measures each character. Tabs and invisible characters still get
// a unit, which keeps their bytes in the line ranges, but no glyph.
Prepared Prepare(std::string_view utf8, GlyphMetricsSource& source) {
  Prepared prepared;
  const std::vector<DecodedChar> decoded = DecodeWithOffsets(utf8);
  const float blank = source.Get(U' ').advance;
  prepared.units.reserve(decoded.size());
  Paragraph paragraph;
  bool sawNonBlank = false;
  for (const DecodedChar& d : decoded) {
    if (d.codepoint == U'\n') {
      paragraph.last = prepared.units.size();
      paragraph.lineBreakByte = d.begin;
      // In a paragraph of blanks alone firstNonBlank equals last, so CanBreakBefore finds no break
      // in it.
      if (!sawNonBlank) paragraph.firstNonBlank = paragraph.last;
      prepared.paragraphs.push_back(paragraph);
      paragraph = Paragraph{prepared.units.size(), 0, 0, 0};
      sawNonBlank = false;
      continue;
    }
    Unit unit{d.codepoint, d.begin, d.end, 0.0f, 0.0f, nullptr};
    if (d.codepoint == U'\t') {
      unit.advance = blank * kTabBlanks;
    } else if (!IsInvisible(d.codepoint)) {
      unit.glyph = &source.Get(d.codepoint);
      unit.advance = unit.glyph->advance;
      // Only a drawn neighbour in the same paragraph kerns; a tab or an invisible character in
      // between breaks the pair.
      const bool follows = prepared.units.size() > paragraph.first && prepared.units.back().glyph != nullptr;
      if (follows) unit.kernBefore = source.Kerning(prepared.units.back().codepoint, d.codepoint);
    }
    if (!sawNonBlank && !IsBlank(d.codepoint)) {
      paragraph.firstNonBlank = prepared.units.size();
      sawNonBlank = true;
    }
    prepared.units.push_back(unit);
  }
  // Closes the last paragraph, which no newline ends. "a\n" thus yields two paragraphs, the second
  // empty, while empty text yields none and so no lines.
  if (!decoded.empty()) {
    paragraph.last = prepared.units.size();
    paragraph.lineBreakByte = utf8.size();
    if (!sawNonBlank) paragraph.firstNonBlank = paragraph.last;
    prepared.paragraphs.push_back(paragraph);
  }
  return prepared;
}

// May a new line start at unit i of the paragraph?
bool CanBreakBefore(const std::vector<Unit>& units, const Paragraph& paragraph, std::size_t i) {
  // Needs i >= 1, and i inside the paragraph; BreakParagraph asks only for units after the line's
  // start.
  const char32_t before = units[i - 1].codepoint;
  const char32_t after = units[i].codepoint;
  // A run of blanks stays on the line it ends; the indentation stays with the first word.
  if (IsBlank(after) || NoLineStart(after)) return false;
  // In "  ab cd" firstNonBlank is 2, so there is no break before "a" (2 < 2 fails) but there is
  // one before "c" (2 < 5).
  if (IsBlank(before)) return paragraph.firstNonBlank < i;
  if (NoLineEnd(before)) return false;
  return before == kZeroWidthSpace || IsCjk(before) || IsCjk(after);
}

// One wrapped line as a range of units, before scaling and alignment.
struct LineSpan {
  std::size_t first = 0;
  std::size_t last = 0;    // one past the last unit the line measures (hanging blanks dropped)
  float width = 0.0f;      // at the source's size
  std::size_t byteAt = 0;  // where an empty line sits in the input
};

// The kerning in front of unit i on a line that starts at `first`.
float KernBefore(const std::vector<Unit>& units, std::size_t first, std::size_t i) {
  // The first unit of a line has its left neighbour on the line above, so its stored kerning must
  // not shift or widen the line.
  return i > first ? units[i].kernBefore : 0.0f;
}

LineSpan MakeLine(const std::vector<Unit>& units, const Paragraph& paragraph, std::size_t first, std::size_t last) {
  // An empty paragraph has no unit to take an offset from, and units[first] could lie past the
  // end, so the newline's byte is used.
  LineSpan line{first, last, 0.0f, first < paragraph.last ? units[first].begin : paragraph.lineBreakByte};
  while (line.last > line.first && IsBlank(units[line.last - 1].codepoint)) --line.last;
  // Runs after the trim, so hanging blanks affect neither the width nor the alignment.
  for (std::size_t i = line.first; i < line.last; ++i)
    line.width += units[i].advance + KernBefore(units, line.first, i);
  return line;
}

// Greedy fill: each line takes as much as fits, ending at the last break opportunity or,
// for a word longer than the line, between characters. Widths are at the source's size.
void BreakParagraph(const std::vector<Unit>& units, const Paragraph& paragraph, float maxWidth,
                    std::vector<LineSpan>& lines) {
  // The body runs at least once, so an empty paragraph still yields one empty line and blank lines
  // keep their height.
  std::size_t start = paragraph.first;
  do {
    std::size_t end = paragraph.last;
    std::size_t lastBreak = start;
    float x = 0.0f;
    for (std::size_t i = start; i < paragraph.last; ++i) {
      // Recorded before the overflow test, so the unit that overflows can itself open the next
      // line. With advances of 10 and a width of 35, "ab cde" overflows at "c", breaks there and
      // leaves "ab" with width 20.
      if (i > start && CanBreakBefore(units, paragraph, i)) lastBreak = i;
      const float advance = units[i].advance + KernBefore(units, start, i);
      const bool overflows = maxWidth > 0.0f && x + advance > maxWidth + kEpsilon;
      // The first unit is taken even when it is too wide, otherwise a narrow width would loop
      // forever. A blank never forces a break; it hangs and is trimmed.
      if (overflows && i > start && !IsBlank(units[i].codepoint)) {
        if (lastBreak > start) {
          end = lastBreak;
        } else {
          // Breaking inside a word still keeps closing punctuation off the line start.
          end = i;
          // "abcd!" with room for four backs up from "!" to "d" and splits into "abc" and "d!". It
          // stops at start + 1, so a line of nothing but such punctuation still moves forward.
          while (end > start + 1 && (NoLineStart(units[end].codepoint) || NoLineEnd(units[end - 1].codepoint))) {
            --end;
          }
        }
        break;
      }
      x += advance;
    }
    lines.push_back(MakeLine(units, paragraph, start, end));
    // Blanks at the break belong to neither line; if only blanks remain, no further line is made.
    start = end;
    while (start < paragraph.last && IsBlank(units[start].codepoint)) ++start;
  } while (start < paragraph.last);
}

// A box side of zero or less counts as unlimited.
bool Fits(const TextLayoutResult& result, const LayoutOptions& options) {
  const bool fitsHeight = options.boxHeight <= 0.0f || result.height <= options.boxHeight + kEpsilon;
  const bool fitsWidth = options.boxWidth <= 0.0f || result.width <= options.boxWidth + kEpsilon;
  return fitsHeight && fitsWidth;
}

// Whole pixels keep text sharp; the result is negative when the content is larger than the room,
// so centred text then spills over both sides.
float AlignOffset(float room, float used, float factor) { return std::round((room - used) * factor); }

float HFactor(HAlign align) {
  switch (align) {
    case HAlign::Left:
      return 0.0f;
    case HAlign::Center:
      return 0.5f;
    case HAlign::Right:
      return 1.0f;
  }
  return 0.0f;
}

float VFactor(VAlign align) {
  switch (align) {
    case VAlign::Top:
      return 0.0f;
    case VAlign::Middle:
      return 0.5f;
    case VAlign::Bottom:
      return 1.0f;
  }
  return 0.0f;
}

TextLayoutResult LayoutAtSize(const Prepared& prepared, const LayoutOptions& options, const FontMetrics& metrics,
                              float fontSize) {
  // A 16 px layout from 32 px metrics has scale 0.5, so a maxWidth of 200 wraps at 400 unscaled.
  const float scale = metrics.pixelSize > 0.0f ? fontSize / metrics.pixelSize : 1.0f;
  // Wrapping compares unscaled advances against an unscaled width.
  const float wrapWidth = options.maxWidth > 0.0f ? options.maxWidth / scale : 0.0f;

  std::vector<LineSpan> spans;
  for (const Paragraph& paragraph : prepared.paragraphs) {
    BreakParagraph(prepared.units, paragraph, wrapWidth, spans);
  }

  TextLayoutResult result;
  result.fontSize = fontSize;
  for (const LineSpan& span : spans) result.width = std::max(result.width, span.width * scale);
  const float lineAdvance = metrics.lineSkip * scale * options.lineSpacing;
  const float lineHeight = (metrics.ascent + metrics.descent) * scale;
  // The first line takes ascent plus descent and each further one a line advance: 16 for the first
  // and 18 for each of two more make 52.
  result.height = spans.empty() ? 0.0f : lineHeight + lineAdvance * static_cast<float>(spans.size() - 1);

  // Lines align within the box, else within the wrap width, else against the widest line.
  const float roomWidth = options.boxWidth > 0.0f   ? options.boxWidth
                          : options.maxWidth > 0.0f ? options.maxWidth
                                                    : result.width;
  const float top =
      options.boxHeight > 0.0f ? AlignOffset(options.boxHeight, result.height, VFactor(options.vAlign)) : 0.0f;

  result.lines.reserve(spans.size());
  for (std::size_t lineIndex = 0; lineIndex < spans.size(); ++lineIndex) {
    const LineSpan& span = spans[lineIndex];
    LayoutLine line;
    const float width = span.width * scale;
    line.width = width;
    line.x = AlignOffset(roomWidth, width, HFactor(options.hAlign));
    // Computed from the line index rather than summed line by line, so rounding errors do not
    // build up down the text.
    line.baseline = std::round(top + metrics.ascent * scale + lineAdvance * static_cast<float>(lineIndex));
    if (span.last > span.first) {
      line.begin = prepared.units[span.first].begin;
      line.end = prepared.units[span.last - 1].end;
    } else {
      line.begin = span.byteAt;
      line.end = span.byteAt;
    }

    float pen = line.x;
    for (std::size_t i = span.first; i < span.last; ++i) {
      const Unit& unit = prepared.units[i];
      const Glyph* glyph = unit.glyph;
      pen += KernBefore(prepared.units, span.first, i) * scale;
      // Blanks and empty glyphs get no quad, yet the pen still moves past them below.
      if (glyph != nullptr && glyph->width > 0.0f && glyph->height > 0.0f) {
        PlacedGlyph placed;
        placed.codepoint = unit.codepoint;
        placed.page = glyph->page;
        placed.line = static_cast<int>(lineIndex);
        // Only the drawn position is rounded; the pen keeps its fraction, so a run of glyphs does
        // not drift from its measured width.
        placed.x = std::round(pen) + glyph->bearingX * scale;
        placed.y = line.baseline - glyph->bearingY * scale;
        placed.w = glyph->width * scale;
        placed.h = glyph->height * scale;
        placed.u0 = glyph->u0;
        placed.v0 = glyph->v0;
        placed.u1 = glyph->u1;
        placed.v1 = glyph->v1;
        result.glyphs.push_back(placed);
      }
      pen += unit.advance * scale;
    }
    result.lines.push_back(line);
  }
  result.fits = Fits(result, options);
  return result;
}

}  // namespace

std::u32string DecodeUtf8(std::string_view utf8) {
  std::u32string out;
  for (const DecodedChar& d : DecodeWithOffsets(utf8)) out.push_back(d.codepoint);
  return out;
}

// Lays out at the requested size, or at the source's own size when none is given, and searches
// smaller sizes only when asked to shrink and the text does not fit.
TextLayoutResult LayoutText(std::string_view utf8, const LayoutOptions& options, GlyphMetricsSource& glyphs) {
  const Prepared prepared = Prepare(utf8, glyphs);
  const FontMetrics metrics = glyphs.Metrics();
  const float size = options.fontSize > 0.0f ? options.fontSize : metrics.pixelSize;
  TextLayoutResult result = LayoutAtSize(prepared, options, metrics, size);
  if (!options.shrinkToFit || result.fits) return result;

  // Largest whole-pixel size that fits, by bisection: a smaller font never needs more lines.
  int low = std::max(1, static_cast<int>(std::ceil(options.minFontSize)));
  // The requested size has already failed, so the search starts at the next whole size below it:
  // 18 for 18.5, 17 for 18.
  int high = static_cast<int>(std::ceil(size)) - 1;
  if (high < low) return result;
  TextLayoutResult smallest = LayoutAtSize(prepared, options, metrics, static_cast<float>(low));
  // When even the minimum is too large it is returned anyway, with fits false for the caller to
  // see.
  if (!smallest.fits) return smallest;
  TextLayoutResult best = std::move(smallest);
  // Throughout the loop `best` is the layout at `low`, which fits, and sizes above `high` are
  // ruled out.
  while (low < high) {
    // Rounded up, because with low 10 and high 11 rounding down would try 10 again and never end.
    const int mid = low + (high - low + 1) / 2;
    TextLayoutResult attempt = LayoutAtSize(prepared, options, metrics, static_cast<float>(mid));
    if (attempt.fits) {
      best = std::move(attempt);
      low = mid;
    } else {
      high = mid - 1;
    }
  }
  return best;
}

TextLayoutResult LayoutText(std::u8string_view utf8, const LayoutOptions& options, GlyphMetricsSource& glyphs) {
  // Views the same bytes without a copy, so the byte ranges in the result apply to the caller's
  // text too.
  const std::string_view bytes(reinterpret_cast<const char*>(utf8.data()), utf8.size());
  return LayoutText(bytes, options, glyphs);
}

}  // namespace cubiklo::desktop
