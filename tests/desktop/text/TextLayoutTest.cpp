/*
 * Checks the text layout and UTF-8 decoding against hand-computed numbers, with a fake glyph
 * source in place of real fonts. Each layout test builds its own FakeGlyphs, fills a
 * LayoutOptions, calls LayoutText and compares the lines, quads and totals that come back; the
 * decoding cases call DecodeUtf8 directly. Wrapping, alignment, shrinking and decoding are tables
 * of named cases run through one test body each, while single behaviours have plain tests. Since
 * the expected values follow from the fake metrics, changing one of those means recomputing the
 * tables.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "desktop/text/TextLayout.h"

namespace cubiklo::desktop {
namespace {

// Round numbers at 10 px: Latin 10 wide, blanks 5, CJK 20; ascent 8, descent 2, skip 12.
// Every bitmap is inset by one pixel so placement mistakes show up in x and y.
class FakeGlyphs final : public GlyphMetricsSource {
 public:
  [[nodiscard]] FontMetrics Metrics() const override { return {10.0f, 8.0f, 2.0f, 12.0f}; }

  // Builds a glyph on its first request and hands back the stored one afterwards. References stay
  // valid while more glyphs are added, because std::map never moves its nodes.
  [[nodiscard]] const Glyph& Get(char32_t c) override {
    auto [it, inserted] = glyphs_.try_emplace(c);
    if (!inserted) return it->second;
    Glyph& glyph = it->second;
    glyph.codepoint = c;
    const bool blank = c == U' ' || c == 0x3000;
    // U+FFFD lies above 0x2E80 but is kept at the Latin 10, so the tests for invalid bytes can
    // count it like a letter. The ideographic blank U+3000 is 20 wide although it has no bitmap.
    glyph.advance = c == U' ' ? 5.0f : c >= 0x2E80 && c != 0xFFFD ? 20.0f : 10.0f;
    if (!blank) {
      glyph.bearingX = 1.0f;
      glyph.bearingY = 7.0f;
      // One pixel is left free on either side: 8 for a Latin letter, 18 for a CJK one.
      glyph.width = glyph.advance - 2.0f;
      glyph.height = 7.0f;
      // The four texture coordinates differ from one another and the page is not zero, so a
      // swapped or dropped field shows up in the placed quad.
      glyph.u0 = 0.25f;
      glyph.v0 = 0.5f;
      glyph.u1 = 0.375f;
      glyph.v1 = 0.625f;
      glyph.page = 3;
    }
    return glyph;
  }

  // The cache doubles as a record of requests; count, unlike operator[], does not add the
  // character it looks for.
  [[nodiscard]] bool WasAskedFor(char32_t c) const { return glyphs_.count(c) != 0; }

 private:
  std::map<char32_t, Glyph> glyphs_;
};

// Cuts each line out of the source by its byte range, with end exclusive. The text must be the
// very one that was laid out, or the offsets point at the wrong bytes.
std::vector<std::string> LineTexts(std::string_view text, const TextLayoutResult& result) {
  std::vector<std::string> lines;
  for (const LayoutLine& line : result.lines) {
    lines.emplace_back(text.substr(line.begin, line.end - line.begin));
  }
  return lines;
}

// One wrapping example. The name becomes part of the test's name, so it must be unique in its
// table and made of letters and digits; a maxWidth of 0 turns wrapping off, and explicit newlines
// still break.
struct BreakCase {
  const char* name;
  const char* text;
  float maxWidth;
  std::vector<std::string> lines;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the same namespace as
// the struct.
void PrintTo(const BreakCase& c, std::ostream* os) { *os << c.name; }

class LineBreaking : public testing::TestWithParam<BreakCase> {};

TEST_P(LineBreaking, SplitsTextIntoExpectedLines) {
  const BreakCase& c = GetParam();
  FakeGlyphs glyphs;
  LayoutOptions options;
  options.maxWidth = c.maxWidth;
  const TextLayoutResult result = LayoutText(std::string_view(c.text), options, glyphs);
  EXPECT_EQ(LineTexts(c.text, result), c.lines);
  EXPECT_EQ(result.LineCount(), static_cast<int>(c.lines.size()));
  // Only a line of one character may be wider than the wrap width.
  for (std::size_t i = 0; i < result.lines.size() && c.maxWidth > 0.0f; ++i) {
    // Characters are counted by decoding, not by bytes: "开" is three bytes but one character, and
    // at a width of 5 it stands alone although it is 20 wide.
    EXPECT_TRUE(result.lines[i].width <= c.maxWidth || DecodeUtf8(c.lines[i]).size() == 1) << c.lines[i];
  }
}

// "You are the" is nine letters and two blanks, 90 + 10 = 100, so an exact fit stays on the line.
// In the comma case six characters fill the 120 exactly, but the comma would then open the next
// line, so "利" moves down with it. "ab    cd" loses its blanks at the wrap, while blanks at the
// start of a text are kept and counted. A trailing newline yields a last empty line, yet an empty
// text yields no line at all.
INSTANTIATE_TEST_SUITE_P(
    Cases, LineBreaking,
    testing::Values(
        BreakCase{"EnglishAtBlanks", "You are the boss!", 100.0f, {"You are the", "boss!"}},
        BreakCase{"EnglishExactFit", "ab cd", 45.0f, {"ab cd"}},
        BreakCase{"NoWrapWithoutWidth", "Approve all holiday applications", 0.0f, {"Approve all holiday applications"}},
        BreakCase{"BlanksHangAtWrap", "ab    cd", 30.0f, {"ab", "cd"}},
        BreakCase{"ChineseWithoutSpaces", "开始游戏扩大办公室", 80.0f, {"开始游戏", "扩大办公", "室"}},
        BreakCase{"CommaNeverStartsLine", "本月公司盈利，员工", 120.0f, {"本月公司盈", "利，员工"}},
        BreakCase{"FullStopNeverStartsLine", "他们的要求。", 100.0f, {"他们的要", "求。"}},
        BreakCase{"OpeningQuoteNeverEndsLine", "我说「你好」", 60.0f, {"我说", "「你", "好」"}},
        BreakCase{"LatinInsideChinese", "IT行业稳步上升", 60.0f, {"IT行业", "稳步上", "升"}},
        BreakCase{"ExplicitNewline", "Work\nintensity", 0.0f, {"Work", "intensity"}},
        BreakCase{"EmptyLineBetween", "a\n\nb", 0.0f, {"a", "", "b"}},
        BreakCase{"TrailingNewline", "ok\n", 0.0f, {"ok", ""}},
        BreakCase{"NewlineAndWrap", "滑动滑块\n然后可以自动批准", 80.0f, {"滑动滑块", "然后可以", "自动批准"}},
        BreakCase{"LeadingBlanksKept", "    The company", 0.0f, {"    The company"}},
        BreakCase{"LeadingBlanksStayWithFirstWord", "    The company", 80.0f, {"    The", "company"}},
        BreakCase{"LeadingBlanksBeforeChinese", "    本月公司盈利", 100.0f, {"    本月公司", "盈利"}},
        BreakCase{"IndentationNeverStandsAlone", "    Expanding", 100.0f, {"    Expandin", "g"}},
        BreakCase{"OverlongWordByCharacter", "Slide", 25.0f, {"Sl", "id", "e"}},
        BreakCase{"OverlongWordKeepsCommaOffLineStart", "abc,", 30.0f, {"ab", "c,"}},
        BreakCase{"WidthBelowOneCharacter", "开始", 5.0f, {"开", "始"}},
        BreakCase{"CarriageReturnIgnored", "a\r\nb", 0.0f, {"a\r", "b"}}, BreakCase{"EmptyText", "", 50.0f, {}}),
    [](const testing::TestParamInfo<BreakCase>& info) { return std::string(info.param.name); });

TEST(TextLayout, PlacesGlyphsOnBaselineAndSkipsBlanks) {
  FakeGlyphs glyphs;
  const TextLayoutResult result = LayoutText(std::string_view("a b\nc"), LayoutOptions{}, glyphs);
  // The blank and the newline produce no quad. This must be an ASSERT because the lines below
  // index into the vector.
  ASSERT_EQ(result.glyphs.size(), 3u);
  const PlacedGlyph& b = result.glyphs[1];
  EXPECT_EQ(b.codepoint, U'b');
  EXPECT_FLOAT_EQ(b.x, 10.0f + 5.0f + 1.0f);  // after "a" and the blank, plus the bearing
  EXPECT_FLOAT_EQ(b.y, 8.0f - 7.0f);          // baseline minus the bearing
  EXPECT_FLOAT_EQ(b.w, 8.0f);
  EXPECT_FLOAT_EQ(b.h, 7.0f);
  EXPECT_EQ(b.page, 3);
  EXPECT_FLOAT_EQ(b.u0, 0.25f);
  EXPECT_FLOAT_EQ(b.v1, 0.625f);
  const PlacedGlyph& c = result.glyphs[2];
  EXPECT_EQ(c.line, 1);
  EXPECT_FLOAT_EQ(c.x, 1.0f);
  EXPECT_FLOAT_EQ(c.y, 8.0f + 12.0f - 7.0f);
  // The total width is that of the widest line, "a b": 10 + 5 + 10.
  EXPECT_FLOAT_EQ(result.width, 25.0f);
  // Only the step between two baselines uses the line skip; the outer edges are the first ascent
  // and the last descent, 8 + 12 + 2 = 22.
  EXPECT_FLOAT_EQ(result.height, 10.0f + 12.0f);
}

// Leading blanks move the pen and count towards the line's width: 4 * 5 + 2 * 10 = 40.
TEST(TextLayout, LeadingBlanksIndentTheFirstGlyph) {
  FakeGlyphs glyphs;
  const TextLayoutResult result = LayoutText(std::string_view("    IT"), LayoutOptions{}, glyphs);
  ASSERT_EQ(result.glyphs.size(), 2u);
  EXPECT_FLOAT_EQ(result.glyphs[0].x, 4 * 5.0f + 1.0f);
  EXPECT_FLOAT_EQ(result.lines[0].width, 40.0f);
}

TEST(TextLayout, LineSpacingScalesTheGapBetweenBaselines) {
  FakeGlyphs glyphs;
  LayoutOptions options;
  options.lineSpacing = 1.5f;
  const TextLayoutResult result = LayoutText(std::string_view("a\nb"), options, glyphs);
  ASSERT_EQ(result.LineCount(), 2);
  EXPECT_FLOAT_EQ(result.lines[1].baseline - result.lines[0].baseline, 18.0f);
  // The spacing stretches only the skip, 12 * 1.5 = 18; the 10 of ascent and descent stays as it
  // is.
  EXPECT_FLOAT_EQ(result.height, 10.0f + 18.0f);
}

// One placement example. lineX holds the expected start of each line and firstBaseline the y of
// the first one. Lines are aligned within boxWidth, or within maxWidth when that is 0, or within
// the widest line when both are 0.
struct AlignCase {
  const char* name;
  HAlign h;
  VAlign v;
  float boxWidth;
  float boxHeight;
  float maxWidth;
  std::vector<float> lineX;
  float firstBaseline;
};

void PrintTo(const AlignCase& c, std::ostream* os) { *os << c.name; }

class Alignment : public testing::TestWithParam<AlignCase> {};

// "abcd" is 40 wide, "ab" 20; a line is 10 tall, two lines 22.
TEST_P(Alignment, PlacesLinesInTheBox) {
  const AlignCase& c = GetParam();
  FakeGlyphs glyphs;
  LayoutOptions options;
  options.hAlign = c.h;
  options.vAlign = c.v;
  options.boxWidth = c.boxWidth;
  options.boxHeight = c.boxHeight;
  // The only wrap width in the table, 60, is wider than both lines, so it serves as the room to
  // align in and adds no breaks.
  options.maxWidth = c.maxWidth;
  const TextLayoutResult result = LayoutText(std::string_view("abcd\nab"), options, glyphs);
  ASSERT_EQ(result.lines.size(), c.lineX.size());
  for (std::size_t i = 0; i < c.lineX.size(); ++i) EXPECT_FLOAT_EQ(result.lines[i].x, c.lineX[i]) << i;
  EXPECT_FLOAT_EQ(result.lines[0].baseline, c.firstBaseline);
}

// For MiddleCenter the block is 22 tall, so it starts at (50 - 22) / 2 = 14 and its baseline is 8
// lower; the lines start at (100 - 40) / 2 = 30 and (100 - 20) / 2 = 40. In the odd box the halves
// round up: 0.5 becomes 1, 10.5 becomes 11, and the top at 0.5 becomes 1, giving the baseline 9.
INSTANTIATE_TEST_SUITE_P(
    Cases, Alignment,
    testing::Values(
        AlignCase{"TopLeft", HAlign::Left, VAlign::Top, 100.0f, 50.0f, 0.0f, {0.0f, 0.0f}, 8.0f},
        AlignCase{"MiddleCenter", HAlign::Center, VAlign::Middle, 100.0f, 50.0f, 0.0f, {30.0f, 40.0f}, 14.0f + 8.0f},
        AlignCase{"BottomRight", HAlign::Right, VAlign::Bottom, 100.0f, 50.0f, 0.0f, {60.0f, 80.0f}, 28.0f + 8.0f},
        AlignCase{"CenterWithinWrapWidth", HAlign::Center, VAlign::Top, 0.0f, 0.0f, 60.0f, {10.0f, 20.0f}, 8.0f},
        AlignCase{"CenterWithinWidestLine", HAlign::Center, VAlign::Top, 0.0f, 0.0f, 0.0f, {0.0f, 10.0f}, 8.0f},
        AlignCase{
            "OddRoomRoundsToWholePixels", HAlign::Center, VAlign::Middle, 41.0f, 23.0f, 0.0f, {1.0f, 11.0f}, 9.0f}),
    [](const testing::TestParamInfo<AlignCase>& info) { return std::string(info.param.name); });

// One shrinking example. The two flags are independent: a text can shrink to the minimum size and
// still not fit. A boxHeight of 0 leaves the height unlimited.
struct FitCase {
  const char* name;
  const char* text;
  float maxWidth;
  float boxWidth;
  float boxHeight;
  float fontSize;
  float minFontSize;
  bool shrinks;
  bool fits;
};

void PrintTo(const FitCase& c, std::ostream* os) { *os << c.name; }

class ShrinkToFit : public testing::TestWithParam<FitCase> {};

TEST_P(ShrinkToFit, PicksTheLargestWholeSizeThatFits) {
  const FitCase& c = GetParam();
  FakeGlyphs glyphs;
  LayoutOptions options;
  options.fontSize = c.fontSize;
  options.maxWidth = c.maxWidth;
  options.boxWidth = c.boxWidth;
  options.boxHeight = c.boxHeight;
  options.shrinkToFit = true;
  options.minFontSize = c.minFontSize;
  const TextLayoutResult result = LayoutText(std::string_view(c.text), options, glyphs);
  EXPECT_EQ(result.fits, c.fits);
  EXPECT_EQ(result.fontSize < c.fontSize, c.shrinks);
  // The minimum stops the shrinking but never enlarges: with a size of 10 and a minimum of 12 the
  // text stays at 10.
  EXPECT_GE(result.fontSize, std::min(c.minFontSize, c.fontSize));
  if (c.fits) {
    EXPECT_TRUE(c.boxHeight == 0.0f || result.height <= c.boxHeight);
    EXPECT_LE(result.width, c.boxWidth);
  }
  if (c.fits && c.shrinks) {
    EXPECT_EQ(result.fontSize, static_cast<float>(static_cast<int>(result.fontSize)));
    // Proves that the size found is the largest: one pixel more, with shrinking off so the size is
    // taken as given, must no longer fit.
    LayoutOptions larger = options;
    larger.shrinkToFit = false;
    larger.fontSize = result.fontSize + 1.0f;
    EXPECT_FALSE(LayoutText(std::string_view(c.text), larger, glyphs).fits) << "a larger size fits too";
  }
  // Quads follow the size: a Latin bitmap is 8/10 of the size wide.
  ASSERT_FALSE(result.glyphs.empty());
  // Holds because each text in the table begins with a Latin letter; a CJK one would give 1.8
  // times the size.
  EXPECT_FLOAT_EQ(result.glyphs[0].w, 0.8f * result.fontSize);
}

// The English text settles at 8 in its 160 by 30 box: "Approve all holiday" is 144 wide there and
// two lines are 17.6 tall. At 9 it would be 162 wide, and the third line makes 30.6. "Auto hire"
// is 85 wide at 10, so it is 34 at size 4 but 42.5 at size 5, over the 40 allowed.
INSTANTIATE_TEST_SUITE_P(Cases, ShrinkToFit,
                         testing::Values(FitCase{"AlreadyFits", "OK", 100.0f, 100.0f, 30.0f, 20.0f, 8.0f, false, true},
                                         FitCase{"EnglishShrinksIntoChineseBox", "Approve all holiday applications",
                                                 160.0f, 160.0f, 30.0f, 20.0f, 6.0f, true, true},
                                         FitCase{"UnwrappedLineShrinksToWidth", "Auto hire", 0.0f, 40.0f, 0.0f, 20.0f,
                                                 2.0f, true, true},
                                         FitCase{"StopsAtMinimum", "Approve all holiday applications", 40.0f, 40.0f,
                                                 10.0f, 20.0f, 12.0f, true, false},
                                         FitCase{"NeverGrowsToMinimum", "Approve all holiday applications", 40.0f,
                                                 40.0f, 10.0f, 10.0f, 12.0f, false, false}),
                         [](const testing::TestParamInfo<FitCase>& info) { return std::string(info.param.name); });

TEST(TextLayout, FontSizeScalesAdvancesAndLines) {
  FakeGlyphs glyphs;
  LayoutOptions options;
  options.fontSize = 20.0f;
  options.maxWidth = 100.0f;
  const TextLayoutResult result = LayoutText(std::string_view("ab cd ef"), options, glyphs);
  // At size 20 everything doubles: "ab cd" is 4 * 20 + 10 = 90, and another blank and word would
  // make 140, over the 100 allowed.
  EXPECT_EQ(LineTexts("ab cd ef", result), (std::vector<std::string>{"ab cd", "ef"}));
  EXPECT_FLOAT_EQ(result.lines[0].width, 90.0f);
  EXPECT_FLOAT_EQ(result.lines[1].baseline, 16.0f + 24.0f);
}

TEST(TextLayout, InvalidBytesDrawAsReplacementCharacter) {
  FakeGlyphs glyphs;
  // The literal is split because a hex escape takes every hex digit that follows, and "b" is one.
  const std::string text =
      "a\xFF"
      "b";
  const TextLayoutResult result = LayoutText(std::string_view(text), LayoutOptions{}, glyphs);
  ASSERT_EQ(result.glyphs.size(), 3u);
  EXPECT_EQ(result.glyphs[1].codepoint, char32_t{0xFFFD});
  EXPECT_TRUE(glyphs.WasAskedFor(0xFFFD));
  // The line still covers the original bytes; only the drawn glyph is replaced.
  EXPECT_EQ(LineTexts(text, result), (std::vector<std::string>{text}));
}

// Twelve bytes become four glyphs of 20 each, through the char8_t overload.
TEST(TextLayout, AcceptsUtf8StringViews) {
  FakeGlyphs glyphs;
  const TextLayoutResult result = LayoutText(std::u8string_view(u8"开始游戏"), LayoutOptions{}, glyphs);
  ASSERT_EQ(result.glyphs.size(), 4u);
  EXPECT_EQ(result.glyphs[3].codepoint, U'戏');
  EXPECT_FLOAT_EQ(result.width, 80.0f);
}

// The bytes are built from a C string literal, so a case with a zero byte inside would be cut off
// there.
struct DecodeCase {
  const char* name;
  std::string bytes;
  std::u32string codepoints;
};

void PrintTo(const DecodeCase& c, std::ostream* os) { *os << c.name; }

class Utf8Decoding : public testing::TestWithParam<DecodeCase> {};

TEST_P(Utf8Decoding, ReplacesEachMaximalInvalidSubsequence) {
  EXPECT_EQ(DecodeUtf8(GetParam().bytes), GetParam().codepoints);
}

// A cut-off but so far valid prefix, such as E5 BC before "X", gives one U+FFFD for both bytes.
// Where the second byte is already impossible after the lead, as in E0 80 AF, ED A0 80 or F4 90 80
// 80, no prefix longer than one byte is valid, so each byte gives its own. The byte that breaks a
// sequence is read afresh, which is why "X" and the complete "开" survive.
INSTANTIATE_TEST_SUITE_P(Cases, Utf8Decoding,
                         testing::Values(DecodeCase{"Ascii", "PLAY", U"PLAY"}, DecodeCase{"Chinese", "开始", U"开始"},
                                         DecodeCase{"FourBytes", "\xF0\x9F\x98\x80", U"\U0001F600"},
                                         DecodeCase{"StrayContinuation",
                                                    "\x80"
                                                    "a",
                                                    U"\uFFFDa"},
                                         DecodeCase{"InvalidLead", "\xFF", U"\uFFFD"},
                                         DecodeCase{"TruncatedAtEnd", "a\xC3", U"a\uFFFD"},
                                         DecodeCase{"TruncatedBeforeAscii",
                                                    "\xE5\xBC"
                                                    "X",
                                                    U"\uFFFDX"},
                                         DecodeCase{"TruncatedBeforeValid", "\xE5\xBC\xE5\xBC\x80", U"\uFFFD开"},
                                         DecodeCase{"Overlong", "\xC0\xAF", U"\uFFFD\uFFFD"},
                                         DecodeCase{"OverlongThreeBytes", "\xE0\x80\xAF", U"\uFFFD\uFFFD\uFFFD"},
                                         DecodeCase{"Surrogate", "\xED\xA0\x80", U"\uFFFD\uFFFD\uFFFD"},
                                         DecodeCase{"BeyondUnicode", "\xF4\x90\x80\x80", U"\uFFFD\uFFFD\uFFFD\uFFFD"},
                                         DecodeCase{"LastScalar", "\xF4\x8F\xBF\xBF", U"\U0010FFFF"}),
                         [](const testing::TestParamInfo<DecodeCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace cubiklo::desktop
