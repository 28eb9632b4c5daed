#pragma once
// The game's icon, drawn with the UI's own icon shapes: a happy boss on a tiled office
// floor, the office's first ring around him, and a coin. The window carries it and the build
// writes it at the desktop's icon sizes (tools/draw-icons).

#include <cstdint>
#include <vector>

struct SDL_Window;

namespace cubiklo::desktop {

class AppIcon {
 public:
  static constexpr int kMinSize = 16;
  static constexpr int kMaxSize = 512;

  // Straight-alpha RGBA rows, top row first, `size` by `size` (clamped to the limits above).
  [[nodiscard]] static std::vector<std::uint8_t> Rgba(int size);
  // Gives the window the icon at the size window managers scale down from.
  static void ApplyTo(SDL_Window* window);
};

}  // namespace cubiklo::desktop
