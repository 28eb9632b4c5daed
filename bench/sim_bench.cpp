// Whole games through the simulator: game days simulated per wall second.

#include <benchmark/benchmark.h>

#include "Simulator.h"
#include "game/tuning/Tuning.h"

namespace {

void BM_SimulatedDays(benchmark::State& state) {
  // An office that never grows nor runs out of money: the clock, the ledger, the lose rule,
  // the office and the HUD, with nobody hired.
  const cubiklo::Tuning tuning = cubiklo::LoadTuningFile(
      cubiklo::DefaultTuningPath(), {cubiklo::ParseOverride("GameStats.InitialMoney=1000000"),
                                     cubiklo::ParseOverride("OfficeStats.officeExpansionMoneyTarget=[2000000000]"),
                                     cubiklo::ParseOverride("EmployeeCVGenerationStats.DaysBeforeFirstCV=10000")});
  cubiklo::sim::SimOptions options;
  options.days = static_cast<int>(state.range(0));
  double days = 0.0;
  for (auto _ : state) {
    const cubiklo::sim::SimResult result = cubiklo::sim::RunSimulation(options, tuning);
    days += result.days;
    benchmark::DoNotOptimize(result.money);
  }
  state.counters["days_per_second"] = benchmark::Counter(days, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_SimulatedDays)->Arg(180)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
