#pragma once
// The game's own "Quit" buttons ask the host to end the program; the host decides how (the
// desktop closes its window as if the player had, a headless host ignores the call).

namespace engine {
class World;
}

namespace cubiklo {

inline constexpr const char* kQuitHostClass = "Application";
inline constexpr const char* kQuitHostMethod = "quit";

void AskHostToQuit(engine::World& world);

}  // namespace cubiklo
