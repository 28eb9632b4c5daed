/*
 * Starts the quiet game for the employee tests and gives them their basic steps: hiring, ticking
 * until something happens, and choosing a seed. Waiting goes through AdvanceUntil, which lets the
 * world run frame by frame.
 */
#include "game/employees/EmployeeFixture.h"

#include "engine/Random.h"
#include "support/WorldSteps.h"

namespace cubiklo::testing {

void EmployeeFixture::StartQuiet(const std::vector<std::string>& overrides, std::uint64_t seed) {
  std::vector<std::string> all = {
      "GameStats.DayDurationInSeconds=86400",
      "GameStats.InitialMoney=0",
      "OfficeStats.officeDailyCost=[0]",
      "OfficeStats.officeExpansionMoneyTarget=[1000000]",
      "EmployeeAIStats.minRequestTime=100000",
      "EmployeeAIStats.maxRequestTime=100000",
      "EmployeeAIStats.minProcrastinateTime=100000",
      "EmployeeAIStats.maxProcrastinateTime=100000",
  };
  // Overrides go last so that a test's value takes the place of the default for the same key.
  all.insert(all.end(), overrides.begin(), overrides.end());
  StartGame(all, seed);
  // The office's staged placement and the surface bake that follows it.
  AdvanceSeconds(3.0);
}

EmployeeController* EmployeeFixture::Hire(float happiness, int cost) {
  const int before = Roster().CurrentEmployees();
  EXPECT_TRUE(Roster().TryCreateNewEmployee(cost, happiness)) << "no free desk";
  // The expectation above does not stop the test, so a failed hire ends here with null instead of
  // handing out an older employee.
  if (Roster().CurrentEmployees() != before + 1) return nullptr;
  return Roster().EmployeeList().back();
}

bool EmployeeFixture::AdvanceUntil(const std::function<bool()>& done, double seconds) {
  const double end = world->time.time + seconds;
  while (world->time.time < end) {
    world->Tick(testsupport::kFrame);
    if (done()) return true;
  }
  return done();
}

void EmployeeFixture::UntilMoneyTick() {
  const int before = Money();
  // Needs an employee whose tick changes the balance; earnings of 0 would run into the 3 s limit.
  ASSERT_TRUE(AdvanceUntil([&] { return Money() != before; }, 3.0)) << "no money tick";
}

std::uint64_t EmployeeFixture::SeedWithFirstDraw(bool above, float threshold) {
  // Each try uses a fresh generator, so the result holds only for the first draw after seeding.
  for (std::uint64_t seed = 1;; ++seed) {
    engine::Random probe(seed);
    if ((probe.Value() > threshold) == above) return seed;
  }
}

}  // namespace cubiklo::testing
