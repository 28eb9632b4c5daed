#pragma once
// Where the player's settings live: prefs.txt in --prefs-dir, else in the system's data
// folder for the game (on Linux ~/.local/share/Cubiklo/cubiklo/). The saved run lives
// beside them.

#include <filesystem>
#include <memory>
#include <string>

#include "engine/Prefs.h"

namespace cubiklo::desktop {

class PrefsLocation {
 public:
  static constexpr const char* kFileName = "prefs.txt";

  // The settings file; empty when the system has no data folder to offer.
  [[nodiscard]] static std::filesystem::path File(const std::string& prefsDir);
  // The saved run's file beside the settings; empty when there is no data folder.
  [[nodiscard]] static std::filesystem::path RunFile(const std::string& prefsDir);
  // File prefs at that place, or in-memory prefs (with a warning) when there is none.
  [[nodiscard]] static std::unique_ptr<engine::Prefs> Open(const std::string& prefsDir);
};

}  // namespace cubiklo::desktop
