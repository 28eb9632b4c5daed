// Real fonts through fontconfig and SDL_ttf: needs fonts-wqy-microhei and
// fonts-dejavu-core (scripts/install-deps), no display.

#include <SDL2/SDL_ttf.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "desktop/text/FontFinder.h"
#include "desktop/text/GlyphAtlas.h"
#include "desktop/text/TextLayout.h"
#include "engine/Log.h"

namespace cubiklo::desktop {
namespace {

// Runs the font search and the glyph atlas against installed fonts. A language gives a chain of
// faces, the chain feeds a GlyphAtlas, and asking the atlas for a character puts its bitmap on a
// page; the tests then read back metrics, rects and raw texels. An independently opened SDL_ttf
// font serves as reference for the metrics, while the packing tests rely on the ink itself. Most
// state is local to a test; the exceptions are the fontconfig environment variable, set only in a
// child process, and the log sink, which is put back after use.
constexpr int kPixelSize = 32;

struct LanguageCase {
  // Also becomes the suffix of the test's name, so it must be unique within the suite and hold
  // only letters, digits and underscores.
  const char* name;
  Language lang;
  const char* texts;  // what the game shows in that language, in part
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the struct's namespace;
// without it a failure would print the parameter as raw bytes.
void PrintTo(const LanguageCase& c, std::ostream* os) { *os << c.name; }

class FontForLanguage : public testing::TestWithParam<LanguageCase> {};

TEST_P(FontForLanguage, ChainStartsWithAFaceThatDrawsTheLanguage) {
  const LanguageCase& c = GetParam();
  const std::vector<FontFace> chain = FindFontChain(c.lang);
  ASSERT_FALSE(chain.empty());
  EXPECT_EQ(FindFontFile(c.lang), chain.front().path);
  for (const FontFace& face : chain) EXPECT_TRUE(std::filesystem::is_regular_file(face.path)) << face.path;

  // Coverage is checked again through SDL_ttf, not through fontconfig's own map.
  GlyphAtlas primary({chain.front()}, kPixelSize);
  // This atlas holds only the first face, so a character that just a fallback could draw counts as
  // missing here.
  for (const char32_t ch : DecodeUtf8(FontSampleText(c.lang))) {
    // The unary plus turns the char32_t into a plain integer, which the stream prints as a hex
    // number: 开 appears as U+5f00.
    EXPECT_FALSE(primary.Get(ch).missing) << c.name << " lacks U+" << std::hex << +ch;
  }
  GlyphAtlas full(chain, kPixelSize);
  // The English text includes Chinese characters, so that case passes only if a later face of the
  // chain supplies them.
  for (const char32_t ch : DecodeUtf8(c.texts)) {
    EXPECT_FALSE(full.Get(ch).missing) << c.name << " lacks U+" << std::hex << +ch;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Languages, FontForLanguage,
    testing::Values(LanguageCase{"SimplifiedChinese", Language::SimplifiedChinese, "开始游戏扩大办公室！你是老板"},
                    LanguageCase{"English", Language::English, "PLAY AGAIN Expanding Office! 200$ 简繁开始"},
                    LanguageCase{"TraditionalChinese", Language::TraditionalChinese,
                                 "開始遊戲擴大辦公室！你是老闆，工作強度"}),
    [](const testing::TestParamInfo<LanguageCase>& info) { return std::string(info.param.name); });

TEST(FontFinder, EnglishPrefersDejaVuSansAndFallsBackToCjk) {
  const std::vector<FontFace> chain = FindFontChain(Language::English);
  ASSERT_GE(chain.size(), 2u);
  EXPECT_EQ(std::filesystem::path(chain.front().path).filename(), "DejaVuSans.ttf");
  GlyphAtlas atlas(chain, kPixelSize);
  // DejaVu Sans has no Chinese ideographs, so a glyph that is not missing proves the atlas went on
  // to a later face.
  EXPECT_FALSE(atlas.Get(U'开').missing);
}

TEST(FontFinder, LanguageTags) {
  EXPECT_EQ(FontLanguageTag(Language::SimplifiedChinese), "zh-cn");
  EXPECT_EQ(FontLanguageTag(Language::English), "en");
  EXPECT_EQ(FontLanguageTag(Language::TraditionalChinese), "zh-tw");
}

// A fontconfig that only knows DejaVu, as on a machine without a CJK font package. Each
// case runs in a fresh process, because fontconfig reads its configuration once.
struct MissingFontCase {
  const char* name;
  Language lang;
  // A regular expression searched for in the child's stderr, not a literal string, hence the
  // escaped parentheses in the cases.
  const char* error;
};

void PrintTo(const MissingFontCase& c, std::ostream* os) { *os << c.name; }

// GoogleTest runs suites whose names end in DeathTest before the others, so keep the suffix when
// renaming.
class FontFinderDeathTest : public testing::TestWithParam<MissingFontCase> {};

TEST_P(FontFinderDeathTest, RefusesLatinFontsForChinese) {
  // The threadsafe style starts the test binary anew for the child instead of only forking, so
  // fontconfig has not yet loaded a configuration there. The child runs this test body again from
  // the top until it reaches EXPECT_EXIT.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const MissingFontCase& c = GetParam();
  // A folder of this process's own: checkouts tested side by side must not share a font cache.
  const std::filesystem::path dir =
      std::filesystem::path(testing::TempDir()) / ("latin-only-fontconfig-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  const std::filesystem::path conf = dir / "fonts.conf";
  // The stream is a temporary that ends with this statement, so the file is flushed and closed
  // before fontconfig reads it.
  std::ofstream(conf) << "<?xml version=\"1.0\"?>\n<fontconfig><dir>/usr/share/fonts/truetype/dejavu</dir>"
                      << "<cachedir>" << (dir / "cache").string() << "</cachedir></fontconfig>\n";
  // Runs only in the child. Both outcomes end in an exit, with code 1 and the error text for a
  // refusal and code 0 for a chain that was found; returning normally would count as a failed
  // death test.
  const auto find = [&] {
    // Must come before the first fontconfig call of the process, since a later change would not be
    // read.
    setenv("FONTCONFIG_FILE", conf.c_str(), 1);
    try {
      const std::vector<FontFace> chain = FindFontChain(c.lang);
      std::fprintf(stderr, "found %s\n", chain.front().path.c_str());
      std::exit(0);
    } catch (const std::runtime_error& error) {
      std::fprintf(stderr, "%s\n", error.what());
      std::exit(1);
    }
  };
  // Both conditions must hold: exit code 1 and a matching message. A refusal for some other reason
  // therefore fails the test.
  EXPECT_EXIT(find(), testing::ExitedWithCode(1), c.error);
  std::error_code ignored;
  std::filesystem::remove_all(dir, ignored);
}

INSTANTIATE_TEST_SUITE_P(
    Languages, FontFinderDeathTest,
    testing::Values(MissingFontCase{"SimplifiedChinese", Language::SimplifiedChinese,
                                    "no installed font covers simplified Chinese \\(zh-cn.*fonts-wqy-microhei"},
                    MissingFontCase{"TraditionalChinese", Language::TraditionalChinese,
                                    "no installed font covers traditional Chinese \\(zh-tw.*fonts-wqy-microhei"},
                    // English text needs the CJK fallback too.
                    MissingFontCase{"English", Language::English, "no installed font covers simplified Chinese"}),
    [](const testing::TestParamInfo<MissingFontCase>& info) { return std::string(info.param.name); });

// SDL_ttf's own outline metrics, to check where the atlas puts each bitmap.
class RawFont {
 public:
  // SDL_ttf counts its initialisations, so this one pairs with the TTF_Quit in the destructor and
  // leaves the atlas's use of the library alone. If the font cannot be opened, get() returns null
  // and the caller has to check.
  RawFont(const FontFace& face, int size) {
    TTF_Init();
    font_ = TTF_OpenFontIndex(face.path.c_str(), size, face.faceIndex);
    // Hinting changes the box and advance that SDL_ttf reports, so the tolerances of the
    // comparison below depend on this setting.
    if (font_ != nullptr) TTF_SetFontHinting(font_, TTF_HINTING_LIGHT);
  }
  // The font has to be closed while the library is still initialised, so TTF_Quit comes last.
  ~RawFont() {
    if (font_ != nullptr) TTF_CloseFont(font_);
    TTF_Quit();
  }
  // A copy would hold the same pointer and close the font twice.
  RawFont(const RawFont&) = delete;
  RawFont& operator=(const RawFont&) = delete;
  [[nodiscard]] TTF_Font* get() const { return font_; }

 private:
  TTF_Font* font_ = nullptr;
};

TEST(GlyphAtlas, BitmapsSitWhereTheOutlineMetricsSay) {
  for (const Language lang : {Language::English, Language::SimplifiedChinese}) {
    const FontFace face = FindFontChain(lang).front();
    // The atlas gets just the face that RawFont opens, so no glyph can come from a fallback the
    // reference does not know.
    GlyphAtlas atlas({face}, kPixelSize);
    const RawFont raw(face, kPixelSize);
    ASSERT_NE(raw.get(), nullptr);
    for (const char32_t ch : std::u32string(U"Ajg.W开，。")) {
      int minX = 0, maxX = 0, minY = 0, maxY = 0, advance = 0;
      // The English face lacks 开, for example; the atlas would answer with its missing-character
      // box, which has no outline to compare with.
      if (TTF_GlyphIsProvided32(raw.get(), ch) == 0) continue;
      ASSERT_EQ(TTF_GlyphMetrics32(raw.get(), ch, &minX, &maxX, &minY, &maxY, &advance), 0);
      const Glyph& glyph = atlas.Get(ch);
      SCOPED_TRACE(testing::Message() << face.path << " U+" << std::hex << +ch);
      // SDL_ttf rounds the advance to a whole pixel; the atlas keeps the font's own.
      EXPECT_NEAR(glyph.advance, static_cast<float>(advance), 0.5f);
      EXPECT_NEAR(glyph.bearingX, static_cast<float>(minX), 1.0f);
      // bearingY is the height of the bitmap's top above the baseline, so it counts upwards, while
      // y on a page counts downwards.
      EXPECT_NEAR(glyph.bearingY, static_cast<float>(maxY), 1.0f);
      EXPECT_NEAR(glyph.width, static_cast<float>(maxX - minX), 1.0f);
      EXPECT_NEAR(glyph.height, static_cast<float>(maxY - minY), 1.0f);
    }
  }
}

TEST(GlyphAtlas, MetricsComeFromThePrimaryFace) {
  GlyphAtlas atlas(FindFontChain(Language::SimplifiedChinese), kPixelSize);
  const FontMetrics metrics = atlas.Metrics();
  EXPECT_EQ(metrics.pixelSize, static_cast<float>(kPixelSize));
  EXPECT_GT(metrics.ascent, 0.5f * kPixelSize);
  // Descent is a positive distance below the baseline, unlike SDL_ttf's own negative value, so the
  // line height adds it to the ascent.
  EXPECT_GT(metrics.descent, 0.0f);
  EXPECT_GE(metrics.lineSkip, metrics.ascent + metrics.descent);
}

// Rects are half-open, so touching is not overlapping: x 0 with width 4 and a neighbour at x 4
// give 4 < 4, which is false.
bool Overlap(const AtlasRect& a, const AtlasRect& b) {
  return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

// Adds the one-texel border on each side: {5, 5, 3, 3} becomes {4, 4, 5, 5}.
AtlasRect Grown(const AtlasRect& r) { return {r.x - 1, r.y - 1, r.w + 2, r.h + 2}; }

// Rows are page.size texels apart. There is no bounds check, and only page.rows rows are stored,
// so y must stay below that and not merely below page.size.
std::uint8_t Texel(const AtlasPage& page, int x, int y) {
  return page.texels[static_cast<std::size_t>(y * page.size + x)];
}

struct PackCase {
  const char* name;
  int pageSize;
  // Whether the 3000 glyphs must spill over. A side of 256 leaves 65536 / 3000, about 21 texels
  // per glyph, far too few for one page.
  bool manyPages;
};

void PrintTo(const PackCase& c, std::ostream* os) { *os << c.name; }

class Packing : public testing::TestWithParam<PackCase> {};

TEST_P(Packing, ThousandsOfGlyphsKeepApartWithInkOnEveryEdge) {
  const PackCase& c = GetParam();
  GlyphAtlas atlas(FindFontChain(Language::SimplifiedChinese), kPixelSize, c.pageSize);
  struct Placed {
    int page;
    AtlasRect rect;
  };
  // The ink is checked only after everything is placed, so that a later glyph written over an
  // earlier one is caught too.
  std::vector<Placed> placed;
  std::u32string text;
  // Starts after the space, which has no bitmap and would fail the PixelRect check. These are 94
  // characters; the next loop adds 2906 ideographs, U+4E00 to U+5959, to reach 3000.
  for (char32_t ch = U'!'; ch <= U'~'; ++ch) text.push_back(ch);
  for (char32_t ch = 0x4E00; text.size() < 3000; ++ch) text.push_back(ch);
  for (const char32_t ch : text) {
    const Glyph& glyph = atlas.Get(ch);
    ASSERT_FALSE(glyph.missing) << std::hex << +ch;
    const std::optional<AtlasRect> rect = atlas.PixelRect(ch);
    ASSERT_TRUE(rect.has_value());
    placed.push_back({glyph.page, *rect});

    const AtlasPage& page = atlas.Page(static_cast<std::size_t>(glyph.page));
    const float size = static_cast<float>(page.size);
    ASSERT_GE(rect->x, 1);
    ASSERT_GE(rect->y, 1);
    ASSERT_LE(rect->x + rect->w + 1, page.size);
    // The limit is the stored rows, border included, because the ink check below reads the row
    // under each rect.
    ASSERT_LE(rect->y + rect->h + 1, page.rows);
    ASSERT_LE(page.rows, page.size);
    EXPECT_FLOAT_EQ(glyph.u0 * size, static_cast<float>(rect->x));
    // v is a fraction of the page's full side, not of its stored rows, so it stays right when the
    // page grows.
    EXPECT_FLOAT_EQ(glyph.v1 * size, static_cast<float>(rect->y + rect->h));
    EXPECT_EQ(glyph.width, static_cast<float>(rect->w));
  }
  EXPECT_EQ(atlas.PageCount() > 1, c.manyPages);

  // Bitmaps are cropped to their ink, so each edge row and column of a rect has ink,
  // and the border around it has none: a shifted copy or an overwrite breaks one of these.
  for (const Placed& p : placed) {
    const AtlasPage& page = atlas.Page(static_cast<std::size_t>(p.page));
    const AtlasRect& r = p.rect;
    bool top = false, bottom = false, left = false, right = false;
    for (int x = r.x; x < r.x + r.w; ++x) {
      top = top || Texel(page, x, r.y) != 0;
      bottom = bottom || Texel(page, x, r.y + r.h - 1) != 0;
      ASSERT_EQ(Texel(page, x, r.y - 1), 0);
      ASSERT_EQ(Texel(page, x, r.y + r.h), 0);
    }
    for (int y = r.y; y < r.y + r.h; ++y) {
      left = left || Texel(page, r.x, y) != 0;
      right = right || Texel(page, r.x + r.w - 1, y) != 0;
      ASSERT_EQ(Texel(page, r.x - 1, y), 0);
      ASSERT_EQ(Texel(page, r.x + r.w, y), 0);
    }
    ASSERT_TRUE(top && bottom && left && right);
  }
  for (std::size_t i = 0; i < placed.size(); ++i) {
    for (std::size_t j = i + 1; j < placed.size(); ++j) {
      // Equal coordinates on different pages are no conflict.
      if (placed[i].page != placed[j].page) continue;
      // Only one rect of the pair is grown, so neighbours may share a single border texel: a rect
      // ending at x 8 allows the next at 9 but not at 8.
      ASSERT_FALSE(Overlap(Grown(placed[i].rect), placed[j].rect)) << i << " and " << j;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Sizes, Packing,
                         testing::Values(PackCase{"OnePage", GlyphAtlas::kDefaultPageSize, false},
                                         PackCase{"SmallPages", 256, true}),
                         [](const testing::TestParamInfo<PackCase>& info) { return std::string(info.param.name); });

TEST(GlyphAtlas, DirtyRectCoversNewGlyphsOnly) {
  GlyphAtlas atlas(FindFontChain(Language::English), kPixelSize);
  EXPECT_FALSE(atlas.IsDirty());
  static_cast<void>(atlas.Get(U'A'));
  ASSERT_EQ(atlas.PageCount(), 1u);
  // The first take reports the whole stored page rather than the rect of A alone.
  EXPECT_EQ(atlas.TakeDirtyRect(0), (AtlasRect{0, 0, atlas.Page(0).size, atlas.Page(0).rows}));
  EXPECT_FALSE(atlas.IsDirty());

  static_cast<void>(atlas.Get(U'A'));
  EXPECT_FALSE(atlas.IsDirty());

  static_cast<void>(atlas.Get(U'B'));
  // An exact match, which also relies on B fitting into the rows already stored; a page that grows
  // is reported whole.
  EXPECT_EQ(atlas.TakeDirtyRect(0), atlas.PixelRect(U'B'));
  static_cast<void>(atlas.Get(U'.'));
  static_cast<void>(atlas.Get(U'开'));
  // Two glyphs were added since the last take, so one rect has to span both. It may also cover
  // texels between them, hence a containment check instead of equality.
  const std::optional<AtlasRect> dirty = atlas.TakeDirtyRect(0);
  ASSERT_TRUE(dirty.has_value());
  for (const char32_t ch : {U'.', U'开'}) {
    const AtlasRect r = *atlas.PixelRect(ch);
    EXPECT_TRUE(r.x >= dirty->x && r.y >= dirty->y && r.x + r.w <= dirty->x + dirty->w &&
                r.y + r.h <= dirty->y + dirty->h);
  }
  EXPECT_EQ(atlas.TakeDirtyRect(0), std::nullopt);
}

// A page stores only the rows its shelves reach and grows in eighths of its side; what it
// held before stays where it was, so uvs handed out earlier still point at the same ink.
TEST(GlyphAtlas, PagesGrowDownwardsAndKeepWhatTheyHold) {
  for (const int pageSize : {256, 1024}) {
    SCOPED_TRACE(pageSize);
    GlyphAtlas atlas(FindFontChain(Language::SimplifiedChinese), kPixelSize, pageSize);
    const int step = pageSize / 8;
    // A copy, not a reference, so that the comparison at the end is against the uvs as first
    // handed out.
    const Glyph first = atlas.Get(U'A');
    const AtlasRect firstRect = atlas.PixelRect(U'A').value();
    ASSERT_EQ(atlas.PageCount(), 1u);
    // With a side of 256 the step is 32 rows, with 1024 it is 128.
    EXPECT_EQ(atlas.Page(0).rows, step) << "one shelf needs one step";
    std::vector<std::uint8_t> firstInk;
    for (int y = firstRect.y; y < firstRect.y + firstRect.h; ++y) {
      for (int x = firstRect.x; x < firstRect.x + firstRect.w; ++x) firstInk.push_back(Texel(atlas.Page(0), x, y));
    }
    (void)atlas.TakeDirtyRect(0);

    int grown = 0;
    for (char32_t ch = 0x4E00; atlas.PageCount() == 1; ++ch) {
      const int rowsBefore = atlas.Page(0).rows;
      const Glyph& glyph = atlas.Get(ch);
      // The glyph that opens the second page ends the loop here, before the checks below, which
      // read page 0 with this glyph's rect.
      if (glyph.page != 0) break;
      const AtlasPage& page = atlas.Page(0);
      ASSERT_EQ(page.texels.size(), static_cast<std::size_t>(page.size * page.rows));
      ASSERT_LE(atlas.PixelRect(ch)->y + atlas.PixelRect(ch)->h + 1, page.rows);
      // Taken on every round, so that the rect seen after a growth holds nothing left over from
      // earlier glyphs.
      const std::optional<AtlasRect> dirty = atlas.TakeDirtyRect(0);
      if (page.rows == rowsBefore) continue;
      ++grown;
      EXPECT_TRUE(page.rows % step == 0 || page.rows == page.size) << page.rows;
      EXPECT_EQ(dirty, (AtlasRect{0, 0, page.size, page.rows})) << "a taller page is uploaded whole";
      std::size_t i = 0;
      for (int y = firstRect.y; y < firstRect.y + firstRect.h; ++y) {
        for (int x = firstRect.x; x < firstRect.x + firstRect.w; ++x) ASSERT_EQ(Texel(page, x, y), firstInk[i++]);
      }
    }
    // A second page starts only once the first has grown to its full side.
    EXPECT_EQ(atlas.PageCount(), 2u);
    EXPECT_EQ(atlas.Page(0).rows, pageSize);
    // From one eighth to the full side is seven single steps, for 256 from 32 over 64 up to 256; a
    // growth by two steps at once would leave fewer.
    EXPECT_GE(grown, 7);
    const Glyph& again = atlas.Get(U'A');
    // Exact equality works because v is divided by the full side; divided by the stored rows, it
    // would shrink with each growth.
    EXPECT_EQ(again.v0, first.v0);
    EXPECT_EQ(again.v1, first.v1);
    EXPECT_FLOAT_EQ(again.v1 * static_cast<float>(pageSize), static_cast<float>(firstRect.y + firstRect.h));
  }
}

TEST(GlyphAtlas, SameCharacterGivesTheSameGlyph) {
  GlyphAtlas atlas(FindFontChain(Language::SimplifiedChinese), kPixelSize);
  // Keeps the address, since callers may hold the reference from Get while hundreds of further
  // glyphs are added.
  const Glyph* first = &atlas.Get(U'游');
  for (char32_t ch = 0x4E00; ch < 0x4E00 + 500; ++ch) static_cast<void>(atlas.Get(ch));
  EXPECT_EQ(&atlas.Get(U'游'), first);
  // 游 is U+6E38, outside the 500 characters from U+4E00 to U+4FF3, so it counts once on top of
  // them.
  EXPECT_EQ(atlas.GlyphCount(), 501u);
}

TEST(GlyphAtlas, BlankHasAdvanceButNoBitmap) {
  GlyphAtlas atlas(FindFontChain(Language::English), kPixelSize);
  const Glyph& blank = atlas.Get(U' ');
  EXPECT_GT(blank.advance, 0.0f);
  EXPECT_EQ(blank.width, 0.0f);
  // A space has no ink but is still covered by the font, so it must not be drawn as the
  // missing-character box.
  EXPECT_FALSE(blank.missing);
  EXPECT_EQ(atlas.PixelRect(U' '), std::nullopt);
}

class MissingCharacter : public testing::TestWithParam<char32_t> {};

TEST_P(MissingCharacter, DrawsAVisibleBox) {
  for (const Language lang : {Language::English, Language::SimplifiedChinese, Language::TraditionalChinese}) {
    GlyphAtlas atlas(FindFontChain(lang), kPixelSize);
    const Glyph& glyph = atlas.Get(GetParam());
    EXPECT_TRUE(glyph.missing);
    EXPECT_EQ(glyph.codepoint, GetParam());
    // The advance exceeds the width, so that several boxes in a row stay apart.
    EXPECT_GT(glyph.advance, glyph.width);
    // The middle needs room: with a width of 2 the texel sampled at r.x + 1 would lie on the
    // outline itself.
    ASSERT_GT(glyph.width, 2.0f);
    ASSERT_GT(glyph.height, 2.0f);
    const AtlasRect r = atlas.PixelRect(GetParam()).value();
    const AtlasPage& page = atlas.Page(static_cast<std::size_t>(glyph.page));
    // An outline: solid corner, empty middle.
    EXPECT_EQ(Texel(page, r.x, r.y), 255);
    EXPECT_EQ(Texel(page, r.x + r.w / 2, r.y + r.h / 2), 0);
  }
}

// A noncharacter, an unassigned Greek slot, a lone surrogate and values past Unicode.
INSTANTIATE_TEST_SUITE_P(Codepoints, MissingCharacter,
                         testing::Values(char32_t{0x10FFFF}, char32_t{0x10FFFE}, char32_t{0x0378}, char32_t{0xD800},
                                         char32_t{0x110000}, char32_t{0xFFFFFFFF}));

TEST(GlyphAtlas, MissingCharactersShareOneBox) {
  GlyphAtlas atlas(FindFontChain(Language::English), kPixelSize);
  static_cast<void>(atlas.Get(0x10FFFF));
  static_cast<void>(atlas.Get(0x10FFFE));
  // Needed before the comparison below, as two empty optionals would compare equal as well.
  ASSERT_TRUE(atlas.PixelRect(0x10FFFF).has_value());
  // With one page, equal rects mean the same bitmap and not the same spot on two pages.
  EXPECT_EQ(atlas.PageCount(), 1u);
  EXPECT_EQ(atlas.PixelRect(0x10FFFF), atlas.PixelRect(0x10FFFE));
}

TEST(GlyphAtlas, RejectsAnUnopenableFirstFace) {
  EXPECT_THROW(GlyphAtlas({FontFace{"/nonexistent/font.ttf", 0}}, kPixelSize), std::runtime_error);
  EXPECT_THROW(GlyphAtlas(std::vector<FontFace>{}, kPixelSize), std::runtime_error);
  // The last argument is the side of a page; 32 is refused for text of 32 pixels.
  EXPECT_THROW(GlyphAtlas(FindFontChain(Language::English), kPixelSize, 32), std::runtime_error);
}

TEST(GlyphAtlas, SkipsAnUnopenableFallbackFace) {
  std::vector<FontFace> chain = FindFontChain(Language::English);
  // Inserted second, because a first face that cannot be opened makes the constructor throw.
  chain.insert(chain.begin() + 1, FontFace{"/nonexistent/font.ttf", 0});
  std::vector<std::string> warnings;
  // The sink captures the local vector by reference, so the previous one must be restored before
  // this test ends. The message is a view and is copied into a string to outlive the call.
  const engine::LogSink previous = engine::SetLogSink([&](engine::LogLevel level, std::string_view message) {
    if (level == engine::LogLevel::Warning) warnings.emplace_back(message);
  });
  // The warning is expected during construction, so the atlas is built while the sink is in place.
  GlyphAtlas atlas(chain, kPixelSize);
  engine::SetLogSink(previous);
  EXPECT_EQ(atlas.Faces().size(), chain.size() - 1);
  // The face that draws 开 sits behind the broken one, so this shows the chain is followed past it.
  EXPECT_FALSE(atlas.Get(U'开').missing);
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_NE(warnings[0].find("/nonexistent/font.ttf"), std::string::npos) << warnings[0];
}

// The layout on real glyphs: every quad stays inside the block it reports.
TEST(GlyphAtlas, LaidOutTextStaysInsideItsBlock) {
  for (const Language lang : {Language::English, Language::SimplifiedChinese}) {
    GlyphAtlas atlas(FindFontChain(lang), kPixelSize);
    LayoutOptions options;
    // 256 pixels, narrow enough to make both texts wrap, which the line count below confirms.
    options.maxWidth = 8.0f * kPixelSize;
    const std::string_view text = lang == Language::English
                                      ? "    The company made profits, the mood of employees increased"
                                      : "    本月公司盈利，员工心情上升，员工请假频率降低";
    const TextLayoutResult result = LayoutText(text, options, atlas);
    ASSERT_GT(result.LineCount(), 1);
    for (const PlacedGlyph& g : result.glyphs) {
      // The slack allows for ink that reaches slightly left of the pen position, as a negative
      // bearing does.
      EXPECT_GE(g.x, -2.0f);
      EXPECT_LE(g.x + g.w, result.width + 2.0f);
      EXPECT_GE(g.y, 0.0f);
      EXPECT_LE(g.y + g.h, result.height + 1.0f);
      // The strict comparisons reject an empty quad, so a blank must not turn up among the placed
      // glyphs with no area.
      EXPECT_TRUE(g.u0 < g.u1 && g.v0 < g.v1 && g.u1 <= 1.0f && g.v1 <= 1.0f);
    }
  }
}

}  // namespace
}  // namespace cubiklo::desktop
