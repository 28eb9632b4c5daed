#pragma once
// Finds the button a script means. By label: the texts under the button as the player reads
// them in the current language, searched in the order the UI dispatcher tries controls
// (screen-space canvases from the highest sorting order down, then world-space ones; in each
// tree children before parents, later siblings before earlier ones), so the first match is
// the one a pointer would reach first. By path: the object at a path from a scene root.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Math.h"

namespace engine {
class World;
class Button;
class Canvas;
}  // namespace engine

namespace cubiklo::desktop {

class ButtonFinder {
 public:
  // Visible means active in the hierarchy, enabled and interactable; `includeHidden` also
  // takes the others (to tell the script's author why nothing was clicked).
  [[nodiscard]] static engine::Button* ByLabel(const engine::World& world, std::string_view label,
                                               bool includeHidden = false);
  // The button at `path`; nullptr with the reason in `why`.
  [[nodiscard]] static engine::Button* ByPath(const engine::World& world, std::string_view path, std::string& why);
  // The shown (active and enabled) texts under the button, itself included, trimmed;
  // `includeHidden` takes the others too.
  [[nodiscard]] static std::vector<std::string> Labels(const engine::Button& button, bool includeHidden = false);
  [[nodiscard]] static bool Visible(const engine::Button& button);
  // Canvases that draw on their own (not nested in another), topmost first.
  [[nodiscard]] static std::vector<engine::Canvas*> CanvasesTopFirst(const engine::World& world);
  // The centre of a button on a screen-space canvas in window pixels (y down); empty for
  // buttons on world-space canvases or outside any canvas.
  [[nodiscard]] static std::optional<engine::Vec2> ScreenCentre(const engine::Button& button, engine::Vec2 window);
  // Blanks, tabs and line breaks off both ends.
  [[nodiscard]] static std::string_view Trim(std::string_view text);
};

}  // namespace cubiklo::desktop
