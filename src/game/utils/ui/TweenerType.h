#pragma once

namespace cubiklo::Utils::UI {

// How many passes an evaluation plays: one, or one after another until the object goes off.
enum class TweenerType : int {
  Once = 0,
  Loop = 1,
};

}  // namespace cubiklo::Utils::UI
