// Where the window opens: the first start's three quarters of the usable area, a remembered
// place kept while a display shows it, moved back when none does, shrunk when too large.

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "desktop/app/WindowPlacement.h"

namespace cubiklo::desktop {

// Failures name a window by its size and place.
void PrintTo(const ScreenRect& r, std::ostream* os) { *os << r.width << "x" << r.height << "@" << r.x << "," << r.y; }

namespace {

struct FirstStartCase {
  const char* name;
  ScreenRect usable;
  ScreenRect window;
};
void PrintTo(const FirstStartCase& c, std::ostream* os) { *os << c.name; }

class FirstStart : public testing::TestWithParam<FirstStartCase> {};

TEST_P(FirstStart, TakesThreeQuartersOfTheUsableAreaCentred) {
  const FirstStartCase& c = GetParam();
  const ScreenRect window = WindowPlacement::FirstStart(c.usable);
  EXPECT_EQ(window, c.window);
  if (window.width > WindowPlacement::kMinWidth && window.height > WindowPlacement::kMinHeight) {
    const double share = static_cast<double>(window.width) * window.height / (c.usable.width * c.usable.height);
    EXPECT_NEAR(share, WindowPlacement::kFirstShareOfArea, 0.01);
  }
  // Centred: the margins on either side differ by at most the odd point.
  EXPECT_LE(std::abs((window.x - c.usable.x) - (c.usable.x + c.usable.width - window.x - window.width)), 1);
  EXPECT_LE(std::abs((window.y - c.usable.y) - (c.usable.y + c.usable.height - window.y - window.height)), 1);
}

INSTANTIATE_TEST_SUITE_P(
    Displays, FirstStart,
    testing::Values(FirstStartCase{"Hd", {0, 0, 1280, 720}, {85, 48, 1109, 624}},
                    FirstStartCase{"FullHdUnderATopPanel", {0, 27, 1920, 1053}, {128, 97, 1663, 912}},
                    FirstStartCase{"SecondDisplayToTheLeft", {-1600, 0, 1600, 1200}, {-1493, 80, 1386, 1039}},
                    FirstStartCase{"Portrait", {0, 0, 1080, 1920}, {72, 128, 935, 1663}},
                    // Never below the least window, even on a display smaller than it.
                    FirstStartCase{"Tiny", {0, 0, 300, 200}, {-10, -20, 320, 240}}),
    [](const testing::TestParamInfo<FirstStartCase>& info) { return std::string(info.param.name); });

struct ChooseCase {
  const char* name;
  std::optional<ScreenRect> remembered;
  std::vector<ScreenRect> usable;
  Placement expected;
};
void PrintTo(const ChooseCase& c, std::ostream* os) { *os << c.name; }

class Choose : public testing::TestWithParam<ChooseCase> {};

TEST_P(Choose, KeepsMovesBackOrShrinksTheRememberedWindow) {
  const ChooseCase& c = GetParam();
  const Placement placed = WindowPlacement::Choose(c.remembered, c.usable);
  EXPECT_EQ(placed.rect, c.expected.rect);
  EXPECT_EQ(placed.centred, c.expected.centred);
}

const std::vector<ScreenRect> kOne = {{0, 0, 1280, 720}};
// A second display to the right of the first, a little taller.
const std::vector<ScreenRect> kTwo = {{0, 0, 1280, 720}, {1280, 0, 1920, 1080}};
const ScreenRect kHdFirst{85, 48, 1109, 624};

INSTANTIATE_TEST_SUITE_P(
    Cases, Choose,
    testing::Values(
        ChooseCase{"NothingRememberedOpensAsOnAFirstStart", std::nullopt, kOne, {kHdFirst, false}},
        ChooseCase{"NoDisplayToldCentresTheFallback", std::nullopt, {}, {{0, 0, 1280, 720}, true}},
        ChooseCase{"NoDisplayToldTakesTheRememberedAsItIs", ScreenRect{5000, 10, 800, 600}, {}, {{5000, 10, 800, 600}}},
        ChooseCase{"OnTheDisplayStaysWhereItWas", ScreenRect{100, 50, 800, 600}, kOne, {{100, 50, 800, 600}}},
        // Mostly off the edge is fine while enough of it shows to grab.
        ChooseCase{"HalfOffTheEdgeStays", ScreenRect{900, 300, 800, 600}, kOne, {{900, 300, 800, 600}}},
        ChooseCase{"ACornerTooSmallToGrabGoesBack", ScreenRect{1200, 690, 800, 600}, kOne, {kHdFirst}},
        ChooseCase{"OnAnUnpluggedDisplayGoesBack", ScreenRect{1500, 100, 1200, 800}, kOne, {kHdFirst}},
        ChooseCase{"OnTheSecondDisplayStays", ScreenRect{1500, 100, 1200, 800}, kTwo, {{1500, 100, 1200, 800}}},
        ChooseCase{"AboveEveryDisplayGoesBack", ScreenRect{0, -900, 800, 600}, kTwo, {kHdFirst}},
        // Too large for the display it is on: shrunk to it and moved fully onto it.
        ChooseCase{"TooLargeIsShrunk", ScreenRect{40, 30, 2560, 1440}, kOne, {{0, 0, 1280, 720}}},
        ChooseCase{"TooWideIsShrunkAndKeepsItsHeight", ScreenRect{200, 60, 1600, 600}, kOne, {{0, 60, 1280, 600}}},
        ChooseCase{"TooLargeOnTheSecondDisplayIsShrunkToThatOne",
                   ScreenRect{1400, 20, 2560, 1440},
                   kTwo,
                   {{1280, 0, 1920, 1080}}},
        ChooseCase{"AcrossTwoDisplaysStays", ScreenRect{1000, 100, 1500, 1000}, kTwo, {{1000, 100, 1500, 1000}}},
        // Too large and across both displays: the one showing more of it decides.
        ChooseCase{"TooLargeAcrossTwoDisplaysGoesWithTheLargerPart",
                   ScreenRect{1000, 100, 2000, 1000},
                   kTwo,
                   {{1280, 80, 1920, 1000}}}),
    [](const testing::TestParamInfo<ChooseCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace cubiklo::desktop
