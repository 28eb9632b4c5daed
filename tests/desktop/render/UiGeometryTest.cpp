// UI trees into triangles: drawing order, frame and icon placement, button looks, fills,
// text placement in the current language. Real fonts, no GL.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "desktop/render/FontBank.h"
#include "desktop/render/SpritePainter.h"
#include "desktop/render/UiGeometry.h"
#include "engine/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/localization/languages.h"

namespace cubiklo::desktop {
namespace {

using engine::Color;
using engine::Rect;
using engine::SceneObject;
using engine::Vec2;

// Builds small trees of rects, pictures, labels and buttons, hands them to UiGeometry and reads
// the answer from its vertices and draws. SetUp loads the fonts, makes the canvas root and sets
// the scale before a test body runs. AddTree adds to what is already there, so a test that
// measures several trees calls Clear between them. Bounds gathers the corners of one kind of quad
// in a Box, which starts inside out so that the first corner sets all four sides. The language is
// global and steers the choice of font, so it is set for each test and put back after it.
struct Box {
  float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
};

class UiGeometryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    ASSERT_TRUE(fonts.Init(error)) << error;
    languages::currentLanguage = languages::EN;
    world.RegisterScene(0, "Ui", [this](engine::Scene& s) {
      // Runs during LoadSceneNow below; until then root is null.
      root = &s.CreateObject("Canvas");
      root->AddComponent<engine::Canvas>();
      root->AddComponent<engine::RectTransform>().Stretch();
    });
    world.LoadSceneNow(0);
    // At scale 1 vertex positions are in the same units as the rects, which is why the tests can
    // compare the two directly.
    geometry.SetScale(1.0f, true);
  }
  void TearDown() override { languages::currentLanguage = languages::CN; }

  SceneObject& Element(SceneObject& parent, const char* name, Vec2 position, Vec2 size) {
    SceneObject& o = parent.CreateChild(name);
    // Anchors and pivot are all at the lower left, so the position is the rect's lower left
    // corner, counted from its parent's. A rect at (100, 100) of size 300 by 200 covers 100 to 400
    // across and 100 to 300 up.
    o.AddComponent<engine::RectTransform>().Anchor({0, 0}, {0, 0}).At(position, size);
    o.GetComponent<engine::RectTransform>()->pivot = {0, 0};
    return o;
  }
  engine::Image& Picture(SceneObject& o, Color color, const char* sprite = "") {
    auto& image = o.AddComponent<engine::Image>();
    image.color = color;
    image.sprite = sprite;
    return image;
  }
  engine::Text& Label(SceneObject& o, const char* text, float size, engine::TextAnchor anchor) {
    auto& t = o.AddComponent<engine::Text>();
    t.text = text;
    t.fontSize = size;
    t.alignment = anchor;
    return t;
  }
  // Bounds of the quads of one mode.
  Box Bounds(UiMode mode) const {
    Box b;
    for (const UiVertex& v : geometry.vertices()) {
      // The first number of p0 holds the quad's mode. If no vertex matches, the box stays inside
      // out with x0 greater than x1, which callers can test for.
      if (static_cast<int>(v.p0[0]) != static_cast<int>(mode)) continue;
      b = {std::min(b.x0, v.x), std::min(b.y0, v.y), std::max(b.x1, v.x), std::max(b.y1, v.y)};
    }
    return b;
  }

  engine::World world;
  SceneObject* root = nullptr;
  SpritePainter sprites;
  FontBank fonts;
  // Constructed from the painter and the font bank, so it must be declared after both.
  UiGeometry geometry{sprites, fonts};
};

