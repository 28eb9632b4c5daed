/*
 * Judges from environment variables, and one look for a Wayland socket, whether a window can be
 * shown; an empty answer means go ahead. The lookup is a parameter, so the rule can run on
 * variables other than the process's own.
 */
#include "desktop/app/DisplayCheck.h"

#include <cstdlib>
#include <filesystem>

namespace cubiklo::desktop {
namespace {

// A variable set to nothing counts as unset.
bool Set(const char* value) { return value != nullptr && *value != '\0'; }

}  // namespace

std::string DisplayCheck::Missing(const Environment& environment) {
  if (Set(environment("SDL_VIDEODRIVER")) || Set(environment("DISPLAY")) || Set(environment("WAYLAND_DISPLAY"))) {
    return {};
  }
  // A Wayland client without WAYLAND_DISPLAY connects to wayland-0 of the session.
  if (const char* runtime = environment("XDG_RUNTIME_DIR"); Set(runtime)) {
    // A folder that cannot be looked into counts as having no socket, instead of throwing.
    std::error_code ec;
    if (std::filesystem::exists(std::filesystem::path(runtime) / "wayland-0", ec)) return {};
  }
  return "no display to open the window on (DISPLAY and WAYLAND_DISPLAY are not set); SDL_VIDEODRIVER=NAME "
         "picks a video driver anyway";
}

std::string DisplayCheck::Missing() {
  return Missing([](const char* name) { return static_cast<const char*>(std::getenv(name)); });
}

}  // namespace cubiklo::desktop
