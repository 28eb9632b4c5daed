#pragma once
// Where the game's data files (tuning.toml) are. In order:
//   1. $CUBIKLO_ASSETS, taken as it is;
//   2. ../share/cubiklo beside the executable's folder (an installed or unpacked game);
//   3. a build tree's marker: the file cubiklo-source-assets in the executable's folder or a
//      folder above it, written by the build, naming the checkout's assets/ relative to
//      itself (so a moved checkout still works) and, as a second line, absolutely;
//   4. the data folder the build was configured to install into.
// Only a build tree holds the marker, so an installed game never reads a checkout.

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace cubiklo {

class AssetDirectory {
 public:
  static constexpr const char* kEnvironment = "CUBIKLO_ASSETS";
  static constexpr const char* kMarker = "cubiklo-source-assets";
  static constexpr const char* kProbe = "tuning.toml";

  // The folder the running program's executable is in (from /proc/self/exe); empty when
  // the system does not say.
  [[nodiscard]] static std::filesystem::path ExecutableFolder();

  // The first place of the list above that holds kProbe, looked for from `executableFolder`;
  // none when there is no such place. `environment` stands for $CUBIKLO_ASSETS (null: unset).
  [[nodiscard]] static std::optional<std::filesystem::path> Find(const std::filesystem::path& executableFolder,
                                                                 const char* environment,
                                                                 const std::filesystem::path& installFolder);
  // Every place Find looks at, in order, for the message when none holds the data.
  [[nodiscard]] static std::vector<std::filesystem::path> Candidates(const std::filesystem::path& executableFolder,
                                                                     const char* environment,
                                                                     const std::filesystem::path& installFolder);

  // Find for this process: $CUBIKLO_ASSETS, the executable's folder as given to
  // UseExecutableFolder (else /proc/self/exe), the configured install folder.
  [[nodiscard]] static std::optional<std::filesystem::path> ForThisProcess();
  // One line naming every place looked at, for when ForThisProcess finds nothing.
  [[nodiscard]] static std::string NotFoundMessage();
  // The game knows its folder from SDL; the simulator leaves it to /proc/self/exe.
  static void UseExecutableFolder(std::filesystem::path folder);
  // The configured install folder (e.g. /usr/share/cubiklo).
  [[nodiscard]] static std::filesystem::path InstallFolder();
};

}  // namespace cubiklo
