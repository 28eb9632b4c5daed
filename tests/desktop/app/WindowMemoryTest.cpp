// What the window's stored settings and the command line make of the next window.

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "desktop/app/WindowMemory.h"

namespace cubiklo::desktop {
namespace {

// One set of stored values and command-line options, with the window settings they must give.
// rememberedPosition tells whether the stored place counts; in rows where remembered is empty its
// value is not compared.
struct RecallCase {
  const char* name;
  std::vector<std::pair<const char*, int>> stored;
  AppOptions options;
  std::optional<ScreenRect> remembered;
  bool rememberedPosition;
  bool maximised;
  bool fullscreen;
};
// GoogleTest finds this by the argument's type and prints the row's name in failures instead of
// the raw bytes of the struct.
void PrintTo(const RecallCase& c, std::ostream* os) { *os << c.name; }

AppOptions Sized(int width, int height) {
  AppOptions o;
  o.width = width;
  o.height = height;
  return o;
}

// Passing false differs from leaving the option unset: false overrides a stored fullscreen, while
// unset lets the stored value through.
AppOptions Fullscreen(bool on) {
  AppOptions o;
  o.fullscreen = on;
  return o;
}

class Recall : public testing::TestWithParam<RecallCase> {};

TEST_P(Recall, ReadsWhatTheLastRunLeft) {
  const RecallCase& c = GetParam();
  engine::MemoryPrefs prefs;
  // The store starts empty for each row, so a key the row leaves out is truly absent, not zero.
  for (const auto& [key, value] : c.stored) prefs.SetInt(key, value);
  const WindowSettings settings = WindowMemory::Recall(prefs, c.options);
  EXPECT_EQ(settings.remembered, c.remembered);
  if (c.remembered) {
    EXPECT_EQ(settings.rememberedPosition, c.rememberedPosition);
  }
  EXPECT_EQ(settings.maximised, c.maximised);
  EXPECT_EQ(settings.fullscreen, c.fullscreen);
  // These come from the options unchanged, even when a size was remembered. The stored size is
  // reported apart from them, in remembered.
  EXPECT_EQ(settings.width, c.options.width);
  EXPECT_EQ(settings.height, c.options.height);
}

// A negative x is a valid place, since a screen to the left of the main one has negative
// coordinates.
const std::vector<std::pair<const char*, int>> kPlaced = {
    {"window.x", -300}, {"window.y", 40}, {"window.width", 900}, {"window.height", 560}};

// Size and place are judged apart. A width of 100 is out of range, so the whole rectangle is
// dropped, even though the height of 700 is accepted elsewhere. An x of 1000000 loses only the
// place: x becomes 0, y stays 5, the size is kept and rememberedPosition turns false. With a size
// on the command line the stored 800 x 600 is still reported, but maximised is cleared. The names
// become part of the test names, so they must be unique and hold no spaces.
INSTANTIATE_TEST_SUITE_P(
    Cases, Recall,
    testing::Values(RecallCase{"NothingStored", {}, {}, std::nullopt, true, false, false},
                    RecallCase{"PlaceAndSize", kPlaced, {}, ScreenRect{-300, 40, 900, 560}, true, false, false},
                    RecallCase{"Maximised",
                               {{"window.x", 10},
                                {"window.y", 20},
                                {"window.width", 800},
                                {"window.height", 600},
                                {"window.maximized", 1}},
                               {},
                               ScreenRect{10, 20, 800, 600},
                               true,
                               true,
                               false},
                    // Settings from before places were kept: a size, opened centred.
                    RecallCase{"SizeOnly",
                               {{"window.width", 1000}, {"window.height", 700}},
                               {},
                               ScreenRect{0, 0, 1000, 700},
                               false,
                               false,
                               false},
                    RecallCase{"SizeOutOfRangeIsLeftOut",
                               {{"window.width", 100}, {"window.height", 700}},
                               {},
                               std::nullopt,
                               true,
                               false,
                               false},
                    RecallCase{"PlaceOutOfRangeIsLeftOut",
                               {{"window.x", 1000000}, {"window.y", 5}, {"window.width", 900}, {"window.height", 560}},
                               {},
                               ScreenRect{0, 5, 900, 560},
                               false,
                               false,
                               false},
                    // The command line's size wins, and is not a maximised window.
                    RecallCase{"CommandLineSizeIsNotMaximised",
                               {{"window.width", 800}, {"window.height", 600}, {"window.maximized", 1}},
                               Sized(1280, 720),
                               ScreenRect{0, 0, 800, 600},
                               false,
                               false,
                               false},
                    RecallCase{"StoredFullscreen", {{"window.fullscreen", 1}}, {}, std::nullopt, true, false, true},
                    RecallCase{"WindowedWinsOverAStoredFullscreen",
                               {{"window.fullscreen", 1}},
                               Fullscreen(false),
                               std::nullopt,
                               true,
                               false,
                               false}),
    [](const testing::TestParamInfo<RecallCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace cubiklo::desktop
