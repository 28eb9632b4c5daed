// cubiklo-sim: the game scene without a window, as fast as the machine allows.

#include <CLI/CLI.hpp>
#include <cstdio>
#include <iostream>

#include "Simulator.h"
#include "VersionText.h"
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
  std::string tuningPath;  // empty: the shipped one
  std::vector<std::string> sets;

  CLI::App app{"Cubiklo headless simulator: runs the game scene at a fixed step and prints a JSON summary."};
  app.add_option("--days", options.days, "stop after this many days (default 100)")->check(CLI::Range(1, 1000000));
  app.add_option("--seed", options.seed, "random seed (default 1)");
  app.add_option("--policy", options.policy, "player policy: idle, attentive, random or auto");
  app.add_option("--tuning", tuningPath,
                 "tuning file (default: tuning.toml of the game's data folder; CUBIKLO_ASSETS names that folder)");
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

  app.set_version_flag(
      "--version", [] { return VersionText("cubiklo-sim"); }, "print the version, the commit and the data folder");
  app.footer(
      "Environment:\n  CUBIKLO_ASSETS  the folder of the game's data (tuning.toml); by default the program looks\n"
      "                  in ../share/cubiklo beside its own folder, then in the installed data folder");

  try {
    app.parse(argc, argv);
  } catch (const CLI::CallForHelp&) {
    std::cout << app.help();
    return 0;
  } catch (const CLI::CallForVersion& e) {
    std::cout << e.what();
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
    Tuning tuning = LoadTuningFile(tuningPath.empty() ? DefaultTuningPath() : tuningPath, overrides);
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
