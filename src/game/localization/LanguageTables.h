#pragma once

#include <string_view>
#include <vector>

namespace cubiklo {

struct LanguageRow {
  std::string_view key;
  std::string_view cn;
  std::string_view en;
  std::string_view tw;
};

// The fixed texts of the game, the same keys in every language.
const std::vector<LanguageRow>& LanguageRows();

}  // namespace cubiklo
