// The pictures drawn in code, checked through the CPU twins of the shader's shapes.

#include <gtest/gtest.h>

#include <string>

#include "desktop/render/SpritePainter.h"

namespace cubiklo::desktop {
namespace {

using engine::Color;
using engine::Vec2;

// Asks one shared painter for the colour of single points, for whole rasters and for its packed
// layers, and compares them with what each picture should show. The painter is built on first use
// and is const, so tests can share it in any order. Points lie in a square centred on the origin
// with y pointing up, as the arrow cases show. A name is looked up with Find first, and the
// SpriteInfo it returns is what the shading calls take. RoundBoxDistance is tested apart from the
// sprites, with distances worked out by hand.
const SpritePainter& Painter() {
  static const SpritePainter painter;
  return painter;
}

// The tint is opaque white, so the alpha that comes back is the picture's own coverage at that
// point.
float Alpha(std::string_view sprite, Vec2 p) {
  const SpritePainter& sp = Painter();
  return sp.ShadeIcon(sp.Find(sprite), p, 0.01f, {1, 1, 1, 1}).a;
}

TEST(SpritePainterTest, EveryNameIsKnownAndTheRestArePlainRects) {
  const SpritePainter& sp = Painter();
  for (const std::string_view name : SpritePainter::Names()) EXPECT_TRUE(sp.Knows(name)) << name;
  // Has to be raised or lowered together with the list of names when a picture is added or
  // removed.
  EXPECT_EQ(SpritePainter::Names().size(), 26u);
  // Lookup is case-sensitive: "Panel" is unknown and gets the plain frame, while "panel" below
  // gets its own. An unknown name is answered with a plain rect and not with an error.
  for (const std::string_view unknown : {"", "no_such_picture", "Panel"}) {
    const SpriteInfo info = sp.Find(unknown);
    EXPECT_FALSE(info.icon) << unknown;
    EXPECT_EQ(info.frame, FrameStyle::Plain) << unknown;
  }
  EXPECT_EQ(sp.Find("panel").frame, FrameStyle::Panel);
  EXPECT_EQ(sp.Find("button").frame, FrameStyle::Button);
  EXPECT_EQ(sp.Find("bar").frame, FrameStyle::Bar);
  EXPECT_TRUE(sp.Find("coin").icon);
}

// Icons fill a fair part of their square without flooding it, at any size.
TEST(SpritePainterTest, IconsSitInTheirSquare) {
  const SpritePainter& sp = Painter();
  for (const std::string_view name : SpritePainter::Names()) {
    // Only icons are held to these limits; a frame is stretched over its rect and has no square to
    // sit in.
    if (!sp.Find(name).icon) continue;
    for (const int size : {16, 64}) {
      const auto rgba = sp.Rasterise(name, size, {1, 1, 1, 1});
      int covered = 0;
      // Pixels are four bytes each, so starting at 3 and stepping by 4 visits the alphas. A pixel
      // counts once it is more than about half covered.
      for (std::size_t i = 3; i < rgba.size(); i += 4) covered += rgba[i] > 128 ? 1 : 0;
      // At size 16 there are 256 pixels, so more than 32 and fewer than 230 must be covered; at
      // size 64 the limits are 512 and 3686.
      EXPECT_GT(covered, size * size / 8) << name << " at " << size;
      EXPECT_LT(covered, size * size * 9 / 10) << name << " at " << size;
    }
  }
}

// One point of one picture and whether it should be covered. The last field only serves the
// failure message.
struct ShapeCase {
  const char* sprite;
  Vec2 point;
  bool inked;
  const char* where;
};

class SpriteShapeTest : public ::testing::TestWithParam<ShapeCase> {};

TEST_P(SpriteShapeTest, InkWhereThePictureHasIt) {
  const ShapeCase& c = GetParam();
  // Both sides are booleans, so the test asks which side of one half the alpha falls on. Points
  // should sit well clear of an edge, where the alpha passes through the middle values.
  EXPECT_EQ(Alpha(c.sprite, c.point) > 0.5f, c.inked) << c.sprite << ": " << c.where;
}

// Many pictures have a point in the ink and another in a gap or outside, so neither a blank square
// nor a full one passes. Points off the middle catch flips as well: the speech tail must be at x =
// -0.6 and absent at x = 0.6.
INSTANTIATE_TEST_SUITE_P(
    Pictures, SpriteShapeTest,
    ::testing::Values(
        ShapeCase{"arrow_up", {0, 0.7f}, true, "the tip is up"},
        ShapeCase{"arrow_up", {0.5f, -0.6f}, false, "beside the shaft"},
        ShapeCase{"arrow_down", {0, -0.7f}, true, "the tip is down"},
        ShapeCase{"arrow_down", {0.6f, 0.5f}, false, "beside the shaft"},
        ShapeCase{"heart", {-0.4f, 0.3f}, true, "left lobe"},
        ShapeCase{"heart", {0, 0.7f}, false, "the notch between the lobes"},
        ShapeCase{"heart", {0, -0.8f}, true, "the point at the bottom"},
        ShapeCase{"check", {-0.2f, -0.42f}, true, "the corner of the tick"},
        ShapeCase{"check", {-0.5f, 0.6f}, false, "above the short stroke"},
        ShapeCase{"cross", {0, 0}, true, "the crossing"}, ShapeCase{"cross", {0, 0.7f}, false, "between the arms"},
        ShapeCase{"play", {-0.2f, 0}, true, "the body of the triangle"},
        ShapeCase{"play", {0.6f, 0.6f}, false, "past the slanted edge"},
        ShapeCase{"pause", {0, 0}, false, "the gap between the bars"}, ShapeCase{"pause", {0.34f, 0.5f}, true, "a bar"},
        ShapeCase{"lock", {0, -0.28f}, false, "the keyhole is a hole"},
        ShapeCase{"lock", {0.45f, -0.6f}, true, "the body"}, ShapeCase{"lock", {0, 0.3f}, false, "inside the shackle"},
        ShapeCase{"gear", {0, 0}, false, "the axle hole"}, ShapeCase{"gear", {0.86f, 0}, true, "a tooth"},
        ShapeCase{"gear", {0.75f, 0.31f}, false, "between teeth"}, ShapeCase{"star", {0, 0.75f}, true, "the top point"},
        ShapeCase{"star", {0, -0.75f}, false, "between the lower points"},
        ShapeCase{"circle", {0.9f, 0}, true, "near its edge"},
        ShapeCase{"circle", {0.8f, 0.8f}, false, "the square's corner"},
        ShapeCase{"speech", {-0.6f, -0.75f}, true, "the tail"},
        ShapeCase{"speech", {0.6f, -0.75f}, false, "no tail on the right"},
        ShapeCase{"face_happy", {0, 0}, true, "the face"}, ShapeCase{"calendar", {0, -0.5f}, true, "the sheet"},
        ShapeCase{"money_bag", {0, -0.7f}, true, "the sack"}, ShapeCase{"coin", {0, 0}, true, "the face of the coin"},
        ShapeCase{"palm", {-0.05f, -0.15f}, true, "the trunk"},
        ShapeCase{"laptop", {0.0f, 0.62f}, true, "the lid's rim"},
        ShapeCase{"laptop", {0.3f, 0.0f}, false, "the screen is a hole"},
        ShapeCase{"laptop", {-0.2f, 0.18f}, true, "a line of code"},
        ShapeCase{"laptop", {0.8f, -0.52f}, true, "the keyboard's edge"},
        ShapeCase{"laptop", {0.86f, 0.3f}, false, "beside the lid"},
        ShapeCase{"exit_door", {-0.7f, 0.5f}, true, "the door frame"},
        ShapeCase{"exit_door", {0.84f, -0.04f}, true, "the arrow's tip, outside"},
        ShapeCase{"exit_door", {0.16f, 0.6f}, false, "the open side above the arrow"},
        ShapeCase{"exit_door", {0.16f, 0.22f}, false, "the gap cut round the arrow"},
        ShapeCase{"pointer", {0.0f, 0.6f}, true, "the base"},
        ShapeCase{"pointer", {0.0f, -0.8f}, true, "the tip is down"},
        ShapeCase{"pointer", {0.7f, -0.6f}, false, "beside the tip"},
        ShapeCase{"speech_down", {0.0f, -0.8f}, true, "the tail under the middle"},
        ShapeCase{"speech_down", {-0.6f, -0.75f}, false, "no tail to the side"},
        ShapeCase{"globe", {0, 0}, true, "the equator crossing the meridian"},
        ShapeCase{"globe", {0, 0.82f}, true, "the rim"}, ShapeCase{"globe", {0.42f, 0}, true, "a bowed meridian"},
        ShapeCase{"globe", {0.22f, 0.22f}, false, "between the lines"},
        ShapeCase{"globe", {0.8f, 0.8f}, false, "outside the globe"}),

    [](const ::testing::TestParamInfo<ShapeCase>& info) {
      // A sprite appears in several cases, so the index is added to keep the test names unique.
      return std::string(info.param.sprite) + "_" + std::to_string(info.index);
    });

TEST(SpritePainterTest, TintColoursTheIconButNotItsInk) {
  const SpritePainter& sp = Painter();
  const Color green = Color::Hex(0x67B86A);
  const Color face = sp.ShadeIcon(sp.Find("face_happy"), {0.5f, 0.6f}, 0.01f, green);
  EXPECT_NEAR(face.g, green.g, 0.03f) << "the face takes the tint";
  EXPECT_NEAR(face.r, green.r, 0.03f);
  const Color eyeOnGreen = sp.ShadeIcon(sp.Find("face_happy"), {-0.33f, 0.2f}, 0.01f, green);
  // The same eye point under a second tint. The red parts of the tints, 0x67 and 0xE8, are far
  // apart, so any real share of the tint in the eye would break the 0.05 tolerance.
  const Color eyeOnRed = sp.ShadeIcon(sp.Find("face_happy"), {-0.33f, 0.2f}, 0.01f, Color::Hex(0xE8705F));
  EXPECT_NEAR(eyeOnGreen.r, eyeOnRed.r, 0.05f) << "the eyes are ink whatever the tint";
  // The middle of the circle is fully covered, so only the tint matters: alpha is 0.25, and red is
  // 1 x 0.25 = 0.25 because colour comes back already multiplied by alpha.
  const Color faded = sp.ShadeIcon(sp.Find("circle"), {0, 0}, 0.01f, {1, 1, 1, 0.25f});
  EXPECT_NEAR(faded.a, 0.25f, 1e-3f) << "tint alpha fades the whole picture";
  EXPECT_NEAR(faded.r, 0.25f, 1e-3f) << "premultiplied";
}

// A point measured from the box's centre, half the box's width and height, the corner radius and
// the signed distance expected: negative inside, zero on the edge, positive outside.
struct BoxCase {
  Vec2 p;
  Vec2 half;
  float radius;
  float distance;
};

class RoundBoxTest : public ::testing::TestWithParam<BoxCase> {};

TEST_P(RoundBoxTest, Distance) {
  const BoxCase& c = GetParam();
  EXPECT_NEAR(RoundBoxDistance(c.p, c.half, c.radius), c.distance, 1e-4f);
}

// For the round corner, the point (2, 1) lies (0.5, 0.5) from the centre of the corner's circle.
// That is 0.7071 away, and taking off the radius of 0.5 leaves 0.2071. In the last case the radius
// of 5 is cut to the half size of 1; used uncut in the same sum, it would give about 0.66 at the
// centre instead of -1.
INSTANTIATE_TEST_SUITE_P(Cases, RoundBoxTest,
                         ::testing::Values(BoxCase{{0, 0}, {2, 1}, 0, -1},          // centre: to the long side
                                           BoxCase{{3, 0}, {2, 1}, 0, 1},           // right of it
                                           BoxCase{{2, 1}, {2, 1}, 0, 0},           // a sharp corner
                                           BoxCase{{2, 1}, {2, 1}, 0.5f, 0.2071f},  // a round corner is cut
                                           BoxCase{{0, 1}, {2, 1}, 0.5f, 0},        // edges stay put
                                           BoxCase{{0, 0}, {1, 1}, 5.0f, -1}));     // radius capped: a circle

TEST(SpritePainterTest, PackedLayersFollowTheShaderLayout) {
  const SpritePainter& sp = Painter();
  const std::vector<float> packed = sp.PackLayers();
  ASSERT_EQ(packed.size(), sp.AllLayers().size() * SpritePainter::kTexelsPerLayer * 4);
  // The lock is a good sample because its keyhole is cut out, so it has at least one erasing
  // layer; sawHole makes sure that one was really met.
  const SpriteInfo lock = sp.Find("lock");
  bool sawHole = false;
  // A sprite's layers are a consecutive run in the shared list, so the index counts over all
  // sprites and not from the lock's first layer.
  for (int i = lock.firstLayer; i < lock.firstLayer + lock.layerCount; ++i) {
    const SpriteLayer& l = sp.AllLayers()[static_cast<size_t>(i)];
    // Sixteen floats are four texels of four channels. This stride is written out by hand and has
    // to change along with kTexelsPerLayer.
    const float* texels = &packed[static_cast<size_t>(i) * 16];
    // One float carries two facts: the shape's number, plus 16 if the layer erases. Shape 3 would
    // be stored as 3 or 19, which can be told apart only while shape numbers stay below 16.
    EXPECT_EQ(texels[0], static_cast<float>(static_cast<int>(l.shape)) + (l.erase ? 16.0f : 0.0f));
    // Index 7 is the last channel of the second texel, and 15 below is the last channel of the
    // fourth.
    EXPECT_EQ(texels[7], l.round);
    EXPECT_EQ(texels[15], l.color.a);
    sawHole = sawHole || l.erase;
  }
  EXPECT_TRUE(sawHole);
}

}  // namespace
}  // namespace cubiklo::desktop
