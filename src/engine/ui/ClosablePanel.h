#pragma once
// Marks a panel that the player may close with Esc (or the back key): closing it clicks
// its own close button, so the game's handler runs exactly as for a tap.

#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/ui/Button.h"

namespace engine {

class World;

class ClosablePanel : public Component {
 public:
  Ref<Button> closeButton;

  // Closes the topmost open panel (highest canvas order, then latest in drawing order);
  // false when none is open.
  static bool CloseTopmost(World& world);
};

}  // namespace engine
