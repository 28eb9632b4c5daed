// cubiklo-sim: the game scene without a window, as fast as the machine allows.
//
// Exit codes: 0 the run finished, 1 it failed (a broken rule, a stall, a write that did not
// reach the disk), 2 bad input (nothing ran), 128 + N stopped by signal N.

#include <CLI/CLI.hpp>
#include <cstdio>
#include <iostream>
#include <new>

#include "Simulator.h"
#include "VersionText.h"
#include "engine/GuardedMain.h"
#include "engine/Log.h"
#include "engine/NumberText.h"
#include "engine/OutputFile.h"
#include "engine/StopSignals.h"
#include "game/save/SaveFile.h"
#include "game/tuning/Tuning.h"

namespace {

constexpr int kFailed = 1;
constexpr int kBadInput = 2;
// The --dt validator and the conversion after parsing share these two bounds, so a step accepted
// by the first is also accepted by the second.
constexpr double kMinStep = 1e-4;
constexpr double kMaxStep = 1.0;

// Returns the code it was given so that callers can write "return Fail(...)". The default suits
// everything refused before the run; failures of the run itself must pass kFailed.
int Fail(const std::string& message, int code = kBadInput) {
  std::fprintf(stderr, "cubiklo-sim: %s\n", message.c_str());
  return code;
}

// A CLI11 validator returns an empty string to accept the value and an error text to refuse it.
// The lambda copies `what` because it runs during parsing, after this call has returned.
CLI::Validator NonEmpty(const std::string& what) {
  return CLI::Validator([what](std::string& text) { return text.empty() ? "an empty " + what : std::string{}; }, "");
}

// Parses the flags, loads the save and the tuning, runs the simulation, then turns its result into
// output and an exit code.
int Run(int argc, char** argv) {
  using namespace cubiklo;
  // CLI11 keeps references to these variables and writes them while parsing, so they must outlive
  // that step. A flag that is not given leaves the initial value in place.
  sim::SimOptions options;
  std::string tuningPath;  // empty: the shipped one
  std::vector<std::string> sets;
  std::string seedText;
  std::string stepText;

  CLI::App app{"Cubiklo headless simulator: runs the game scene at a fixed step and prints a JSON summary."};
  app.add_option("--days", options.days, "stop after this many days (default 100)")->check(CLI::Range(1, 1000000));
  // Read by hand: the stock conversion takes "-1" for 2^64 - 1.
  app.add_option("--seed", seedText, "random seed, a whole number from 0 to 18446744073709551615 (default 1)")
      ->type_name("N")
      ->check(CLI::Validator([](std::string& text) { return engine::NumberText::SeedProblem(text); }, ""));
  // The name is not checked while parsing: RunSimulation throws std::runtime_error for an unknown
  // policy, and the handler below turns that into exit code 2.
  app.add_option("--policy", options.policy, "player policy: idle, attentive, random or auto");
  app.add_option("--tuning", tuningPath,
                 "tuning file (default: tuning.toml of the game's data folder; CUBIKLO_ASSETS names that folder)")
      ->type_name("FILE")
      ->check(NonEmpty("file name"));
  app.add_option("--set", sets, "override a tuning value: Table.Key=VALUE (TOML syntax), repeatable");
  app.add_option("--trace", options.tracePath, "write one JSON line per game event to FILE")
      ->type_name("FILE")
      ->check(NonEmpty("file name"));
  app.add_option("--dt", stepText, "fixed frame step in seconds, from 0.0001 to 1 (default 1/60)")
      ->type_name("SECONDS")
      ->check(CLI::Validator(
          [](std::string& text) {
            return engine::NumberText::Real(text, kMinStep, kMaxStep)
                       ? std::string{}
                       : "'" + text + "' is not a step in seconds from 0.0001 to 1";
          },
          ""));
  app.add_option("--prefs-dir", options.prefsDir, "keep prefs in DIR (default: in memory, nothing written)")
      ->type_name("DIR")
      ->check(NonEmpty("folder name; leave the flag out to keep prefs in memory"));
  app.add_flag("--check", options.check,
               "check the game's rules every frame; stop with exit code 1 at the first broken one");
  app.add_flag("--staffed", options.staffed,
               "fill every desk of the first day with a new hire (full happiness, no cost), for benchmarks");
  app.add_option("--staff", options.staffLimit,
                 "like --staffed, with at most N hires (an office of size 30 with 80 employees, for instance)")
      ->type_name("N")
      ->check(CLI::Range(1, 1000000))
      ->each([&options](const std::string&) { options.staffed = true; });
  // With --speed 3 and the default step, one frame advances the game by 3/60 = 0.05 seconds.
  app.add_option("--speed", options.speed,
                 "game speed 1, 2 or 3: world steps of --dt per frame; the trace is the one of speed 1")
      ->check(CLI::Range(1, 3));
  std::string loadPath;
  auto* saveOption = app.add_option("--save", options.savePath,
                                    "write the game to FILE at the day boundary of --save-on-day, then run on")
                         ->type_name("FILE")
                         ->check(NonEmpty("file name"));
  auto* saveDayOption =
      app.add_option("--save-on-day", options.saveOnDay, "the day whose beginning --save writes (default 1)")
          ->type_name("D")
          ->check(CLI::Range(0, 1000000));
  // --save-on-day without --save is a parse error, so it ends with exit code 2 instead of being
  // ignored.
  saveDayOption->needs(saveOption);
  app.add_option("--load", loadPath, "play on from the game saved in FILE (its own seed and state)")
      ->type_name("FILE")
      ->check(NonEmpty("file name"));
  bool randomTuning = false;
  app.add_flag("--random-tuning", randomTuning,
               "draw the designer values at random (from the seed) within the accepted ranges");
  app.set_version_flag(
      "--version", [] { return VersionText("cubiklo-sim"); }, "print the version, the commit and the data folder");
  app.footer(
      "Environment:\n  CUBIKLO_ASSETS=DIR  the folder of the game's data (tuning.toml); by default the program looks\n"
      "                      in ../share/cubiklo beside its own folder, then in the installed data folder\n"
      "Exit codes: 0 done, 1 failed (broken rule, stall, write error), 2 bad input, 128+N stopped by signal N.");

  try {
    // Help and version requests arrive as exceptions derived from CLI::ParseError. Their handlers
    // must stay ahead of the general one, or --help would end as bad input.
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
  // Empty text means the flag was absent and the default seed stays. Otherwise the validator has
  // already accepted the text, which is what the unchecked dereference relies on.
  if (!seedText.empty()) options.seed = *engine::NumberText::Unsigned(seedText);
  if (!stepText.empty()) options.dt = *engine::NumberText::Real(stepText, kMinStep, kMaxStep);
  // Day 0 is a valid choice, so only a negative value means that no day was given.
  if (!options.savePath.empty() && options.saveOnDay < 0) options.saveOnDay = 1;
  if (!loadPath.empty()) {
    // Refused before anything runs; the file is left as it is.
    LoadedSave loaded = SaveFile::Read(loadPath);
    if (!loaded.run) return Fail("--load " + loaded.error);
    options.resume = std::move(loaded.run);
  }

  // Only warnings and errors reach stderr: stdout is the summary, the trace is the detail.
  engine::SetLogSink([](engine::LogLevel level, std::string_view message) {
    // A string_view need not end in a null character, so its length is passed along with the
    // pointer.
    if (level != engine::LogLevel::Info)
      std::fprintf(stderr, "cubiklo-sim: %.*s\n", static_cast<int>(message.size()), message.data());
  });
  sim::SimResult result;
  try {
    // The overrides are parsed inside the try block, so a TuningError or std::runtime_error from a
    // malformed --set also becomes exit code 2.
    std::vector<TuningOverride> overrides;
    for (const std::string& s : sets) overrides.push_back(ParseOverride(s));
    Tuning tuning = LoadTuningFile(tuningPath.empty() ? DefaultTuningPath() : tuningPath, overrides);
    // The random draw comes last, taking the file's values with the --set overrides applied as its
    // base.
    if (randomTuning) tuning = sim::RandomTuning(tuning, options.seed);
    // Signals are caught before the run starts, because the simulation learns of them only by
    // polling stopRequested between frames.
    engine::StopSignals::Catch();
    options.stopRequested = [] { return engine::StopSignals::Received(); };
    result = sim::RunSimulation(options, tuning);
  } catch (const TuningError& e) {
    return Fail(e.what());
  } catch (const std::runtime_error& e) {
    return Fail(e.what());
  }
  // A write error is looked at first, so a run that has both a failed write and a signal exits
  // with 1. Neither case prints a summary.
  if (!result.writeError.empty()) return Fail(result.writeError, kFailed);
  if (result.stoppedBySignal != 0) {
    // Signal 2, for example, gives exit code 130.
    return Fail("stopped by " + engine::StopSignals::Name(result.stoppedBySignal) + " on day " +
                    std::to_string(result.days) + "; the trace ends with the last whole line, no summary",
                128 + result.stoppedBySignal);
  }
  // The summary goes out before the verdict on the run, so a stall or a broken rule still leaves
  // its JSON on stdout.
  if (const std::string error = engine::OutputFile::WriteStdout(result.ToJson() + "\n"); !error.empty()) {
    return Fail("cannot write the summary: " + error, kFailed);
  }
  if (!result.violation.empty()) std::fprintf(stderr, "cubiklo-sim: broken rule: %s\n", result.violation.c_str());
  // A lost game is a finished run and exits with 0; only a stall or a broken rule fails here.
  return result.stalled || !result.violation.empty() ? kFailed : 0;
}

}  // namespace

int main(int argc, char** argv) {
  // The second callback passes kFailed explicitly, since Fail would otherwise report bad input.
  return engine::GuardedMain([&] { return Run(argc, argv); },
                             [](const std::string& why) { return Fail(why, kFailed); });
}
