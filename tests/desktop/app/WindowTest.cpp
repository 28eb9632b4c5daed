// Whether the frame loop draws or sleeps in the event queue, from the window's flags alone.

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "desktop/app/Window.h"

namespace cubiklo::desktop {
namespace {

// One window state: `name` becomes the test's suffix, and `obscured` is the answer expected for
// `flags`.
struct FlagsCase {
  const char* name;
  Uint32 flags;
  bool obscured;
};

// gtest finds this by argument-dependent lookup, so a failure shows the case's name instead of the
// struct's raw bytes.
void PrintTo(const FlagsCase& c, std::ostream* os) { *os << c.name; }

class WindowFlags : public testing::TestWithParam<FlagsCase> {};

TEST_P(WindowFlags, OnlyAMinimisedOrHiddenWindowStopsDrawing) {
  // Called on the class with plain flags, so no window or video driver is needed.
  EXPECT_EQ(Window::ObscuredBy(GetParam().flags), GetParam().obscured);
}

// Part of every case below, so none of these three flags may sway the answer.
constexpr Uint32 kOpen = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;

// Minimised wins over shown and fullscreen: a window with both SHOWN and MINIMIZED counts as
// obscured, so SHOWN alone cannot settle it.
INSTANTIATE_TEST_SUITE_P(
    States, WindowFlags,
    testing::Values(FlagsCase{"Shown", kOpen | SDL_WINDOW_SHOWN, false},
                    FlagsCase{"ShownWithFocus",
                              kOpen | SDL_WINDOW_SHOWN | SDL_WINDOW_INPUT_FOCUS | SDL_WINDOW_MOUSE_FOCUS, false},
                    FlagsCase{"Fullscreen", kOpen | SDL_WINDOW_SHOWN | SDL_WINDOW_FULLSCREEN_DESKTOP, false},
                    FlagsCase{"Maximised", kOpen | SDL_WINDOW_SHOWN | SDL_WINDOW_MAXIMIZED, false},
                    FlagsCase{"Minimised", kOpen | SDL_WINDOW_SHOWN | SDL_WINDOW_MINIMIZED, true},
                    FlagsCase{"MinimisedFromFullscreen",
                              kOpen | SDL_WINDOW_SHOWN | SDL_WINDOW_FULLSCREEN_DESKTOP | SDL_WINDOW_MINIMIZED, true},
                    FlagsCase{"Hidden", kOpen | SDL_WINDOW_HIDDEN, true},
                    FlagsCase{"HiddenAndMinimised", kOpen | SDL_WINDOW_HIDDEN | SDL_WINDOW_MINIMIZED, true}),
    [](const testing::TestParamInfo<FlagsCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace cubiklo::desktop
