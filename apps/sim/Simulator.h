#pragma once
// Runs the Game scene headless at a fixed step until enough days have passed or the game
// is lost, with a policy playing, and reports what happened.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "game/save/SavedRun.h"
#include "game/tuning/Tuning.h"

namespace engine {
class World;
}

namespace cubiklo::sim {

struct SimOptions {
  int days = 100;
  std::uint64_t seed = 1;
  std::string policy = "idle";
  std::string tracePath;  // empty: no trace
  double dt = 1.0 / 60.0;
  std::string prefsDir;  // empty: prefs in memory only
  bool check = false;    // stop at the first broken game rule
  // Every desk that appears on the first day gets a new hire at full happiness and no cost,
  // so a benchmark starts from a full office instead of waiting for the candidates.
  bool staffed = false;
  // With `staffed`: at most this many hires (0: every desk).
  int staffLimit = 0;
  // The game's speed tier, 1 to 3: the world takes that many steps of `dt` per frame. The
  // policy still acts before every step, as a player who gives the same answers at the same
  // game times, so the trace is the one of speed 1.
  int speed = 1;
  // Writes the game to `savePath` at the day boundary that starts day `saveOnDay`, then
  // runs on; a failed write stops the run (in `writeError`).
  std::string savePath;
  int saveOnDay = -1;
  // Plays on from this saved run instead of starting a new game; the seed is the save's.
  std::optional<SavedRun> resume;
  // Runs before every frame, after the policy: lets tests and benchmarks set up a scenario.
  std::function<void(engine::World&)> beforeFrame;
  // Asked between two frames: a signal's number stops the run there, so the trace ends with
  // a whole line.
  std::function<int()> stopRequested;
};

struct SimResult {
  std::uint64_t seed = 0;
  std::string policy;
  int days = 0;
  bool lost = false;
  std::optional<int> lostOnDay;
  int money = 0;
  std::optional<int> officeSize;
  int employees = 0;
  int hired = 0;
  int fired = 0;
  int jumped = 0;
  double gameSeconds = 0.0;
  double wallSeconds = 0.0;
  bool stalled = false;   // paused with nobody to resume it
  std::string violation;  // the first broken rule, with --check
  int stoppedBySignal = 0;
  std::string writeError;  // the trace could not be written whole

  [[nodiscard]] std::string ToJson() const;
};

// Designer values drawn at random from the ranges the loader accepts, around `base`, so
// that long soaks also cover tunings nobody has tried.
[[nodiscard]] Tuning RandomTuning(const Tuning& base, std::uint64_t seed);

// Throws std::runtime_error for an unknown policy or a trace file that cannot be made; a
// failure to write the trace later stops the run and is in `writeError`.
[[nodiscard]] SimResult RunSimulation(const SimOptions& options, const Tuning& tuning);

}  // namespace cubiklo::sim
