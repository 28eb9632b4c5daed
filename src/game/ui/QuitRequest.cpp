/*
 * Passes a quit request to the platform's host as a static call without arguments.
 */
#include "game/ui/QuitRequest.h"

#include "engine/World.h"
#include "engine/platform/Platform.h"

namespace cubiklo {

void AskHostToQuit(engine::World& world) {
  world.Service<engine::Platform>().host().CallStatic(kQuitHostClass, kQuitHostMethod, {});
}

}  // namespace cubiklo
