/*
 * Finds the settings path and derives the rest from it: RunFile swaps the file name, and Open
 * chooses file or memory prefs by whether the path is empty.
 */
#include "desktop/app/PrefsLocation.h"

#include <SDL.h>

#include "engine/Log.h"
#include "game/core/SaveKeeper.h"

namespace cubiklo::desktop {

std::filesystem::path PrefsLocation::File(const std::string& prefsDir) {
  if (!prefsDir.empty()) return std::filesystem::path(prefsDir) / kFileName;
  char* base = SDL_GetPrefPath("Cubiklo", "cubiklo");
  if (base == nullptr) return {};
  std::filesystem::path file = std::filesystem::path(base) / kFileName;
  // SDL allocated this string, so SDL_free releases it, after the path has taken its own copy.
  SDL_free(base);
  return file;
}

std::filesystem::path PrefsLocation::RunFile(const std::string& prefsDir) {
  const std::filesystem::path prefs = File(prefsDir);
  // Without the check, an empty path would yield a bare file name, relative to the working
  // directory.
  return prefs.empty() ? std::filesystem::path{} : prefs.parent_path() / SaveKeeper::kFileName;
}

std::unique_ptr<engine::Prefs> PrefsLocation::Open(const std::string& prefsDir) {
  const std::filesystem::path file = File(prefsDir);
  if (file.empty()) {
    engine::LogWarning(std::string("prefs: no data folder (") + SDL_GetError() + "); settings last only this run");
    return std::make_unique<engine::MemoryPrefs>();
  }
  return std::make_unique<engine::FilePrefs>(file);
}

}  // namespace cubiklo::desktop
