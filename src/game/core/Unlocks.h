#pragma once

namespace cubiklo {

// The control groups the player has unlocked in this game; a new game starts with none.
struct Unlocks {
  bool intensity = false;  // the work-intensity buttons
  bool raises = false;     // the automatic pay-raise slider
  bool hiring = false;     // the automatic hiring slider

  bool operator==(const Unlocks&) const = default;
};

}  // namespace cubiklo
