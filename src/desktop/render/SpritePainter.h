#pragma once
// The UI pictures, drawn in code. Two kinds:
//
//  - Frames stretch with their rect and keep their corner size in canvas units: the plain
//    rounded rect (empty or unknown sprite name), "panel" (a soft card with a shadow),
//    "button" (a pill with a lip), "bar" (a rounded bar). The shader shades them directly.
//  - Icons keep their aspect, centred in their rect at the largest square that fits. Each is
//    a short stack of signed-distance layers in a unit box ([-1, 1], y up) that the shader
//    composites per pixel, so they stay crisp at any size. Layers are shades of the tint
//    (an icon tinted green is a green icon) or fixed colours such as ink and highlights.
//
// The distance functions here are the CPU twins of the UI shader's: tests and previews
// rasterise icons with them. Keep the two in step.

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Math.h"

namespace cubiklo::desktop {

enum class SdfShape : int {
  RoundBox = 0,  // p: centre x, y, half size x, y (before rounding), angle in degrees
  Circle = 1,    // p: centre x, y, radius
  Segment = 2,   // p: a x, y, b x, y (rounding gives it its thickness)
  Triangle = 3,  // p: three corners
  Heart = 4,     // p: bottom tip x, y, size (the heart is 1.1 size tall and 1.2 size wide)
  Star = 5,      // p: centre x, y, outer radius, inner/outer ratio; five points, one up
  Arc = 6,       // p: centre x, y, radius, direction of its middle (degrees), half opening (degrees)
};

struct SpriteLayer {
  SdfShape shape = SdfShape::Circle;
  std::array<float, 6> p{};
  float round = 0.0f;    // grows the shape by this much: round corners, stroke half-width
  float outline = 0.0f;  // above zero: only a band this wide inside the edge
  engine::Color color{1, 1, 1, 1};
  float fixed = 0.0f;  // 0: colour times tint, 1: the colour as it is (tint alpha always applies)
  bool erase = false;  // cuts through the layers below instead of painting
};

enum class FrameStyle : int { Plain = 0, Panel = 1, Button = 2, Bar = 3, Knob = 4 };

struct SpriteInfo {
  bool icon = false;
  FrameStyle frame = FrameStyle::Plain;  // when not an icon
  int firstLayer = 0;                    // when an icon
  int layerCount = 0;
  engine::Color paint{1, 1, 1, 1};  // a frame's own colour, times the image's tint
};

class SpritePainter {
 public:
  static constexpr int kTexelsPerLayer = 4;  // RGBA32F texels per packed layer

  SpritePainter();

  // The picture of a sprite name; unknown names are plain rounded rects.
  [[nodiscard]] SpriteInfo Find(std::string_view name) const;
  [[nodiscard]] bool Knows(std::string_view name) const;
  [[nodiscard]] std::span<const SpriteLayer> Layers(const SpriteInfo& info) const;
  [[nodiscard]] const std::vector<SpriteLayer>& AllLayers() const { return layers_; }
  // All named sprites, frames first.
  [[nodiscard]] static std::span<const std::string_view> Names();

  // Layers as kTexelsPerLayer RGBA texels each, one layer per texture row:
  //   (shape + 16 * erase, p0, p1, p2) (p3, p4, p5, round) (outline, fixed, 0, 0) (colour)
  [[nodiscard]] std::vector<float> PackLayers() const;

  [[nodiscard]] static float Distance(const SpriteLayer& layer, engine::Vec2 p);
  // Premultiplied colour of an icon at `p` (unit box), edges smoothed over `aa` units.
  [[nodiscard]] engine::Color ShadeIcon(const SpriteInfo& info, engine::Vec2 p, float aa, engine::Color tint) const;
  // An icon as RGBA rows (straight alpha, top row first), for tests and previews;
  // frames come back as their plain rounded shape.
  [[nodiscard]] std::vector<std::uint8_t> Rasterise(std::string_view name, int size, engine::Color tint) const;

 private:
  struct Entry {
    std::string_view name;
    SpriteInfo info;
  };
  std::vector<SpriteLayer> layers_;
  std::vector<Entry> entries_;
};

// Signed distance to a box centred at the origin with rounded corners (negative inside).
[[nodiscard]] float RoundBoxDistance(engine::Vec2 p, engine::Vec2 half, float radius);

}  // namespace cubiklo::desktop