TEST_F(UiGeometryTest, ParentsUnderChildrenEarlierSiblingsUnderLater) {
  // The red values serve as labels: each picture is known by its own red in the vertex list, so
  // the list of reds gives the drawing order.
  const Color parent{0.1f, 0, 0, 1}, first{0.2f, 0, 0, 1}, grandchild{0.3f, 0, 0, 1}, second{0.4f, 0, 0, 1};
  SceneObject& p = Element(*root, "p", {0, 0}, {400, 400});
  Picture(p, parent);
  SceneObject& a = Element(p, "a", {10, 10}, {100, 100});
  Picture(a, first);
  Picture(Element(a, "a1", {5, 5}, {20, 20}), grandchild);
  Picture(Element(p, "b", {200, 10}, {100, 100}), second);
  // Three pictures that must not show up: one on an inactive object, one with its image disabled
  // and one that is fully see-through. Their reds, 0.9, 0.8 and 1, would stand out in the result.
  SceneObject& hidden = Element(p, "hidden", {0, 0}, {50, 50});
  Picture(hidden, {0.9f, 0, 0, 1});
  hidden.SetActive(false);
  Picture(Element(p, "off", {0, 0}, {50, 50}), {0.8f, 0, 0, 1}).SetEnabled(false);
  Picture(Element(p, "clear", {0, 0}, {50, 50}), {1, 1, 1, 0});

  geometry.AddTree(*root);
  std::vector<float> order;
  // A quad has four vertices, so stepping by four reads one red for each picture.
  for (std::size_t i = 0; i < geometry.vertices().size(); i += 4) order.push_back(geometry.vertices()[i].r);
  EXPECT_EQ(order, (std::vector<float>{parent.r, first.r, grandchild.r, second.r}));
}

TEST_F(UiGeometryTest, FramesStretchIconsKeepTheirShape) {
  SceneObject& panel = Element(*root, "panel", {100, 100}, {300, 200});
  Picture(panel, {1, 1, 1, 1}, "panel");
  geometry.AddTree(panel);
  const Box card = Bounds(UiMode::Frame);
  EXPECT_LT(card.x0, 100.0f - 20.0f) << "the card's shadow reaches past its rect";
  EXPECT_GT(card.x1, 400.0f + 20.0f);

  // Without this the next bounds would still include the panel and its shadow.
  geometry.Clear();
  SceneObject& plain = Element(*root, "plain", {100, 100}, {300, 200});
  Picture(plain, {1, 1, 1, 1});
  geometry.AddTree(plain);
  const Box rect = Bounds(UiMode::Frame);
  // A plain rect has no shadow, so its quad may pass the rect's edge by no more than a small
  // margin.
  EXPECT_NEAR(rect.x0, 100.0f, 2.5f);
  EXPECT_NEAR(rect.y1, 300.0f, 2.5f);

  geometry.Clear();
  SceneObject& icon = Element(*root, "icon", {100, 100}, {300, 100});
  Picture(icon, {1, 1, 1, 1}, "heart");
  geometry.AddTree(icon);
  const Box square = Bounds(UiMode::Icon);
  // A rect of 300 by 100 gives an icon as wide as the shorter side, 100, running from 200 to 300
  // across, so its middle is at 250.
  EXPECT_FLOAT_EQ(square.x1 - square.x0, 100.0f);
  EXPECT_FLOAT_EQ(square.y1 - square.y0, 100.0f);
  EXPECT_FLOAT_EQ((square.x0 + square.x1) * 0.5f, 250.0f) << "centred in a wide rect";
}

// The three pointer flags go in and the last three fields describe the look expected. A grey
// button keeps luma at 0, as its brightness is not compared.
struct ButtonCase {
  const char* name;
  bool hovered, pressed, interactable;
  int luma;  // compared with the plain button: +1 lighter, -1 darker, 0 the same
  bool grey;
  bool pushedIn;  // the face is drawn pressed onto its lip
};

class ButtonLookTest : public UiGeometryTest, public ::testing::WithParamInterface<ButtonCase> {};

