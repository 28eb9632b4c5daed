#pragma once
// What both programs answer to --version: the release, the commit it was built from, and
// the data folder this copy would use (which tells an installed game from a build tree).

#include <BuildInfo.h>

#include <optional>
#include <string>
#include <string_view>

#include "game/tuning/AssetDirectory.h"

namespace cubiklo {

[[nodiscard]] inline std::string VersionText(std::string_view program) {
  const std::optional<std::filesystem::path> data = AssetDirectory::ForThisProcess();
  return std::string(program) +
         " " CUBIKLO_VERSION " (commit " CUBIKLO_COMMIT ")\ndata: " + (data ? data->string() : "none found") + "\n";
}

}  // namespace cubiklo
