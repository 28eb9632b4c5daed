#pragma once
// Whether there is a screen to open the window on. With no X display, no Wayland compositor
// and no video driver chosen, SDL would fall back to a driver that draws nowhere and the
// game would run unseen for ever: better to stop with one line. Naming a driver in
// SDL_VIDEODRIVER (offscreen, kmsdrm, ...) always goes ahead.

#include <functional>
#include <string>

namespace cubiklo::desktop {

class DisplayCheck {
 public:
  using Environment = std::function<const char*(const char*)>;

  // Empty when the window can be shown (or a driver was asked for), else why not.
  [[nodiscard]] static std::string Missing(const Environment& environment);
  [[nodiscard]] static std::string Missing();
};

}  // namespace cubiklo::desktop
