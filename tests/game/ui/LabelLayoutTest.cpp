// The floating amounts' layout: none covers another, a panel of the HUD or the screen's edge,
// and each stays near where it was wanted.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "game/ui/LabelLayout.h"

namespace cubiklo {
namespace {

using engine::Rect;
using engine::Vec2;

constexpr Rect kScreen{0, 0, 1280, 720};
constexpr float kW = 80;
constexpr float kH = 34;

Rect Label(float cx, float cy) { return {cx - kW / 2, cy - kH / 2, kW, kH}; }

struct LayoutCase {
  const char* name;
  std::vector<Rect> obstacles;               // the HUD's panels
  std::vector<Rect> wanted;                  // the labels, oldest first
  std::vector<bool> placed;                  // whether each finds a place
  std::vector<std::optional<Vec2>> offsets;  // where given, the exact move expected
};

class LabelLayoutTest : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(LabelLayoutTest, NothingOverlapsAndEachStaysNearItsOwner) {
  const LayoutCase& c = GetParam();
  LabelLayout layout(kScreen, c.obstacles);
  std::vector<Rect> taken;
  for (std::size_t i = 0; i < c.wanted.size(); ++i) {
    SCOPED_TRACE("label " + std::to_string(i));
    const std::optional<Vec2> move = layout.Place(c.wanted[i]);
    ASSERT_EQ(move.has_value(), static_cast<bool>(c.placed[i]));
    if (!move) continue;
    const Rect& w = c.wanted[i];
    const Rect r{w.x + move->x, w.y + move->y, w.width, w.height};
    if (i < c.offsets.size() && c.offsets[i]) {
      EXPECT_NEAR(move->x, c.offsets[i]->x, 1e-3f);
      EXPECT_NEAR(move->y, c.offsets[i]->y, 1e-3f);
    }
    EXPECT_GE(r.x, kScreen.x - 1e-3f);
    EXPECT_GE(r.y, kScreen.y - 1e-3f);
    EXPECT_LE(r.x + r.width, kScreen.width + 1e-3f);
    EXPECT_LE(r.y + r.height, kScreen.height + 1e-3f);
    for (const Rect& o : c.obstacles) EXPECT_FALSE(LabelLayout::Overlap(r, o)) << "covers a panel";
    for (const Rect& t : taken) EXPECT_FALSE(LabelLayout::Overlap(r, t)) << "covers an older label";
    // Near its owner: within two label sizes of where it was wanted once inside the screen.
    const float inX = std::clamp(w.x, kScreen.x, kScreen.width - w.width);
    const float inY = std::clamp(w.y, kScreen.y, kScreen.height - w.height);
    EXPECT_LE(std::fabs(r.x - inX), 2 * (kW + 4) + 1e-3f);
    EXPECT_LE(std::fabs(r.y - inY), 2 * (kH + 4) + 1e-3f);
    taken.push_back(r);
  }
  EXPECT_EQ(layout.placed().size(), taken.size());
}

// The HUD's star at the end of the money bar, and the calendar in the top right corner.
const Rect kStar{337, 579, 34, 34};
const Rect kCalendar{1085, 592, 170, 112};

INSTANTIATE_TEST_SUITE_P(
    Cases, LabelLayoutTest,
    ::testing::Values(LayoutCase{"alone_it_stays_put", {}, {Label(640, 360)}, {true}, {Vec2{0, 0}}},
                      // "-35 $" over "+2 $": the newer one rises clear by half steps.
                      LayoutCase{"two_on_one_spot_stack",
                                 {},
                                 {Label(640, 360), Label(640, 360)},
                                 {true, true},
                                 {Vec2{0, 0}, Vec2{0, kH + 4}}},
                      LayoutCase{"a_near_miss_moves_less", {}, {Label(640, 360), Label(650, 370)}, {true, true}, {}},
                      LayoutCase{"side_by_side_neither_moves",
                                 {},
                                 {Label(500, 360), Label(600, 360)},
                                 {true, true},
                                 {Vec2{0, 0}, Vec2{0, 0}}},
                      // "-40 $" landing on the HUD's star is moved off it.
                      LayoutCase{"off_the_hud_star", {kStar}, {Label(354, 596)}, {true}, {}},
                      LayoutCase{
                          "under_the_calendar", {kCalendar}, {Label(1170, 640), Label(1170, 640)}, {true, true}, {}},
                      // Past the window's edge it is pushed back in, however far out.
                      LayoutCase{"pushed_in_from_the_left", {}, {Label(-30, 360)}, {true}, {Vec2{70, 0}}},
                      LayoutCase{"pushed_down_from_the_top", {}, {Label(640, 740)}, {true}, {Vec2{0, -37}}},
                      // A crowd on one spot: each takes a free place near it, and the rest show nothing.
                      LayoutCase{"a_crowd_fills_round_and_the_rest_wait",
                                 {},
                                 std::vector<Rect>(40, Label(640, 360)),
                                 [] {
                                   std::vector<bool> placed(40, true);
                                   for (std::size_t i = 25; i < placed.size(); ++i) placed[i] = false;
                                   return placed;
                                 }(),
                                 {}},
                      // A label with no size or a place that is no number is not placed.
                      LayoutCase{"empty_or_broken_is_skipped",
                                 {},
                                 {Rect{10, 10, 0, 20}, Rect{std::nanf(""), 10, 20, 20}},
                                 {false, false},
                                 {}}),
    [](const ::testing::TestParamInfo<LayoutCase>& info) { return std::string(info.param.name); });

// Labels placed in an earlier frame keep their place while it stays free, so the layout does
// not jump from frame to frame.
TEST(LabelLayoutStability, APreviousPlaceIsKeptWhileFree) {
  LabelLayout first(kScreen, {});
  ASSERT_TRUE(first.Place(Label(640, 360)));
  const std::optional<Vec2> moved = first.Place(Label(640, 360));
  ASSERT_TRUE(moved);
  // Next frame the older label has gone: the newer keeps its place instead of dropping back.
  LabelLayout next(kScreen, {});
  const std::optional<Vec2> kept = next.Place(Label(640, 360), moved);
  ASSERT_TRUE(kept);
  EXPECT_EQ(kept->x, moved->x);
  EXPECT_EQ(kept->y, moved->y);
  // A previous place now taken by a panel is given up for a free one.
  const Rect panel{600, 360 + kH / 2, 80, 80};
  LabelLayout blocked(kScreen, {panel});
  const std::optional<Vec2> elsewhere = blocked.Place(Label(640, 360), moved);
  ASSERT_TRUE(elsewhere);
  EXPECT_FALSE(LabelLayout::Overlap(Rect{600 + elsewhere->x, 343 + elsewhere->y, kW, kH}, panel));
}

// A full office's crowd over a screen with panels of every kind (inside, across the edge,
// beyond it, one with no area): no placed label covers a panel or an older label, and each
// stays on the screen, however the labels and panels fall across the layout's cells.
TEST(LabelLayoutCrowd, NothingOverlapsInABigCrowd) {
  const std::vector<Rect> panels = {kStar,
                                    kCalendar,
                                    Rect{-40, 200, 120, 300},
                                    Rect{1200, -30, 200, 90},
                                    Rect{-500, -500, 100, 100},
                                    Rect{500, 500, 0, 40},
                                    Rect{300, 64, 64, 64}};
  LabelLayout layout(kScreen, panels);
  std::vector<Rect> taken;
  std::uint32_t seed = 12345;
  const auto next = [&seed](float range) {
    seed = seed * 1664525u + 1013904223u;
    return static_cast<float>(seed >> 8) / static_cast<float>(1u << 24) * range;
  };
  int placed = 0;
  for (int i = 0; i < 600; ++i) {
    const Rect wanted = Label(next(1400.0f) - 60.0f, next(800.0f) - 40.0f);
    const std::optional<Vec2> move = layout.Place(wanted);
    if (!move) continue;
    ++placed;
    const Rect r{wanted.x + move->x, wanted.y + move->y, wanted.width, wanted.height};
    EXPECT_GE(r.x, kScreen.x - 1e-3f);
    EXPECT_GE(r.y, kScreen.y - 1e-3f);
    EXPECT_LE(r.x + r.width, kScreen.width + 1e-3f);
    EXPECT_LE(r.y + r.height, kScreen.height + 1e-3f);
    for (const Rect& o : panels) EXPECT_FALSE(LabelLayout::Overlap(r, o)) << "label " << i << " covers a panel";
    for (const Rect& t : taken) EXPECT_FALSE(LabelLayout::Overlap(r, t)) << "label " << i << " covers another";
    taken.push_back(r);
  }
  EXPECT_GT(placed, 100) << "the screen takes many";
  EXPECT_LT(placed, 600) << "and not all";
}

}  // namespace
}  // namespace cubiklo
