/*
 * Renders the app icon at several sizes and checks the raw RGBA bytes: the buffer length, clear
 * corners, an opaque middle and enough distinct colours. Each case pairs the size asked for with
 * the size expected back, so one test body covers both supported sizes and requests that must be
 * clamped.
 */
#include <gtest/gtest.h>

#include <cstddef>
#include <set>
#include <utility>
#include <vector>

#include "desktop/app/AppIcon.h"

namespace cubiklo::desktop {
namespace {

// The two differ where the request lies outside the supported range: asking for 1 must give
// kMinSize, and 100000 must give kMaxSize.
struct IconCase {
  int asked;
  int drawn;
};

class AppIconSize : public testing::TestWithParam<IconCase> {};

TEST_P(AppIconSize, IsARoundedPictureOnClearCorners) {
  const IconCase c = GetParam();
  const std::vector<std::uint8_t> rgba = AppIcon::Rgba(c.asked);
  const auto n = static_cast<std::size_t>(c.drawn);
  // Fatal on a mismatch, because the indexing below would run past a shorter buffer.
  ASSERT_EQ(rgba.size(), n * n * 4);
  // Four bytes per texel, alpha last: at n = 48, texel (1, 2) has its alpha at (2 * 48 + 1) * 4 +
  // 3 = 391.
  const auto alpha = [&](std::size_t x, std::size_t y) { return rgba[(y * n + x) * 4 + 3]; };
  // Rounded corners: the corner texels are clear, the middle and the edge middles covered.
  const std::size_t last = n - 1;
  const std::pair<std::size_t, std::size_t> corners[] = {{0, 0}, {last, 0}, {0, last}, {last, last}};
  for (const auto& [x, y] : corners) EXPECT_EQ(alpha(x, y), 0) << x << "," << y;

  EXPECT_EQ(alpha(n / 2, n / 2), 255);
  EXPECT_EQ(alpha(n / 2, n / 20 + 1), 255);
  std::set<unsigned> colours;
  for (std::size_t i = 0; i < n * n; ++i) {
    // Half-covered edge texels are left out, so antialiasing cannot make up the eight colours
    // asked for below.
    if (rgba[i * 4 + 3] == 255) colours.insert((rgba[i * 4] << 16) | (rgba[i * 4 + 1] << 8) | rgba[i * 4 + 2]);
  }
  EXPECT_GE(colours.size(), 8u) << "a flat icon: the painter's shapes did not draw";
}

INSTANTIATE_TEST_SUITE_P(Sizes, AppIconSize,
                         testing::Values(IconCase{48, 48}, IconCase{128, 128}, IconCase{256, 256},
                                         IconCase{1, AppIcon::kMinSize}, IconCase{100000, AppIcon::kMaxSize}));

}  // namespace
}  // namespace cubiklo::desktop
