#pragma once
// Anything drawn in a UI tree with a colour; raycastTarget makes it catch the pointer.

#include "engine/Component.h"
#include "engine/Math.h"

namespace engine {

class Graphic : public Component {
 public:
  Color color{1, 1, 1, 1};
  bool raycastTarget = false;
};

}  // namespace engine
