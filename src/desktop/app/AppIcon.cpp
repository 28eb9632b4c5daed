/*
 * Draws the window's icon in code, pixel by pixel, and hands it to SDL. Rgba maps each pixel
 * centre into a box from -1 to 1 with y up and asks Shade for its colour. Shade stacks the floor,
 * seams, ring and two painter icons from back to front in premultiplied colour, and Rgba divides
 * the alpha out again before storing bytes. Shape distances are negative inside, and aa, one
 * pixel's width in box units, turns them into soft-edged coverage.
 */
#include "desktop/app/AppIcon.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "desktop/render/SpritePainter.h"

namespace cubiklo::desktop {
namespace {

using engine::Color;
using engine::Vec2;

constexpr Color kFloorTop = Color::Hex(0x4FA89A);
constexpr Color kFloorBottom = Color::Hex(0x2E6E70);
constexpr Color kRing = Color::Hex(0xE9F4EE, 0.6f);
constexpr Color kSeam = Color::Hex(0x1F4F52, 0.35f);
constexpr Color kBoss = Color::Hex(0xFFCB4F);
constexpr Color kCoin = Color::Hex(0xF2B632);
constexpr float kCorner = 0.34f;

// Premultiplied `top` over premultiplied `below`.
Color Over(Color top, Color below) {
  const float keep = 1.0f - top.a;
  return {top.r + below.r * keep, top.g + below.g * keep, top.b + below.b * keep, top.a + below.a * keep};
}

Color Premultiplied(Color c, float cover) {
  const float a = c.a * cover;
  return {c.r * a, c.g * a, c.b * a, a};
}

// The ramp is one aa wide and centred on the outline: distance 0 gives 0.5, -aa/2 gives 1, aa/2
// gives 0.
float Cover(float distance, float aa) { return std::clamp(0.5f - distance / aa, 0.0f, 1.0f); }

// An icon of the painter placed at `centre` with half size `scale` in the unit box.
Color Placed(const SpritePainter& painter, const SpriteInfo& info, Vec2 p, Vec2 centre, float scale, float aa,
             Color tint) {
  const Vec2 local = (p - centre) * (1.0f / scale);
  if (std::fabs(local.x) > 1.2f || std::fabs(local.y) > 1.2f) return {0, 0, 0, 0};
  return painter.ShadeIcon(info, local, aa / scale, tint);
}

// Distance to the nearest seam of the floor's tiles.
float SeamDistance(Vec2 p) {
  // The half-tile shift centres a tile on the origin, so seams fall at ±0.2 and ±0.6; the 0.012 is
  // half a seam's width.
  constexpr float kTile = 0.4f;
  const auto seam = [](float v) { return std::fabs(v / kTile - std::round(v / kTile)) * kTile; };
  return std::min(seam(p.x + kTile * 0.5f), seam(p.y + kTile * 0.5f)) - 0.012f;
}

Color Shade(const SpritePainter& painter, const SpriteInfo& boss, const SpriteInfo& coin, Vec2 p, float aa) {
  const float floor = Cover(RoundBoxDistance(p, {0.94f, 0.94f}, kCorner), aa);
  Color c = Premultiplied(Color::Lerp(kFloorBottom, kFloorTop, 0.5f + 0.5f * p.y), floor);
  // Multiplying by the floor's coverage keeps seams and ring inside its rounded corners.
  c = Over(Premultiplied(kSeam, Cover(SeamDistance(p), aa) * floor), c);
  // The office's first ring around the boss.
  const float ring = std::fabs(RoundBoxDistance(p, {0.66f, 0.66f}, 0.24f)) - 0.045f;
  c = Over(Premultiplied(kRing, Cover(ring, aa) * floor), c);
  c = Over(Placed(painter, boss, p, {0.0f, 0.02f}, 0.46f, aa, kBoss), c);
  c = Over(Placed(painter, coin, p, {0.58f, -0.58f}, 0.28f, aa, kCoin), c);
  return c;
}

}  // namespace

std::vector<std::uint8_t> AppIcon::Rgba(int size) {
  // An out-of-range size is clamped, so the buffer's side can differ from the one asked for.
  size = std::clamp(size, kMinSize, kMaxSize);
  const SpritePainter painter;
  const SpriteInfo boss = painter.Find("face_happy");
  const SpriteInfo coin = painter.Find("coin");
  std::vector<std::uint8_t> rgba(static_cast<std::size_t>(size) * static_cast<std::size_t>(size) * 4, 0);
  const float aa = 2.0f / static_cast<float>(size);
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      // Row 0 is the top: at size 128, aa is 0.015625 and the first pixel's centre is about
      // (-0.992, 0.992).
      const Vec2 p{(static_cast<float>(x) + 0.5f) * aa - 1.0f, 1.0f - (static_cast<float>(y) + 0.5f) * aa};
      const Color c = Shade(painter, boss, coin, p, aa);
      // Near-zero alpha gives black instead of a division by zero.
      const float inv = c.a > 1e-6f ? 1.0f / c.a : 0.0f;
      std::uint8_t* px = &rgba[(static_cast<std::size_t>(y) * static_cast<std::size_t>(size) + x) * 4];
      const auto byte = [](float v) { return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); };
      px[0] = byte(c.r * inv);
      px[1] = byte(c.g * inv);
      px[2] = byte(c.b * inv);
      px[3] = byte(c.a);
    }
  }
  return rgba;
}

void AppIcon::ApplyTo(SDL_Window* window) {
  constexpr int kWindowIconSize = 128;
  std::vector<std::uint8_t> rgba = Rgba(kWindowIconSize);
  // The surface borrows rgba's memory, so the vector must outlive it.
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(rgba.data(), kWindowIconSize, kWindowIconSize, 32,
                                                            kWindowIconSize * 4, SDL_PIXELFORMAT_RGBA32);
  if (surface == nullptr) return;  // a window without its icon still plays
  SDL_SetWindowIcon(window, surface);
  SDL_FreeSurface(surface);
}

}  // namespace cubiklo::desktop
