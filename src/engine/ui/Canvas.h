#pragma once
// Root of a UI tree. Screen-space canvases are laid out at a reference resolution and
// scaled to the window by the renderer; world-space canvases sit in the scene and are
// drawn at their transform, `worldUnitsPerPixel` world units per canvas unit.

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/ui/RectTransform.h"

namespace engine {

enum class RenderMode { ScreenSpace, WorldSpace };

class Canvas : public Component {
 public:
  RenderMode renderMode = RenderMode::ScreenSpace;
  Vec2 referenceResolution{1280.0f, 720.0f};
  // Layout size in canvas units, set by the desktop layer from the window's aspect.
  Vec2 size{1280.0f, 720.0f};
  int sortingOrder = 0;
  float worldUnitsPerPixel = 0.01f;

  [[nodiscard]] Rect RootRect() const { return {0, 0, size.x, size.y}; }
};

}  // namespace engine
