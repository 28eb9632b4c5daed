// cubiklo-sim: the game scene without a window, as fast as the machine allows.

#include <CLI/CLI.hpp>
#include <cstdio>
#include <iostream>

#include "Simulator.h"
#include "engine/Log.h"
#include "game/tuning/Tuning.h"

namespace {

int Fail(const std::string& message) {
  std::fprintf(stderr, "cubiklo-sim: %s\n", message.c_str());
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  using namespace cubiklo;
  sim::SimOptions options;
  std::string tuningPath = DefaultTuningPath();
  std::vector<std::string> sets;

  CLI::App app{"Cubiklo headless simulator: runs the game scene at a fixed step and prints a JSON summary."};
  app.add_option("--days", options.days, "stop after this many days (default 100)")->check(CLI::Range(1, 1000000));
  app.add_option("--seed", options.seed, "random seed (default 1)");
  app.add_option("--policy", options.policy, "player policy: idle, attentive, random or auto");
  app.add_option("--tuning", tuningPath, "tuning file (default assets/tuning.toml)");
  app.add_option("--set", sets, "override a tuning value: Table.Key=VALUE (TOML syntax), repeatable");
  app.add_option("--trace", options.tracePath, "write one JSON line per game event to FILE");
  app.add_option("--dt", options.dt, "fixed frame step in seconds (default 1/60)")->check(CLI::Range(1e-4, 1.0));
  app.add_option("--prefs-dir", options.prefsDir, "keep prefs in DIR (default: in memory, nothing written)");
  app.add_flag("--check", options.check,
               "check the game's rules every frame; stop with exit code 1 at the first broken one");
  app.add_flag("--staffed", options.staffed,
               "fill every desk of the first day with a new hire (full happiness, no cost), for benchmarks");
  bool randomTuning = false;
  app.add_flag("--random-tuning", randomTuning,
               "draw the designer values at random (from the seed) within the accepted ranges");

  try {
    app.parse(argc, argv);
  } catch (const CLI::CallForHelp&) {
    std::cout << app.help();
    return 0;
  } catch (const CLI::ParseError& e) {
    return Fail(e.what());
  }

  // Only warnings and errors reach stderr: stdout is the summary, the trace is the detail.
  engine::SetLogSink([](engine::LogLevel level, std::string_view message) {
    if (level != engine::LogLevel::Info)
      std::fprintf(stderr, "cubiklo-sim: %.*s\n", static_cast<int>(message.size()), message.data());
  });
  try {
    std::vector<TuningOverride> overrides;
    for (const std::string& s : sets) overrides.push_back(ParseOverride(s));
    Tuning tuning = LoadTuningFile(tuningPath, overrides);
    if (randomTuning) tuning = sim::RandomTuning(tuning, options.seed);
    const sim::SimResult result = sim::RunSimulation(options, tuning);
    std::cout << result.ToJson() << std::endl;
    if (!result.violation.empty()) std::fprintf(stderr, "cubiklo-sim: broken rule: %s\n", result.violation.c_str());
    return result.stalled || !result.violation.empty() ? 1 : 0;
  } catch (const TuningError& e) {
    return Fail(e.what());
  } catch (const std::exception& e) {
    return Fail(e.what());
  }
}
