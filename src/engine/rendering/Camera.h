#pragma once
// An orthographic camera looking along its object's +z axis.

#include "engine/Component.h"
#include "engine/Math.h"

namespace engine {

class Camera : public Component {
 public:
  float orthographicSize = 5.0f;  // half the view height in world units
  float nearClip = 0.1f;
  float farClip = 200.0f;
  Color background = Color::Hex(0xCFE8E3);
  int depth = 0;  // cameras draw in increasing depth
};

}  // namespace engine