TEST_P(ButtonLookTest, PointerStatesShow) {
  const ButtonCase& c = GetParam();
  const Color teal = Color::Hex(0x2EA39A);
  SceneObject& o = Element(*root, "b", {0, 0}, {200, 60});
  Picture(o, teal, "button");
  auto& button = o.AddComponent<engine::Button>();
  button.hovered = c.hovered;
  button.pressed = c.pressed;
  button.interactable = c.interactable;
  geometry.AddTree(o);
  ASSERT_FALSE(geometry.vertices().empty());
  // The button's face is the first quad, and this one corner carries both its colour and its
  // pressed flag.
  const UiVertex& v = geometry.vertices().front();
  // The weights add up to 1, so a grey keeps its own value and brightness can be compared without
  // regard to hue.
  const float luma = 0.3f * v.r + 0.59f * v.g + 0.11f * v.b;
  const float base = 0.3f * teal.r + 0.59f * teal.g + 0.11f * teal.b;
  if (c.luma > 0) {
    EXPECT_GT(luma, base + 0.03f) << c.name;
  }
  if (c.luma < 0) {
    EXPECT_LT(luma, base - 0.03f) << c.name;
  }
  if (c.luma == 0 && !c.grey) {
    EXPECT_NEAR(luma, base, 1e-4f) << c.name;
  }
  // The gap between the strongest and weakest channel tells colour from grey. Teal runs from 0x2E
  // to 0xA3, far more than a tenth of the range, so it cannot count as grey.
  const float spread = std::max({v.r, v.g, v.b}) - std::min({v.r, v.g, v.b});
  EXPECT_EQ(spread < 0.1f, c.grey) << c.name;
  EXPECT_EQ(v.p1[2] > 0.5f, c.pushedIn) << c.name;
}

// Flags are combined on purpose. The pressed case is hovered too, and darkening must win; the
// locked case is both hovered and pressed, yet must turn grey and stay unpressed.
INSTANTIATE_TEST_SUITE_P(States, ButtonLookTest,
                         ::testing::Values(ButtonCase{"normal", false, false, true, 0, false, false},
                                           ButtonCase{"hovered", true, false, true, 1, false, false},
                                           ButtonCase{"pressed", true, true, true, -1, false, true},
                                           ButtonCase{"locked", true, true, false, 0, true, false}),
                         [](const ::testing::TestParamInfo<ButtonCase>& info) { return std::string(info.param.name); });

TEST_F(UiGeometryTest, FillsReachTheShader) {
  SceneObject& empty = Element(*root, "empty", {0, 0}, {200, 30});
  auto& bar = Picture(empty, {1, 1, 1, 1}, "bar");
  bar.fillMethod = engine::FillMethod::Horizontal;
  bar.fillAmount = 0.0f;
  geometry.AddTree(empty);
  EXPECT_TRUE(geometry.vertices().empty()) << "an empty bar draws nothing";

  // The empty bar added no vertices, so the same image can be added again without a Clear. The
  // amount of 1.7 is out of range and has to arrive as 1.
  bar.fillAmount = 1.7f;
  bar.fillMethod = engine::FillMethod::Radial;
  geometry.AddTree(empty);
  ASSERT_FALSE(geometry.vertices().empty());
  // The fill's kind travels as a float in the first slot and its amount in the second.
  EXPECT_EQ(geometry.vertices()[0].fill[0], static_cast<float>(engine::FillMethod::Radial));
  EXPECT_EQ(geometry.vertices()[0].fill[1], 1.0f) << "amounts are clamped";
}

TEST_F(UiGeometryTest, SliderKnobSitsAtTheValue) {
  SceneObject& o = Element(*root, "volume", {100, 100}, {400, 40});
  o.AddComponent<engine::Slider>().SetValueWithoutNotify(0.25f);
  geometry.AddTree(o);
  // Track, fill, knob: the knob comes last.
  ASSERT_EQ(geometry.vertices().size(), 12u);
  // Three quads of four vertices make 12, so the knob's corners start at index 8. Its first two
  // corners are on opposite sides, and their average gives the middle: 100 + 0.25 x 400 = 200.
  const UiVertex* knob = &geometry.vertices()[8];
  const float centre = (knob[0].x + knob[1].x) * 0.5f;
  EXPECT_NEAR(centre, 100.0f + 0.25f * 400.0f, 0.01f);
}

