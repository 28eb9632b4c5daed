#pragma once
// A UI picture: a named sprite from the game's catalogue (drawn in code by the desktop
// layer), tinted by its colour, optionally filled partially (progress bars).

#include <string>

#include "engine/ui/Graphic.h"

namespace engine {

enum class FillMethod { None, Horizontal, Vertical, Radial };

class Image : public Graphic {
 public:
  std::string sprite;  // empty: a plain rounded panel
  FillMethod fillMethod = FillMethod::None;
  float fillAmount = 1.0f;
  float cornerRadius = 12.0f;
};

}  // namespace engine
