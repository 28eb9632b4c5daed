#pragma once
// A UI text. The desktop layer lays it out inside its RectTransform.

#include <string>

#include "engine/ui/Graphic.h"

namespace engine {

enum class TextAnchor {
  UpperLeft,
  UpperCenter,
  UpperRight,
  MiddleLeft,
  MiddleCenter,
  MiddleRight,
  LowerLeft,
  LowerCenter,
  LowerRight
};

class Text : public Graphic {
 public:
  std::string text;
  float fontSize = 28.0f;
  TextAnchor alignment = TextAnchor::MiddleCenter;
  bool bold = false;
  bool wrap = true;
  // Shrinks the font (down to minFontSize) until the text fits its rectangle.
  bool bestFit = true;
  float minFontSize = 10.0f;
  Color outline{0, 0, 0, 0};
};

// A text standing in the world (over an employee's head, for example).
class TextMesh : public Component {
 public:
  std::string text;
  float characterSize = 0.1f;
  Color color{1, 1, 1, 1};
};

}  // namespace engine
