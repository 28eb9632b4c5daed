#pragma once
// Where the window opens, from what the player left last time and the displays there are now.
//
// A first start takes about three quarters of the first display's usable area (the screen
// less its panels and docks), centred, in the display's own shape. A remembered window comes
// back where it was, unless no display shows enough of it to grab (a monitor unplugged since,
// a resolution lowered): then it opens as on a first start. A remembered size larger than the
// display it sits on is shrunk to fit and moved fully onto it. All in screen points.

#include <optional>
#include <span>

namespace cubiklo::desktop {

struct ScreenRect {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
  constexpr bool operator==(const ScreenRect&) const = default;
};

struct Placement {
  ScreenRect rect;
  bool centred = false;  // no display to place it on: the system centres it
  constexpr bool operator==(const Placement&) const = default;
};

class WindowPlacement {
 public:
  // With no display to measure, the window the game opened before it measured any.
  static constexpr int kFallbackWidth = 1280;
  static constexpr int kFallbackHeight = 720;
  // Share of the usable area the first window takes.
  static constexpr double kFirstShareOfArea = 0.75;
  // A window shows at least this much of itself on some display to count as on it.
  static constexpr int kMinVisibleWidth = 96;
  static constexpr int kMinVisibleHeight = 48;
  // The smallest window the game opens (SDL's own minimum size is set to it).
  static constexpr int kMinWidth = 320;
  static constexpr int kMinHeight = 240;

  // The first start's window on a display with this usable area.
  [[nodiscard]] static ScreenRect FirstStart(const ScreenRect& usable);
  // `window` moved to the middle of `display`.
  [[nodiscard]] static ScreenRect CentredOn(ScreenRect window, const ScreenRect& display);

  // The window to open: the remembered one checked against the displays' usable areas, or
  // the first start's on the first display. `usable` is empty when the system tells nothing:
  // a remembered window is then taken as it is, else the fallback size is centred.
  [[nodiscard]] static Placement Choose(const std::optional<ScreenRect>& remembered,
                                        std::span<const ScreenRect> usable);

  // How much of `window` lies on `display`, in square points.
  [[nodiscard]] static long long Overlap(const ScreenRect& window, const ScreenRect& display);
};

}  // namespace cubiklo::desktop
