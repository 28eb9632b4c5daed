/*
 * Carries the window's place between the stored preferences and WindowSettings. Recall lets the
 * command line's options win and passes each stored number through a range check. Remember applies
 * the same size limits before it writes, and leaves the fullscreen key alone.
 */
#include "desktop/app/WindowMemory.h"

#include <optional>

namespace cubiklo::desktop {
namespace {

std::optional<int> Stored(const engine::Prefs& prefs, const char* key, int low, int high) {
  if (!prefs.HasKey(key)) return std::nullopt;
  const int value = prefs.GetInt(key);
  if (value < low || value > high) return std::nullopt;
  return value;
}

bool Fits(int width, int height) {
  return width >= AppOptions::kMinWidth && width <= AppOptions::kMaxSide && height >= AppOptions::kMinHeight &&
         height <= AppOptions::kMaxSide;
}

}  // namespace

WindowSettings WindowMemory::Recall(const engine::Prefs& prefs, const AppOptions& options) {
  WindowSettings settings;
  settings.width = options.width;
  settings.height = options.height;
  settings.fullscreen = options.fullscreen.value_or(prefs.GetInt(kFullscreenKey, 0) != 0);
  const std::optional<int> width = Stored(prefs, kWidthKey, AppOptions::kMinWidth, AppOptions::kMaxSide);
  const std::optional<int> height = Stored(prefs, kHeightKey, AppOptions::kMinHeight, AppOptions::kMaxSide);
  if (width && height) {
    const std::optional<int> x = Stored(prefs, kXKey, -kMaxOffset, kMaxOffset);
    const std::optional<int> y = Stored(prefs, kYKey, -kMaxOffset, kMaxOffset);
    // Width and height count only as a pair. A missing coordinate becomes 0 as a filler: with x 50
    // and no y the corner is (50, 0), rememberedPosition is false, and Window::Create centres the
    // size instead.
    settings.remembered = ScreenRect{x.value_or(0), y.value_or(0), *width, *height};
    // Settings from before positions were kept hold a size only.
    settings.rememberedPosition = x && y;
  }
  // A size asked for on the command line is a window of that size, not a maximised one.
  settings.maximised = !options.width && !options.height && prefs.GetInt(kMaximisedKey, 0) != 0;
  return settings;
}

void WindowMemory::Remember(engine::Prefs& prefs, const Window& window) {
  const ScreenRect normal = window.NormalRect();
  // Returns before the first write, so the earlier place and maximised state stay stored together.
  if (!Fits(normal.width, normal.height)) return;
  prefs.SetInt(kXKey, normal.x);
  prefs.SetInt(kYKey, normal.y);
  prefs.SetInt(kWidthKey, normal.width);
  prefs.SetInt(kHeightKey, normal.height);
  prefs.SetInt(kMaximisedKey, window.maximised() ? 1 : 0);
}

}  // namespace cubiklo::desktop
