#pragma once
// The game's command line. Values left out here come from the player's stored settings.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace cubiklo::desktop {

struct AppOptions {
  static constexpr int kMaxHires = 1000000;
  static constexpr int kMinWidth = 320;
  static constexpr int kMinHeight = 240;
  static constexpr int kMaxSide = 16384;
  static constexpr int kMinUiScale = 100;
  static constexpr int kMaxUiScale = 200;
  // The world clamps a longer frame to this anyway (engine::WorldConfig::maxDeltaTime).
  static constexpr double kMaxFixedDt = 0.1;
  // 10,000 frames a game second: anything finer makes a one-second wait take hours, and
  // far below it the step is nothing at all once the world holds it as a float.
  static constexpr double kMinFixedDt = 0.0001;
  static constexpr int kMaxBenchmarkFrames = 10000000;

  std::optional<std::uint64_t> seed;  // none: a fresh seed every run
  std::string prefsDir;               // empty: the system's data folder for the game
  std::string tuningPath;             // empty: the shipped tuning file
  std::vector<std::string> sets;      // "Table.Key=VALUE" overrides, in order
  std::optional<int> width;
  std::optional<int> height;
  std::optional<bool> fullscreen;
  std::optional<int> uiScalePercent;
  std::string scriptPath;
  std::string screenshotDir;  // empty: screenshots/ in the user's data folder
  bool stats = false;         // print frame-time figures at quit
  // Every frame ticks the world by this step instead of the time that passed: with a seed,
  // a scripted run plays the same game every time.
  std::optional<double> fixedDt;
  // Measure this many frames after the first one, print one JSON line and quit.
  std::optional<int> benchmarkFrames;
  // Every desk of the first day gets a new hire, as the simulator's --staffed does: the
  // desktop benchmarks measure a full office.
  bool staffed = false;
  // As staffed, but only until this many work here: a partly staffed office.
  std::optional<int> hires;
};

struct OptionsResult {
  enum class Status { Run, Help, Version, Error };
  Status status = Status::Run;
  // Help: the text to print on stdout. Error: one line, without the program's name.
  // Version: nothing; the program prints its own build's figures.
  std::string text;
  AppOptions options;
};

// `args` are the words after the program name.
[[nodiscard]] OptionsResult ParseAppOptions(const std::vector<std::string>& args);

}  // namespace cubiklo::desktop
