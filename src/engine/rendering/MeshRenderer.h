#pragma once
// What the renderer draws for a scene object: a model of the game's catalogue, tinted.
// `part` names a single part of the model to draw (a sign that switches on and off with its
// own object); otherwise every part is drawn except those in `hiddenParts`.

#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"

namespace engine {

class MeshRenderer : public Component {
 public:
  std::string model;
  std::string part;
  std::vector<std::string> hiddenParts;
  Color tint{1, 1, 1, 1};
  bool visible = true;  // renderers can be hidden without deactivating their object
};

}  // namespace engine
