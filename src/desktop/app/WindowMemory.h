#pragma once
// The window's place as the player's settings keep it: its normal position and size (neither
// maximised nor fullscreen), whether it was maximised, and fullscreen. The command line's
// sides and fullscreen win for one run; stored values out of range (an old or hand-edited
// file) are left out as if never stored.

#include "desktop/app/AppOptions.h"
#include "desktop/app/Window.h"
#include "engine/Prefs.h"

namespace cubiklo::desktop {

class WindowMemory {
 public:
  static constexpr const char* kXKey = "window.x";
  static constexpr const char* kYKey = "window.y";
  static constexpr const char* kWidthKey = "window.width";
  static constexpr const char* kHeightKey = "window.height";
  static constexpr const char* kMaximisedKey = "window.maximized";
  static constexpr const char* kFullscreenKey = "window.fullscreen";
  // Displays reach this far from the primary one's corner, and no further.
  static constexpr int kMaxOffset = 4 * AppOptions::kMaxSide;

  [[nodiscard]] static WindowSettings Recall(const engine::Prefs& prefs, const AppOptions& options);
  // Stores the window's normal place and its maximised state; a size the next start would
  // refuse (a window system's odd one) is not stored.
  static void Remember(engine::Prefs& prefs, const Window& window);
};

}  // namespace cubiklo::desktop
