#pragma once
// The save file of a run in progress: the one way a host saves, lists, resumes and discards
// a game. The format is TOML, versioned and described in docs/SAVE-FORMAT.md.
//
//   SaveFile::Write(world, path)       saves the running game; "" or one line of error.
//                                      Atomic: a crash at any moment leaves the old file
//                                      or the new one, never a mix (the prefs writer's way).
//   SaveFile::Read(path)               the saved run, or one line naming the file and what
//                                      is wrong with it (missing, damaged, another version).
//                                      Never throws, never changes the file.
//   SaveFile::Summary(path)            day, money and employees for a menu, or the error.
//   SaveFile::Remove(path)             a lost or replaced run; a missing file is no error.
//   SaveFile::KeepAside(path)          moves a damaged file to PATH.damaged-N (the first
//                                      free N) and touches nothing else.
//   SaveFile::StartGame(world, run)    queues the Game scene; it starts as the saved run and
//                                      plays on from there (RunRestorer). Both the simulator
//                                      and the desktop's menu start a saved game this way.
//
// What a save restores: everything that decides what happens next (money, day, clock,
// office, every employee with its walk, animation, timers, request and bubble, the
// candidate, the quarter, standing orders, unlocks, sounds still playing and the random
// generators). A run saved between two frames plays on exactly as if it had never stopped
// when the host resumes it with a first frame of no time (SaveFile::kResumeStep); the
// desktop's first frame after a load takes its real length instead.
//
// The host of a game may keep values of its own in the file (`host`): the simulator keeps
// its player's memory there. A game ignores them.

#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>

#include "engine/PrefsDisk.h"
#include "game/save/SavedRun.h"

namespace engine {
class World;
}

namespace cubiklo {

struct LoadedSave {
  std::optional<SavedRun> run;
  std::string error;  // "PATH: what is wrong", empty when `run` is set
};

struct LoadedSummary {
  std::optional<SaveSummary> summary;
  std::string error;
};

class SaveFile {
 public:
  // The first frame of a resumed run in the simulator: Starts run and the saved state is put
  // in place, but no game time passes.
  static constexpr float kResumeStep = 0.0f;
  // Save files are small; anything larger is not one of ours.
  static constexpr std::size_t kMaxBytes = 16u * 1024u * 1024u;

  // Saves the game running in `world`; "" on success, else "PATH: reason". A world with no
  // running game, or a lost one, is not saved.
  [[nodiscard]] static std::string Write(engine::World& world, const std::filesystem::path& path,
                                         const std::map<std::string, std::int64_t>& host = {});
  // Writes an already captured run.
  [[nodiscard]] static std::string Write(const SavedRun& run, const std::filesystem::path& path);
  [[nodiscard]] static LoadedSave Read(const std::filesystem::path& path);
  [[nodiscard]] static LoadedSummary Summary(const std::filesystem::path& path);
  // "" on success or when there was nothing to remove.
  [[nodiscard]] static std::string Remove(const std::filesystem::path& path);
  [[nodiscard]] static engine::KeptAside KeepAside(const std::filesystem::path& path);

  // Queues the Game scene (loaded at the end of the frame, or at once with `now`). `onReady`,
  // if given, is called once the game's own handlers are in place and before the saved
  // employees are, as a new game's first frame would leave them: a watcher subscribing there
  // sees the resumed run's events as it saw the saved run's.
  static void StartGame(engine::World& world, SavedRun run, std::function<void()> onReady = {}, bool now = false);
};

}  // namespace cubiklo
