// The UI scale a first start picks from the display's density.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <ostream>
#include <string>

#include "desktop/app/DpiScale.h"

namespace cubiklo::desktop {
namespace {

// An empty dpi stands for a display whose density is not known.
struct DpiCase {
  const char* name;
  std::optional<float> dpi;
  int percent;
};
// GoogleTest finds this by argument-dependent lookup and prints the case's name when a test fails,
// where it would otherwise dump the struct's bytes.
void PrintTo(const DpiCase& c, std::ostream* os) { *os << c.name; }

class DefaultUiScale : public testing::TestWithParam<DpiCase> {};

TEST_P(DefaultUiScale, FollowsTheDensityWithin100To200) {
  EXPECT_EQ(DpiScale::DefaultPercent(GetParam().dpi), GetParam().percent);
}

// The percentage is dpi / 96 * 100, rounded and held within 100 to 200: 110 gives 114.58, so 115;
// 72 gives 75, raised to 100; 280 gives about 292, cut to 200. Infinity gives 100 and not the cap,
// so it must be treated as an unusable reading, like NaN, zero and negative values, before any
// clamping.
INSTANTIATE_TEST_SUITE_P(Densities, DefaultUiScale,
                         testing::Values(DpiCase{"Unknown", std::nullopt, 100}, DpiCase{"Reference", 96.0f, 100},
                                         DpiCase{"LowDensityStaysAt100", 72.0f, 100},
                                         DpiCase{"OneAndAQuarter", 120.0f, 125}, DpiCase{"OneAndAHalf", 144.0f, 150},
                                         DpiCase{"RoundsToTheNearestPercent", 110.0f, 115},
                                         DpiCase{"Double", 192.0f, 200}, DpiCase{"DenserIsCappedAt200", 280.0f, 200},
                                         DpiCase{"Zero", 0.0f, 100}, DpiCase{"Negative", -96.0f, 100},
                                         DpiCase{"NotANumber", std::numeric_limits<float>::quiet_NaN(), 100},
                                         DpiCase{"Infinite", std::numeric_limits<float>::infinity(), 100}),
                         [](const testing::TestParamInfo<DpiCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace cubiklo::desktop
