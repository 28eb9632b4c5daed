#pragma once
// A floating amount over an employee's head ("+2 $", "-30 $") that the HUD's
// FloatingLabelLayout keeps clear of the other amounts and of the screen's panels. The layout
// moves it through the offset of the tweener on the same object, so its rise goes on.

#include <cstdint>
#include <optional>

#include "engine/Component.h"
#include "engine/Math.h"

namespace cubiklo {

class FloatingLabel : public engine::Component {
 public:
  // Written by the layout.
  std::uint64_t shownSince = 0;        // the layout pass that first saw it shown; 0 while hidden
  std::optional<engine::Vec2> placed;  // its last move, in screen-canvas units
};

}  // namespace cubiklo
