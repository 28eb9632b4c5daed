/*
 * Works out where a window opens by arithmetic on rectangles alone, without asking the window
 * system. Choose takes the display that shows most of the remembered window and fits the window to
 * it; if none shows enough, FirstStart makes a new one on the first display. Intersection
 * underlies both the visibility test and the area comparison.
 */
#include "desktop/app/WindowPlacement.h"

#include <algorithm>
#include <cmath>

namespace cubiklo::desktop {
namespace {

struct Span {
  int width = 0;
  int height = 0;
};

// The part of `window` on `display`; zero sides when they do not meet.
Span Intersection(const ScreenRect& window, const ScreenRect& display) {
  const int left = std::max(window.x, display.x);
  const int right = std::min(window.x + window.width, display.x + display.width);
  const int top = std::max(window.y, display.y);
  const int bottom = std::min(window.y + window.height, display.y + display.height);
  // A window at x 1800, 400 wide, shares 120 with a display from 0 to 1920. Apart, the differences
  // turn negative; uncut, two of them would multiply to a positive area in Overlap.
  return {std::max(0, right - left), std::max(0, bottom - top)};
}

bool ShowsEnough(const ScreenRect& window, const ScreenRect& display) {
  // A window smaller than the visible minimum must show whole. The tests against 0 turn away a
  // window with an empty side, which would otherwise pass.
  const Span part = Intersection(window, display);
  return part.width >= std::min(window.width, WindowPlacement::kMinVisibleWidth) &&
         part.height >= std::min(window.height, WindowPlacement::kMinVisibleHeight) && part.width > 0 &&
         part.height > 0;
}

// Shrunk to the display if larger, then moved fully onto it.
ScreenRect FitInto(ScreenRect window, const ScreenRect& display) {
  // A window that fits by size keeps its place, even if it hangs over an edge.
  if (window.width <= display.width && window.height <= display.height) return window;
  window.width = std::min(window.width, std::max(display.width, WindowPlacement::kMinWidth));
  window.height = std::min(window.height, std::max(display.height, WindowPlacement::kMinHeight));
  // Clamp needs its upper bound no lower than its lower one. If the minimum width exceeds the
  // display, the inner max pins the window to the left edge.
  window.x = std::clamp(window.x, display.x, std::max(display.x, display.x + display.width - window.width));
  window.y = std::clamp(window.y, display.y, std::max(display.y, display.y + display.height - window.height));
  return window;
}

}  // namespace

long long WindowPlacement::Overlap(const ScreenRect& window, const ScreenRect& display) {
  const Span part = Intersection(window, display);
  // Widened before multiplying: 65536 x 65536 no longer fits a 32-bit int.
  return static_cast<long long>(part.width) * part.height;
}

ScreenRect WindowPlacement::FirstStart(const ScreenRect& usable) {
  // The same share of each side keeps the display's shape and gives the share of its area.
  const double side = std::sqrt(kFirstShareOfArea);
  ScreenRect window;
  window.width = std::max(kMinWidth, static_cast<int>(std::lround(usable.width * side)));
  window.height = std::max(kMinHeight, static_cast<int>(std::lround(usable.height * side)));
  return CentredOn(window, usable);
}

ScreenRect WindowPlacement::CentredOn(ScreenRect window, const ScreenRect& display) {
  window.x = display.x + (display.width - window.width) / 2;
  window.y = display.y + (display.height - window.height) / 2;
  return window;
}

Placement WindowPlacement::Choose(const std::optional<ScreenRect>& remembered, std::span<const ScreenRect> usable) {
  if (usable.empty()) {
    if (remembered) return {*remembered, false};
    return {{0, 0, kFallbackWidth, kFallbackHeight}, true};
  }
  if (!remembered) return {FirstStart(usable.front()), false};
  const ScreenRect* best = nullptr;
  for (const ScreenRect& display : usable) {
    if (!ShowsEnough(*remembered, display)) continue;
    // Strictly greater, so on a tie the earlier display stays.
    if (best == nullptr || Overlap(*remembered, display) > Overlap(*remembered, *best)) best = &display;
  }
  if (best == nullptr) return {FirstStart(usable.front()), false};
  return {FitInto(*remembered, *best), false};
}

}  // namespace cubiklo::desktop
