#pragma once

#include <vector>

namespace cubiklo {

// Designer values of the office (assets/tuning.toml, table [OfficeStats]); entry i is
// the value for office size i, and the last entry holds for every larger size.
struct OfficeStats {
  std::vector<int> officeExpansionPrices{0};
  std::vector<int> officeExpansionMoneyTarget{0};
  std::vector<int> officeDailyCost{0};
};

}  // namespace cubiklo