struct AlignCase {
  engine::TextAnchor anchor;
  int h;  // -1 left, 0 centre, 1 right
  int v;  // 1 top, 0 middle, -1 bottom
};

class TextAlignTest : public UiGeometryTest, public ::testing::WithParamInterface<AlignCase> {};

TEST_P(TextAlignTest, TextSitsWhereItsAnchorSays) {
  const AlignCase& c = GetParam();
  SceneObject& o = Element(*root, "t", {100, 100}, {600, 200});
  // Best fit is off so that the text keeps size 40 and its place depends on the anchor alone.
  Label(o, "Office", 40, c.anchor).bestFit = false;
  geometry.AddTree(o);
  const Box b = Bounds(UiMode::Text);
  // Makes sure some text was drawn: an empty box has its left at 1e9 and its right at -1e9, and
  // would pass several of the limits below.
  ASSERT_LT(b.x0, b.x1);
  const float cx = (b.x0 + b.x1) * 0.5f;
  const float cy = (b.y0 + b.y1) * 0.5f;
  if (c.h < 0) {
    // The rect runs from 100 to 700 across and 100 to 300 up, with y growing upwards. The limits
    // leave some room, as a letter's quad need not touch the line's edge.
    EXPECT_LT(b.x0, 110.0f);
  }
  if (c.h == 0) {
    EXPECT_NEAR(cx, 400.0f, 8.0f);
  }
  if (c.h > 0) {
    EXPECT_GT(b.x1, 690.0f);
  }
  if (c.v > 0) {
    EXPECT_GT(b.y1, 280.0f);
  }
  if (c.v == 0) {
    EXPECT_NEAR(cy, 200.0f, 12.0f);
  }
  if (c.v < 0) {
    EXPECT_LT(b.y0, 120.0f);
  }
  // Whatever the anchor, the text must stay within the rect's width, give or take one unit.
  EXPECT_GE(b.x0, 99.0f);
  EXPECT_LE(b.x1, 701.0f);
}

// Five anchors are enough to meet each of the three columns and each of the three rows at least
// once.
INSTANTIATE_TEST_SUITE_P(Anchors, TextAlignTest,
                         ::testing::Values(AlignCase{engine::TextAnchor::UpperLeft, -1, 1},
                                           AlignCase{engine::TextAnchor::MiddleCenter, 0, 0},
                                           AlignCase{engine::TextAnchor::LowerRight, 1, -1},
                                           AlignCase{engine::TextAnchor::MiddleLeft, -1, 0},
                                           AlignCase{engine::TextAnchor::UpperCenter, 0, 1}));

TEST_F(UiGeometryTest, BestFitShrinksLongTextIntoItsRect) {
  SceneObject& o = Element(*root, "t", {100, 100}, {300, 80});
  auto& t =
      Label(o, "Hire a programmer to grow the office and keep everyone happy", 48, engine::TextAnchor::MiddleCenter);
  t.bestFit = true;
  geometry.AddTree(o);
  const Box b = Bounds(UiMode::Text);
  // The sentence is far too long for 300 by 80 at size 48, so it has to shrink. The limits are the
  // rect's edges, 100 to 400 and 100 to 180, with two units to spare.
  EXPECT_GE(b.x0, 98.0f);
  EXPECT_LE(b.x1, 402.0f);
  EXPECT_GE(b.y0, 98.0f);
  EXPECT_LE(b.y1, 182.0f);
}

TEST_F(UiGeometryTest, ChineseTextUsesChineseGlyphs) {
  // Must come before AddTree, which picks the font for the current language.
  languages::currentLanguage = languages::CN;
  SceneObject& o = Element(*root, "t", {0, 0}, {600, 100});
  Label(o, "开始游戏", 40, engine::TextAnchor::MiddleCenter);
  geometry.AddTree(o);
  std::size_t quads = 0;
  // Adds one for each text vertex, so four characters of four corners give 16.
  for (const UiVertex& v : geometry.vertices()) quads += static_cast<int>(v.p0[0]) == static_cast<int>(UiMode::Text);
  EXPECT_EQ(quads, 4u * 4u);
  ASSERT_FALSE(geometry.draws().empty());
  GlyphAtlas* atlas = geometry.draws().front().atlas.atlas;
  ASSERT_NE(atlas, nullptr);
  // The count alone would also pass with placeholder boxes, so each character is checked for a
  // real glyph in the atlas that was used.
  for (const char32_t ch : std::u32string(U"开始游戏")) EXPECT_FALSE(atlas->Get(ch).missing) << static_cast<int>(ch);
}

