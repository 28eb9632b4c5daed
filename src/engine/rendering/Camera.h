#pragma once
// An orthographic camera looking along its object's +z axis.

#include <optional>

#include "engine/Component.h"
#include "engine/Math.h"

namespace engine {

// A world box a view must show whole, inside the window less margins kept clear for the
// screen's panels (in units of a 720-unit-high screen canvas, so they follow the UI scale).
struct KeepInView {
  Vec3 min;
  Vec3 max;
  float top = 0.0f;
  float bottom = 0.0f;
  float left = 0.0f;
  float right = 0.0f;
};

class Camera : public Component {
 public:
  float orthographicSize = 5.0f;  // half the view height in world units
  // When set, a window of any shape widens the view as far as it takes to show this box;
  // the orthographic size stays the least it shows.
  std::optional<KeepInView> keepInView;
  // Window pixels per world unit at which the host last drew this camera; 0 where nothing
  // draws (headless). Written by the host while it reads the scene, hence mutable.
  mutable float drawnPixelsPerUnit = 0.0f;
  // The height in window pixels of that drawing, likewise; 0 where nothing draws.
  mutable int drawnViewportHeight = 0;
  // Where that view stood: the camera's position, moved in its own plane when the host
  // shifts the view to frame keepInView.
  mutable Vec3 drawnPosition;
  float nearClip = 0.1f;
  float farClip = 200.0f;
  Color background = Color::Hex(0xCFE8E3);
  int depth = 0;  // cameras draw in increasing depth
};

}  // namespace engine
