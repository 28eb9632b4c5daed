/*
 * Draws the UI's sprites from signed distance shapes on a square from -1 to 1 with y up, where a
 * distance is negative inside a shape. The constructor runs the icon builders and appends their
 * layers to one shared array; Find returns the range a name owns in it. From there PackLayers
 * flattens the array into floats, while Rasterise samples it on the CPU through ShadeIcon and
 * Distance. Layers are composited in list order, so a builder's order matters: an erasing layer
 * cuts only what was painted before it.
 */
#include "desktop/render/SpritePainter.h"

#include <algorithm>
#include <cmath>

namespace cubiklo::desktop {

using engine::Color;
using engine::Vec2;

namespace {

constexpr Color kInk = Color::Hex(0x3B3A4A);
constexpr Color kWhite{1, 1, 1, 1};

// --- Distance functions (mirrored in the UI shader) -------------------------------------------

float Dot(Vec2 a, Vec2 b) { return a.x * b.x + a.y * b.y; }
float Length(Vec2 a) { return std::sqrt(Dot(a, a)); }
float Sign(float v) { return v > 0.0f ? 1.0f : (v < 0.0f ? -1.0f : 0.0f); }
Vec2 Rotate(Vec2 p, float degrees) {
  const float a = degrees * engine::kDegToRad;
  const float c = std::cos(a);
  const float s = std::sin(a);
  return {c * p.x - s * p.y, s * p.x + c * p.y};
}

float SegmentDistance(Vec2 p, Vec2 a, Vec2 b) {
  const Vec2 pa = p - a;
  const Vec2 ba = b - a;
  // h is how far along the segment the nearest point lies, from 0 at a to 1 at b. The tiny floor
  // on the divisor makes a segment of zero length act as a point instead of dividing by zero.
  const float h = std::clamp(Dot(pa, ba) / std::max(Dot(ba, ba), 1e-12f), 0.0f, 1.0f);
  return Length(pa - ba * h);
}

// Takes the nearest of three clamped projections onto the edges, then signs it by whether the
// point is on the inner side of all three. The corners must be distinct, since each edge's squared
// length is a divisor.
float TriangleDistance(Vec2 p, Vec2 p0, Vec2 p1, Vec2 p2) {
  const Vec2 e0 = p1 - p0, e1 = p2 - p1, e2 = p0 - p2;
  const Vec2 v0 = p - p0, v1 = p - p1, v2 = p - p2;
  const Vec2 pq0 = v0 - e0 * std::clamp(Dot(v0, e0) / Dot(e0, e0), 0.0f, 1.0f);
  const Vec2 pq1 = v1 - e1 * std::clamp(Dot(v1, e1) / Dot(e1, e1), 0.0f, 1.0f);
  const Vec2 pq2 = v2 - e2 * std::clamp(Dot(v2, e2) / Dot(e2, e2), 0.0f, 1.0f);
  // The sign of the winding, multiplied into each side test, makes clockwise and counterclockwise
  // corners give the same result; Mirrored relies on this, as flipping y reverses the order.
  const float s = Sign(e0.x * e2.y - e0.y * e2.x);
  const float d = std::min({Dot(pq0, pq0), Dot(pq1, pq1), Dot(pq2, pq2)});
  const float side =
      std::min({s * (v0.x * e0.y - v0.y * e0.x), s * (v1.x * e1.y - v1.y * e1.x), s * (v2.x * e2.y - v2.y * e2.x)});
  return -std::sqrt(d) * Sign(side);
}

// A heart of unit scale with its tip at the origin and its notch at (0, 1). The right half stands
// for both; above the line x + y = 1 the lobe is a circle around (0.25, 0.75), and below it the
// nearest of the notch and the straight side counts.
float HeartDistance(Vec2 p) {
  p.x = std::fabs(p.x);
  if (p.y + p.x > 1.0f) return Length(p - Vec2{0.25f, 0.75f}) - std::sqrt(2.0f) / 4.0f;
  const float m = 0.5f * std::max(p.x + p.y, 0.0f);
  const Vec2 a = p - Vec2{0.0f, 1.0f};
  const Vec2 b = p - Vec2{m, m};
  return std::sqrt(std::min(Dot(a, a), Dot(b, b))) * Sign(p.x - p.y);
}

// A five-pointed star with one point up: r is the outer radius and rf the inner one as a fraction
// of it. Mirroring the point across the star's axes leaves a single edge to measure, from (0, r)
// to an inner corner at radius r * rf. With r = 0.9 and rf = 0.5 the inner corners are at 0.45.
float StarDistance(Vec2 p, float r, float rf) {
  const Vec2 k1{0.809016994375f, -0.587785252292f};
  const Vec2 k2{-k1.x, k1.y};
  p.x = std::fabs(p.x);
  p = p - k1 * (2.0f * std::max(Dot(k1, p), 0.0f));
  p = p - k2 * (2.0f * std::max(Dot(k2, p), 0.0f));
  p.x = std::fabs(p.x);
  p.y -= r;
  const Vec2 ba = Vec2{-k1.y, k1.x} * rf - Vec2{0.0f, 1.0f};
  const float h = std::clamp(Dot(p, ba) / Dot(ba, ba), 0.0f, r);
  return Length(p - ba * h) * Sign(p.y * ba.x - p.x * ba.y);
}

// Angles are in degrees counterclockwise from the x axis, and the arc reaches halfDegrees to each
// side of its middle. The result is the distance to a line without width; the stroke comes from
// the layer's rounding.
float ArcDistance(Vec2 p, float radius, float middleDegrees, float halfDegrees) {
  // Turn the arc so its middle points up; it is then symmetric about the y axis.
  p = Rotate(p, 90.0f - middleDegrees);
  p.x = std::fabs(p.x);
  const float half = halfDegrees * engine::kDegToRad;
  const Vec2 sc{std::sin(half), std::cos(half)};
  // A point turned further from the middle than the arc's end is measured to that end, which gives
  // strokes round caps; others are measured to the full circle.
  return sc.y * p.x > sc.x * p.y ? Length(p - sc * radius) : std::fabs(Length(p) - radius);
}

// --- Authoring helpers -------------------------------------------------------------------------

SpriteLayer Shape(SdfShape shape, std::array<float, 6> p, float round = 0.0f) {
  // Parameters left out of the braces are zero. What each slot of p means depends on the shape,
  // and Distance, Mirrored and the builders must agree on it.
  SpriteLayer l;
  l.shape = shape;
  l.p = p;
  l.round = round;
  return l;
}
SpriteLayer Circle(float cx, float cy, float r) { return Shape(SdfShape::Circle, {cx, cy, r}); }
// Outer half size; the corner radius is taken from inside it.
SpriteLayer Box(float cx, float cy, float hx, float hy, float corner = 0.0f, float angle = 0.0f) {
  // Distance grows the stored box back by the corner: 0.86 by 0.8 with corner 0.16 is stored as
  // 0.70 by 0.64. The corner must not exceed the smaller half size, or the stored half size turns
  // negative and std::clamp in RoundBoxDistance gets reversed bounds.
  return Shape(SdfShape::RoundBox, {cx, cy, hx - corner, hy - corner, angle}, corner);
}
SpriteLayer Segment(float ax, float ay, float bx, float by, float width) {
  return Shape(SdfShape::Segment, {ax, ay, bx, by}, width * 0.5f);
}
SpriteLayer Tri(Vec2 a, Vec2 b, Vec2 c, float round = 0.0f) {
  return Shape(SdfShape::Triangle, {a.x, a.y, b.x, b.y, c.x, c.y}, round);
}
SpriteLayer Arc(float cx, float cy, float radius, float middle, float half, float width) {
  return Shape(SdfShape::Arc, {cx, cy, radius, middle, half}, width * 0.5f);
}
// A stroke from a to b bowing `bulge` to the left of the way from a to b.
SpriteLayer ArcThrough(Vec2 a, Vec2 b, float bulge, float width) {
  // Bowing to the right from a to b is bowing to the left from b to a, so only positive bulges
  // need handling below. The two ends must differ, because the chord's length is a divisor.
  if (bulge < 0.0f) return ArcThrough(b, a, -bulge, width);
  const Vec2 chord = b - a;
  const float c = Length(chord);
  const Vec2 left = Vec2{-chord.y, chord.x} * (1.0f / c);
  // A straight stroke would need an infinite radius, so the bulge is kept at 0.001 or more.
  const float s = std::max(bulge, 1e-3f);
  // The radius of the circle through both ends that rises s above the chord. For a chord of 1.72
  // and a bulge of 0.42 it is (0.7396 + 0.1764) / 0.84, about 1.09.
  const float radius = (c * c / 4.0f + s * s) / (2.0f * s);
  const Vec2 centre = (a + b) * 0.5f + left * (s - radius);
  const float middle = std::atan2(left.y, left.x) * engine::kRadToDeg;
  // When the bulge exceeds the radius, radius - s is negative and atan2 returns more than 90
  // degrees, so arcs longer than a half circle work too.
  const float half = std::atan2(c * 0.5f, radius - s) * engine::kRadToDeg;
  return Arc(centre.x, centre.y, radius, middle, half, width);
}

// Paints: shades of the tint, fixed colours, holes.
SpriteLayer Tint(SpriteLayer l, float shade = 1.0f, float alpha = 1.0f) {
  // With fixed at 0, ShadeIcon multiplies this grey by the caller's tint, so shade 0.8 gives a
  // darker version of whatever tint is passed.
  l.color = {shade, shade, shade, alpha};
  l.fixed = 0.0f;
  return l;
}
// `fixed` is the share of the colour that ignores the tint: at 1 the tint has no effect, at 0.9 a
// tenth of the result is still the colour multiplied by it.
SpriteLayer Fixed(SpriteLayer l, Color c, float fixed = 1.0f) {
  l.color = c;
  l.fixed = fixed;
  return l;
}
SpriteLayer Erase(SpriteLayer l) {
  l.erase = true;
  return l;
}
// The stroke lies wholly inside the shape's edge: a circle of radius 0.94 with width 0.08 becomes
// a ring from 0.86 to 0.94, leaving the outer size unchanged.
SpriteLayer Outline(SpriteLayer l, float width) {
  l.outline = width;
  return l;
}

// A dollar sign: an S of two arcs crossed by a bar.
void AddDollar(std::vector<SpriteLayer>& out, float cx, float cy, float size, float shade) {
  const float r = 0.16f * size;
  const float w = 0.12f * size;
  // This arc runs from 30 to 270 degrees and the lower one from 210 to 450. The first ends at the
  // bottom of its circle and the second at the top of its own, which is the same point (cx, cy),
  // so they join into an S.
  out.push_back(Tint(Arc(cx, cy + r, r, 150.0f, 120.0f, w), shade));
  out.push_back(Tint(Arc(cx, cy - r, r, 330.0f, 120.0f, w), shade));
  out.push_back(Tint(Segment(cx, cy - 0.5f * size, cx, cy + 0.5f * size, w * 0.8f), shade));
}

// Must be called before eyes and mouth are added, because its opaque disc would cover them.
void AddFace(std::vector<SpriteLayer>& out) {
  out.push_back(Tint(Circle(0, 0, 0.94f)));
  out.push_back(Tint(Outline(Circle(0, 0, 0.94f), 0.08f), 0.86f));
  out.push_back(Fixed(Arc(0, 0, 0.72f, 128.0f, 22.0f, 0.1f), Color{1, 1, 1, 0.45f}));
}

std::vector<SpriteLayer> ArrowUp() {
  return {Tint(Segment(0, -0.74f, 0, 0.2f, 0.36f)), Tint(Tri({-0.68f, 0.04f}, {0.68f, 0.04f}, {0, 0.8f}, 0.08f))};
}

// Upside down (boxes, circles, segments, triangles and arcs only).
std::vector<SpriteLayer> Mirrored(std::vector<SpriteLayer> layers) {
  // Only the slots holding a y coordinate or an angle are negated, and which those are differs by
  // shape: p[3] is a y for segments and triangles but the middle angle for arcs, and p[4] is a
  // box's turn. A circle's radius in p[2] stays as it is.
  for (SpriteLayer& l : layers) {
    l.p[1] = -l.p[1];
    if (l.shape == SdfShape::Segment || l.shape == SdfShape::Triangle) l.p[3] = -l.p[3];
    if (l.shape == SdfShape::Triangle) l.p[5] = -l.p[5];
    if (l.shape == SdfShape::RoundBox) l.p[4] = -l.p[4];
    if (l.shape == SdfShape::Arc) l.p[3] = -l.p[3];
  }
  return layers;
}

std::vector<SpriteLayer> Coin() {
  std::vector<SpriteLayer> l{Tint(Circle(0, 0, 0.94f), 0.8f), Tint(Circle(0, 0, 0.78f)),
                             Tint(Outline(Circle(0, 0, 0.66f), 0.05f), 0.84f)};
  AddDollar(l, 0, 0, 0.95f, 0.62f);
  l.push_back(Fixed(Arc(0, 0, 0.86f, 130.0f, 26.0f, 0.08f), Color{1, 1, 1, 0.55f}));
  return l;
}

// A day sheet: the game writes the day's number on it.
std::vector<SpriteLayer> Calendar() {
  const Color paper = Color::Hex(0xFFFDF8);
  // The header is two boxes: the rounded one spans y from 0.3 to 0.7 and matches the sheet's top
  // corners, and the square one from 0.3 to 0.5 fills in its lower rounded corners.
  std::vector<SpriteLayer> l{Fixed(Box(0, -0.1f, 0.86f, 0.8f, 0.16f), paper),
                             Tint(Outline(Box(0, -0.1f, 0.86f, 0.8f, 0.16f), 0.06f), 0.9f),
                             Tint(Box(0, 0.5f, 0.86f, 0.2f, 0.16f)), Tint(Box(0, 0.4f, 0.86f, 0.1f)),
                             // The fold of the sheet torn off before, at the foot under any label.
                             Fixed(Segment(-0.6f, -0.8f, 0.6f, -0.8f, 0.04f), Color::Hex(0xE6DED0))};
  for (const float x : {-0.42f, 0.42f}) l.push_back(Fixed(Box(x, 0.72f, 0.075f, 0.19f, 0.075f), kInk, 0.85f));
  return l;
}

std::vector<SpriteLayer> FaceHappy() {
  std::vector<SpriteLayer> l;
  AddFace(l);
  for (const float x : {-0.33f, 0.33f}) l.push_back(Fixed(Circle(x, 0.2f, 0.12f), kInk, 0.9f));
  for (const float x : {-0.6f, 0.6f}) l.push_back(Fixed(Circle(x, -0.12f, 0.13f), Color{1, 1, 1, 0.28f}));
  l.push_back(Fixed(Arc(0, 0.04f, 0.48f, 270.0f, 50.0f, 0.15f), kInk, 0.9f));
  return l;
}

std::vector<SpriteLayer> FaceAngry() {
  std::vector<SpriteLayer> l;
  AddFace(l);
  l.push_back(Fixed(Segment(-0.62f, 0.5f, -0.16f, 0.3f, 0.15f), kInk, 0.9f));
  l.push_back(Fixed(Segment(0.62f, 0.5f, 0.16f, 0.3f, 0.15f), kInk, 0.9f));
  for (const float x : {-0.33f, 0.33f}) l.push_back(Fixed(Circle(x, 0.08f, 0.11f), kInk, 0.9f));
  l.push_back(Fixed(Arc(0, -0.66f, 0.38f, 90.0f, 44.0f, 0.15f), kInk, 0.9f));
  return l;
}

std::vector<SpriteLayer> Heart() {
  return {Tint(Shape(SdfShape::Heart, {0, -0.88f, 1.52f})),
          Fixed(Arc(-0.38f, 0.26f, 0.34f, 130.0f, 30.0f, 0.13f), Color{1, 1, 1, 0.5f})};
}

std::vector<SpriteLayer> Palm() {
  const Color sand = Color::Hex(0xF3DFA2);
  const Color trunk = Color::Hex(0xB07F52);
  const Color leaf = Color::Hex(0x5DB870);
  const Color nut = Color::Hex(0x7A4B3A);
  const Vec2 crown{-0.04f, 0.44f};
  // The sand is the top of a large circle centred below the square. It reaches up to y = -1.78 +
  // 1.12 = -0.66, so only a low mound shows.
  std::vector<SpriteLayer> l{Fixed(Circle(0, -1.78f, 1.12f), sand, 0.7f),
                             Fixed(ArcThrough({0.16f, -0.74f}, crown, 0.12f, 0.18f), trunk, 0.8f)};
  const struct {
    Vec2 tip;
    float bulge;
  } leaves[] = {{{0.9f, 0.06f}, 0.3f}, {{0.62f, 0.82f}, 0.14f}, {{-0.6f, 0.86f}, -0.14f}, {{-0.92f, 0.1f}, -0.3f}};
  for (const auto& f : leaves) l.push_back(Fixed(ArcThrough(crown, f.tip, f.bulge, 0.2f), leaf, 0.6f));
  l.push_back(Fixed(Circle(0.06f, 0.34f, 0.1f), nut, 0.9f));
  l.push_back(Fixed(Circle(-0.14f, 0.32f, 0.09f), nut, 0.9f));
  return l;
}

std::vector<SpriteLayer> Lock() {
  // The legs start where the half ring ends, at x = -0.4 and 0.4, and run down behind the body,
  // which is painted over their ends. The keyhole comes last so that it cuts through the body.
  return {Tint(Arc(0, 0.22f, 0.4f, 90.0f, 90.0f, 0.2f), 0.72f),
          Tint(Segment(-0.4f, 0.22f, -0.4f, -0.1f, 0.2f), 0.72f),
          Tint(Segment(0.4f, 0.22f, 0.4f, -0.1f, 0.2f), 0.72f),
          Tint(Box(0, -0.38f, 0.68f, 0.52f, 0.16f)),
          Erase(Circle(0, -0.28f, 0.13f)),
          Erase(Segment(0, -0.3f, 0, -0.62f, 0.12f))};
}

std::vector<SpriteLayer> Gear() {
  std::vector<SpriteLayer> l;
  for (int i = 0; i < 8; ++i) {
    const float a = static_cast<float>(i) * 45.0f;
    const float rad = a * engine::kDegToRad;
    // Each tooth is turned to face outwards and spans radii 0.54 to 0.94, so the disc of radius
    // 0.66 added next overlaps its inner end and leaves no gap.
    l.push_back(Tint(Box(0.74f * std::cos(rad), 0.74f * std::sin(rad), 0.2f, 0.16f, 0.05f, a)));
  }
  l.push_back(Tint(Circle(0, 0, 0.66f)));
  l.push_back(Tint(Outline(Circle(0, 0, 0.5f), 0.08f), 0.84f));
  l.push_back(Erase(Circle(0, 0, 0.26f)));
  return l;
}

std::vector<SpriteLayer> Speech() {
  std::vector<SpriteLayer> l{Tint(Box(0, 0.14f, 0.92f, 0.64f, 0.36f)),
                             Tint(Tri({-0.5f, -0.3f}, {-0.08f, -0.3f}, {-0.66f, -0.86f}, 0.03f))};
  for (const float x : {-0.4f, 0.0f, 0.4f}) l.push_back(Fixed(Circle(x, 0.14f, 0.12f), kWhite));
  return l;
}

std::vector<SpriteLayer> Star() {
  return {Tint(Shape(SdfShape::Star, {0, -0.06f, 0.9f, 0.5f}, 0.07f)),
          Tint(Outline(Shape(SdfShape::Star, {0, -0.06f, 0.9f, 0.5f}, 0.07f), 0.07f), 0.86f)};
}

std::vector<SpriteLayer> MoneyBag() {
  std::vector<SpriteLayer> l{Tint(Tri({-0.44f, 0.82f}, {0.44f, 0.82f}, {0, 0.16f}, 0.06f), 0.92f),
                             Tint(Circle(0, -0.3f, 0.64f)), Tint(Box(0, 0.28f, 0.3f, 0.085f, 0.085f), 0.62f)};
  AddDollar(l, 0, -0.32f, 0.78f, 0.62f);
  l.push_back(Fixed(Arc(0, -0.3f, 0.52f, 140.0f, 28.0f, 0.09f), Color{1, 1, 1, 0.45f}));
  return l;
}

// Back to work: an open laptop with lines of code on its screen.
std::vector<SpriteLayer> Laptop() {
  // The screen is cut out before the lines of code are added; erasing afterwards would remove them
  // as well.
  std::vector<SpriteLayer> l{Tint(Box(0, 0.16f, 0.7f, 0.52f, 0.1f)), Erase(Box(0, 0.18f, 0.56f, 0.38f, 0.04f)),
                             Tint(Box(0, -0.52f, 0.94f, 0.1f, 0.08f)), Erase(Box(0, -0.46f, 0.18f, 0.04f, 0.03f))};
  const struct { float x0, x1, y; } code[] = {{-0.38f, 0.1f, 0.36f}, {-0.24f, 0.34f, 0.18f}, {-0.38f, 0.0f, 0.0f}};
  for (const auto& c : code) l.push_back(Tint(Segment(c.x0, c.y, c.x1, c.y, 0.1f)));
  return l;
}

// Fired: the way out, a door with an arrow leaving through it.
std::vector<SpriteLayer> ExitDoor() {
  // The two erasing layers repeat the arrow slightly larger, before it is painted, and leave a
  // transparent gap between it and the door. Along the shaft that gap is (0.44 - 0.22) / 2 = 0.11
  // on each side.
  return {Tint(Outline(Box(-0.3f, 0.0f, 0.46f, 0.84f, 0.08f), 0.16f)),
          Tint(Box(-0.3f, 0.0f, 0.22f, 0.62f, 0.04f), 1.0f, 0.45f),
          Tint(Circle(-0.18f, -0.04f, 0.07f)),
          Erase(Segment(-0.06f, -0.04f, 0.66f, -0.04f, 0.44f)),
          Erase(Tri({0.98f, -0.04f}, {0.5f, 0.46f}, {0.5f, -0.54f}, 0.06f)),
          Tint(Segment(0.02f, -0.04f, 0.6f, -0.04f, 0.22f)),
          Tint(Tri({0.9f, -0.04f}, {0.54f, 0.34f}, {0.54f, -0.42f}, 0.04f))};
}

// The tip under a sign or button, pointing down at the one it belongs to.
std::vector<SpriteLayer> Pointer() { return {Tint(Tri({-0.9f, 0.9f}, {0.9f, 0.9f}, {0.0f, -0.9f}, 0.06f))}; }

// A speech bubble whose tail points straight down at the speaker under it.
std::vector<SpriteLayer> SpeechDown() {
  return {Tint(Box(0, 0.2f, 0.96f, 0.64f, 0.36f)), Tint(Tri({-0.24f, -0.36f}, {0.24f, -0.36f}, {0.0f, -0.92f}, 0.04f))};
}

// A globe of meridians and parallels: "language" to a reader of any language.
std::vector<SpriteLayer> Globe() {
  constexpr float kRadius = 0.86f;
  constexpr float kStroke = 0.1f;
  std::vector<SpriteLayer> l{Tint(Outline(Circle(0, 0, kRadius), 0.14f)),
                             Tint(Segment(-kRadius, 0, kRadius, 0, kStroke)),
                             Tint(Segment(0, -kRadius, 0, kRadius, kStroke))};
  for (const float y : {-0.45f, 0.45f}) {
    // Half the globe's width at this height, so the parallels end on its edge: at y = 0.45 it is
    // about 0.73.
    const float half = std::sqrt(kRadius * kRadius - y * y);
    l.push_back(Tint(Segment(-half, y, half, y, kStroke * 0.9f)));
  }
  for (const float bulge : {-0.42f, 0.42f}) {
    l.push_back(Tint(ArcThrough({0, kRadius}, {0, -kRadius}, bulge, kStroke)));
  }
  return l;
}

// Kept by hand beside the constructor: a new icon has to be added to both, and the array's size
// raised. The three coloured bars are registered there but not listed here, so Find and Knows
// accept names that Names() does not return.
constexpr std::array<std::string_view, 26> kNames{
    "panel",      "button", "bar",       "arrow_up", "arrow_down", "circle",  "coin",        "calendar", "face_happy",
    "face_angry", "heart",  "palm",      "check",    "cross",      "lock",    "play",        "pause",    "gear",
    "speech",     "star",   "money_bag", "laptop",   "exit_door",  "pointer", "speech_down", "globe"};

}  // namespace

// Moves the edges in by the radius, measures to that smaller box and takes the radius off again.
// Outside, the positive parts of q give the distance; inside, the larger component, which is
// negative, does. For half sizes of 1 and radius 0.25 the point (1, 1) is about 0.10 outside. Half
// sizes must not be negative.
float RoundBoxDistance(Vec2 p, Vec2 half, float radius) {
  const float r = std::clamp(radius, 0.0f, std::min(half.x, half.y));
  const Vec2 q{std::fabs(p.x) - half.x + r, std::fabs(p.y) - half.y + r};
  const Vec2 outside{std::max(q.x, 0.0f), std::max(q.y, 0.0f)};
  return Length(outside) + std::min(std::max(q.x, q.y), 0.0f) - r;
}

SpritePainter::SpritePainter() {
  entries_.push_back({"panel", {false, FrameStyle::Panel, 0, 0}});
  entries_.push_back({"button", {false, FrameStyle::Button, 0, 0}});
  entries_.push_back({"bar", {false, FrameStyle::Bar, 0, 0}});
  // The motivation bar's three pictures: low, middle and high.
  entries_.push_back({"bar_red", {false, FrameStyle::Bar, 0, 0, Color::Hex(0xE8705F)}});
  entries_.push_back({"bar_orange", {false, FrameStyle::Bar, 0, 0, Color::Hex(0xF5B841)}});
  entries_.push_back({"bar_green", {false, FrameStyle::Bar, 0, 0, Color::Hex(0x67B86A)}});
  auto icon = [this](std::string_view name, std::vector<SpriteLayer> layers) {
    // The range is recorded before the layers are appended, since the array's size at this moment
    // is the index of the icon's first layer.
    const SpriteInfo info{true, FrameStyle::Plain, static_cast<int>(layers_.size()), static_cast<int>(layers.size())};
    layers_.insert(layers_.end(), layers.begin(), layers.end());
    entries_.push_back({name, info});
  };
  icon("arrow_up", ArrowUp());
  icon("arrow_down", Mirrored(ArrowUp()));
  icon("circle", {Tint(Circle(0, 0, 0.96f))});
  icon("coin", Coin());
  icon("calendar", Calendar());
  icon("face_happy", FaceHappy());
  icon("face_angry", FaceAngry());
  icon("heart", Heart());
  icon("palm", Palm());
  icon("check", {Tint(Segment(-0.62f, 0.02f, -0.2f, -0.42f, 0.34f)), Tint(Segment(-0.2f, -0.42f, 0.66f, 0.5f, 0.34f))});
  icon("cross",
       {Tint(Segment(-0.56f, -0.56f, 0.56f, 0.56f, 0.34f)), Tint(Segment(-0.56f, 0.56f, 0.56f, -0.56f, 0.34f))});
  icon("lock", Lock());
  icon("play", {Tint(Tri({-0.42f, -0.72f}, {0.86f, 0.0f}, {-0.42f, 0.72f}, 0.14f))});
  icon("pause", {Tint(Box(-0.34f, 0, 0.2f, 0.74f, 0.1f)), Tint(Box(0.34f, 0, 0.2f, 0.74f, 0.1f))});
  icon("gear", Gear());
  icon("speech", Speech());
  icon("star", Star());
  icon("money_bag", MoneyBag());
  icon("laptop", Laptop());
  icon("exit_door", ExitDoor());
  icon("pointer", Pointer());
  icon("speech_down", SpeechDown());
  icon("globe", Globe());
}

std::span<const std::string_view> SpritePainter::Names() { return kNames; }

// An unknown name gives a default SpriteInfo instead of an error; callers that must tell the two
// apart ask Knows.
SpriteInfo SpritePainter::Find(std::string_view name) const {
  const auto it = std::find_if(entries_.begin(), entries_.end(), [&](const Entry& e) { return e.name == name; });
  return it != entries_.end() ? it->info : SpriteInfo{};
}

bool SpritePainter::Knows(std::string_view name) const {
  return std::any_of(entries_.begin(), entries_.end(), [&](const Entry& e) { return e.name == name; });
}

// The span points into the painter's own array and copies nothing, so it must not outlive the
// painter. Sprites that are not icons have no layers and get an empty span.
std::span<const SpriteLayer> SpritePainter::Layers(const SpriteInfo& info) const {
  if (!info.icon) return {};
  return {layers_.data() + info.firstLayer, static_cast<std::size_t>(info.layerCount)};
}

std::vector<float> SpritePainter::PackLayers() const {
  std::vector<float> out;
  out.reserve(layers_.size() * kTexelsPerLayer * 4);
  for (const SpriteLayer& l : layers_) {
    // Shape and erase flag share one float: 16 is added for an erasing layer, which the reader can
    // separate as long as the shape values stay below 16.
    const float shape = static_cast<float>(static_cast<int>(l.shape)) + (l.erase ? 16.0f : 0.0f);
    // Sixteen floats per layer, in the order a reader must expect: shape, six parameters,
    // rounding, outline, fixed share, two unused zeros, then the colour. Moving one shifts what is
    // read from its slot.
    const float texels[16] = {shape,     l.p[0],  l.p[1], l.p[2], l.p[3],    l.p[4],    l.p[5],    l.round,
                              l.outline, l.fixed, 0.0f,   0.0f,   l.color.r, l.color.g, l.color.b, l.color.a};
    out.insert(out.end(), texels, texels + 16);
  }
  return out;
}

float SpritePainter::Distance(const SpriteLayer& l, Vec2 p) {
  const auto& q = l.p;
  float d = 0.0f;
  switch (l.shape) {
    case SdfShape::RoundBox:
      // The point is turned back by the box's angle instead of turning the box. The radius passed
      // is 0 because the corners come from the rounding subtracted below.
      d = RoundBoxDistance(Rotate(p - Vec2{q[0], q[1]}, -q[4]), {q[2], q[3]}, 0.0f);
      break;
    case SdfShape::Circle:
      d = Length(p - Vec2{q[0], q[1]}) - q[2];
      break;
    case SdfShape::Segment:
      d = SegmentDistance(p, {q[0], q[1]}, {q[2], q[3]});
      break;
    case SdfShape::Triangle:
      d = TriangleDistance(p, {q[0], q[1]}, {q[2], q[3]}, {q[4], q[5]});
      break;
    case SdfShape::Heart:
      // The point is scaled down to the unit heart and the distance scaled back up, so that
      // rounding and edge smoothing keep the same width at any heart size.
      d = HeartDistance((p - Vec2{q[0], q[1]}) * (1.0f / q[2])) * q[2];
      break;
    case SdfShape::Star:
      d = StarDistance(p - Vec2{q[0], q[1]}, q[2], q[3]);
      break;
    case SdfShape::Arc:
      d = ArcDistance(p - Vec2{q[0], q[1]}, q[2], q[3], q[4]);
      break;
  }
  // Rounding comes before the outline, so an outlined shape's stroke follows the rounded edge. The
  // outline then keeps only distances from -outline to 0.
  d -= l.round;
  if (l.outline > 0.0f) d = std::fabs(d + l.outline * 0.5f) - l.outline * 0.5f;
  return d;
}

// Returns premultiplied colour. `aa` is the width over which an edge fades, in the same units as
// p, and must not be zero.
Color SpritePainter::ShadeIcon(const SpriteInfo& info, Vec2 p, float aa, Color tint) const {
  Color acc{0, 0, 0, 0};
  for (const SpriteLayer& l : Layers(info)) {
    // Coverage is one half exactly on the edge and reaches 1 or 0 half of `aa` inside or outside
    // it.
    const float cover = std::clamp(0.5f - Distance(l, p) / aa, 0.0f, 1.0f);
    if (l.erase) {
      // Colour and alpha shrink together because the colour is premultiplied; scaling alpha alone
      // would leave glowing edges around holes.
      acc = {acc.r * (1 - cover), acc.g * (1 - cover), acc.b * (1 - cover), acc.a * (1 - cover)};
      continue;
    }
    const Color c{engine::Lerp(l.color.r * tint.r, l.color.r, l.fixed),
                  engine::Lerp(l.color.g * tint.g, l.color.g, l.fixed),
                  engine::Lerp(l.color.b * tint.b, l.color.b, l.fixed), l.color.a * cover};
    acc = {c.r * c.a + acc.r * (1 - c.a), c.g * c.a + acc.g * (1 - c.a), c.b * c.a + acc.b * (1 - c.a),
           c.a + acc.a * (1 - c.a)};
  }
  // The tint's alpha is applied once to the finished picture. Applied per layer, it would let
  // lower layers show through upper ones in a faded icon.
  return {acc.r * tint.a, acc.g * tint.a, acc.b * tint.a, acc.a * tint.a};
}

std::vector<std::uint8_t> SpritePainter::Rasterise(std::string_view name, int size, Color tint) const {
  std::vector<std::uint8_t> rgba(static_cast<std::size_t>(size * size * 4), 0);
  const SpriteInfo info = Find(name);
  // One pixel's width in sprite units, as the square is 2 units wide; it serves both as the
  // sampling step and as the edge's fade.
  const float aa = 2.0f / static_cast<float>(size);
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      // Samples pixel centres, with the top row first although y points up. At size 4 the first
      // pixel is at (-0.75, 0.75).
      const Vec2 p{(static_cast<float>(x) + 0.5f) * aa - 1.0f, 1.0f - (static_cast<float>(y) + 0.5f) * aa};
      Color c{0, 0, 0, 0};
      if (info.icon) {
        c = ShadeIcon(info, p, aa, tint);
      } else {
        // A sprite that is not an icon is drawn as a plain tinted square with corners of 0.25,
        // whatever its frame style.
        const float cover = std::clamp(0.5f - RoundBoxDistance(p, {1, 1}, 0.25f) / aa, 0.0f, 1.0f) * tint.a;
        c = {tint.r * cover, tint.g * cover, tint.b * cover, cover};
      }
      // Straight alpha for PNGs and easy checks.
      const float a = c.a;
      // Undoes the premultiplication. Nearly transparent pixels get 0 instead of a division by
      // almost nothing, and so come out black with alpha near 0.
      const float inv = a > 1e-6f ? 1.0f / a : 0.0f;
      std::uint8_t* px = &rgba[static_cast<std::size_t>((y * size + x) * 4)];
      px[0] = static_cast<std::uint8_t>(std::lround(std::clamp(c.r * inv, 0.0f, 1.0f) * 255.0f));
      px[1] = static_cast<std::uint8_t>(std::lround(std::clamp(c.g * inv, 0.0f, 1.0f) * 255.0f));
      px[2] = static_cast<std::uint8_t>(std::lround(std::clamp(c.b * inv, 0.0f, 1.0f) * 255.0f));
      px[3] = static_cast<std::uint8_t>(std::lround(std::clamp(a, 0.0f, 1.0f) * 255.0f));
    }
  }
  return rgba;
}

}  // namespace cubiklo::desktop
