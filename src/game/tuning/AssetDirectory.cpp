/*
 * Works out which folder holds the game's data. Candidates builds the ordered list of places, and
 * Find returns the first one that Holds accepts. A non-empty environment value replaces the whole
 * list and is returned without that test. ForThisProcess and NotFoundMessage feed both from the
 * same inputs, so the message names the places that were searched. The folder given to
 * UseExecutableFolder is state shared by the whole process, so it must be set before either of
 * them is called.
 */
#include "game/tuning/AssetDirectory.h"

#include <cstdlib>
#include <fstream>
#include <system_error>

#ifndef CUBIKLO_INSTALL_DATA_DIR
#define CUBIKLO_INSTALL_DATA_DIR "/usr/local/share/cubiklo"
#endif

namespace cubiklo {
namespace {

namespace fs = std::filesystem;

// How far above the executable a build tree's marker may be (build/debug/tests/game/x).
constexpr int kMarkerLevels = 4;

// An empty path means no folder was chosen; ThisExecutableFolder then asks the system.
fs::path& ChosenExecutableFolder() {
  static fs::path folder;
  return folder;
}

bool Holds(const fs::path& folder) {
  std::error_code ec;
  // The error_code overload does not throw, so a folder that cannot be examined counts as one
  // without data and the search goes on.
  return !folder.empty() && fs::is_regular_file(folder / AssetDirectory::kProbe, ec);
}

// The folders a marker names: its first line relative to the marker's folder, its second
// absolute.
std::vector<fs::path> MarkerTargets(const fs::path& marker) {
  std::vector<fs::path> out;
  std::ifstream in(marker);
  std::string line;
  while (out.size() < 2 && std::getline(in, line)) {
    // Blank lines are skipped without counting towards the two targets. A marker that cannot be
    // opened gives an empty list.
    if (line.empty()) continue;
    const fs::path target(line);
    out.push_back(target.is_absolute() ? target : marker.parent_path() / target);
  }
  return out;
}

std::vector<fs::path> BuildTreeCandidates(const fs::path& executableFolder) {
  std::vector<fs::path> out;
  fs::path folder = executableFolder;
  // Level 0 is the executable's own folder, so up to five folders are tried: from
  // /w/build/debug/tests/game the last is /w.
  for (int level = 0; level <= kMarkerLevels && !folder.empty(); ++level) {
    const fs::path marker = folder / AssetDirectory::kMarker;
    std::error_code ec;
    if (fs::is_regular_file(marker, ec)) {
      for (const fs::path& target : MarkerTargets(marker)) out.push_back(target.lexically_normal());
      // The nearest marker ends the climb, even when it names no folder.
      break;
    }
    // The parent of the root is the root itself, so without this the same folder would be tried
    // again.
    if (folder == folder.root_path()) break;
    folder = folder.parent_path();
  }
  return out;
}

}  // namespace

fs::path AssetDirectory::ExecutableFolder() {
  std::error_code ec;
  const fs::path self = fs::read_symlink("/proc/self/exe", ec);
  return ec ? fs::path{} : self.parent_path();
}

std::vector<fs::path> AssetDirectory::Candidates(const fs::path& executableFolder, const char* environment,
                                                 const fs::path& installFolder) {
  if (environment != nullptr && *environment != '\0') return {fs::path(environment)};
  std::vector<fs::path> out;
  if (!executableFolder.empty()) {
    // Normalised as text, without touching the disk: /opt/game/bin gives /opt/game/share/cubiklo.
    out.push_back((executableFolder / ".." / "share" / "cubiklo").lexically_normal());
    for (fs::path& target : BuildTreeCandidates(executableFolder)) out.push_back(std::move(target));
  }
  if (!installFolder.empty()) out.push_back(installFolder);
  return out;
}

std::optional<fs::path> AssetDirectory::Find(const fs::path& executableFolder, const char* environment,
                                             const fs::path& installFolder) {
  const std::vector<fs::path> candidates = Candidates(executableFolder, environment, installFolder);
  // The variable is obeyed even when it is wrong: the loader then names the missing file.
  if (environment != nullptr && *environment != '\0') return candidates.front();
  for (const fs::path& folder : candidates) {
    if (Holds(folder)) return folder;
  }
  return std::nullopt;
}

void AssetDirectory::UseExecutableFolder(fs::path folder) { ChosenExecutableFolder() = std::move(folder); }

fs::path AssetDirectory::InstallFolder() { return fs::path(CUBIKLO_INSTALL_DATA_DIR); }

namespace {

fs::path ThisExecutableFolder() {
  const fs::path& chosen = ChosenExecutableFolder();
  return chosen.empty() ? AssetDirectory::ExecutableFolder() : chosen;
}

}  // namespace

std::optional<fs::path> AssetDirectory::ForThisProcess() {
  return Find(ThisExecutableFolder(), std::getenv(kEnvironment), InstallFolder());
}

std::string AssetDirectory::NotFoundMessage() {
  std::string places;
  for (const fs::path& folder : Candidates(ThisExecutableFolder(), std::getenv(kEnvironment), InstallFolder())) {
    places += (places.empty() ? "" : ", ") + folder.string();
  }
  return std::string("no game data (") + kProbe + ") in " + (places.empty() ? "any known folder" : places) + "; set " +
         kEnvironment + " to the folder that holds it";
}

}  // namespace cubiklo