TEST_F(UiGeometryTest, DrawsBreakOnlyWhereTheShaderOrGlyphPageChanges) {
  SceneObject& row = Element(*root, "row", {0, 0}, {1000, 100});
  for (int i = 0; i < 10; ++i) Picture(Element(row, "coin", {i * 30.0f, 0}, {28, 28}), {1, 1, 1, 1}, "coin");
  geometry.AddTree(row);
  EXPECT_EQ(geometry.draws().size(), 1u) << "ten icons, one draw";

  SceneObject& mixed = Element(*root, "mixed", {0, 200}, {1000, 100});
  Picture(Element(mixed, "a", {0, 0}, {28, 28}), {1, 1, 1, 1}, "coin");
  Label(Element(mixed, "b", {40, 0}, {80, 28}), "12", 20, engine::TextAnchor::MiddleCenter);
  Label(Element(mixed, "c", {140, 0}, {80, 28}), "34", 20, engine::TextAnchor::MiddleCenter);
  Label(Element(mixed, "d", {240, 0}, {200, 80}), "56", 60, engine::TextAnchor::MiddleCenter);
  Picture(Element(mixed, "e", {460, 0}, {28, 28}), {1, 1, 1, 1}, "heart");
  // Drops the row of coins so that only the mixed tree's draws are counted.
  geometry.Clear();
  geometry.AddTree(mixed);
  ASSERT_EQ(geometry.draws().size(), 4u) << "icon, two texts of one size, a bigger text, icon";
  // Draw 0 is the coin, draw 1 holds both size 20 labels, draw 2 the size 60 label and draw 3 the
  // heart. Drawing order has to be kept, so the two icons cannot be merged across the text between
  // them.
  EXPECT_EQ(geometry.draws()[1].program, UiProgram::Text);
  // Both are text, so the break between them comes from the larger size using another atlas.
  EXPECT_NE(geometry.draws()[1].atlas.id, geometry.draws()[2].atlas.id);
}

// A wanted glyph height, whether the closer steps are asked for, and the atlas size that should be
// used for it.
struct AtlasSizeCase {
  float pixels;
  bool exact;
  int size;
};

class AtlasSizeTest : public ::testing::TestWithParam<AtlasSizeCase> {};

TEST_P(AtlasSizeTest, Steps) {
  const AtlasSizeCase& c = GetParam();
  EXPECT_EQ(FontBank::AtlasSize(c.pixels, c.exact), c.size);
}

// With exact set, small sizes land on whole pixels (27.6 gives 28), sizes above 48 take wider
// steps (49 gives 56, 138 gives 144), and the ends are held at 6 and 160. Without it the steps are
// coarser: 13 goes up to 16, and 75 to 85.
INSTANTIATE_TEST_SUITE_P(Sizes, AtlasSizeTest,
                         ::testing::Values(AtlasSizeCase{27.6f, true, 28}, AtlasSizeCase{12.0f, true, 12},
                                           AtlasSizeCase{2.0f, true, 6}, AtlasSizeCase{48.0f, true, 48},
                                           AtlasSizeCase{49.0f, true, 56}, AtlasSizeCase{138.0f, true, 144},
                                           AtlasSizeCase{500.0f, true, 160}, AtlasSizeCase{13.0f, false, 16},
                                           AtlasSizeCase{3.0f, false, 8}, AtlasSizeCase{75.0f, false, 85}));

}  // namespace
}  // namespace cubiklo::desktop
