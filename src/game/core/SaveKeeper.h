#pragma once
// The run kept beside the player's settings, so that no way of leaving a game loses it. A
// world service: the host names the file, and from then on the keeper saves the running
// game at every day boundary and just before a scene load takes it away (the pause menu's
// way back to the main menu), and whenever the host asks (quitting, the window hidden or
// left). It removes the save when its game is lost or when the player starts a new game over
// it, and offers the saved run to the main menu.
//
// A file that cannot be read as a saved run (damaged, or of another version) is kept aside
// under a numbered name (run.toml.damaged-1, ...) with one line saying so, and the menu
// offers only a new game. One that cannot even be moved aside is left alone, and nothing is
// saved over it for the rest of the run. With no file named (the simulator, the tests) the
// keeper keeps nothing and offers nothing. Writing goes through SaveFile: atomic, never a
// half-written file.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "game/save/SavedRun.h"

namespace engine {
class World;
}

namespace cubiklo {

// What the main menu has to offer besides a new game.
struct SaveOffer {
  std::optional<SaveSummary> run;  // a saved run to continue
  // The file was no saved run: the copy it was kept as (a bare file name), or empty when it
  // could not be moved aside.
  std::optional<std::string> damagedKeptAs;
};

class SaveKeeper {
 public:
  static constexpr const char* kFileName = "run.toml";

  explicit SaveKeeper(engine::World& world) : world_(&world) {}

  void SetFile(std::filesystem::path file) { file_ = std::move(file); }
  [[nodiscard]] const std::filesystem::path& file() const { return file_; }

  // Before the world's ticks of a frame: a scene load queued while a game runs saves the
  // game it is about to end.
  void BeforeTicks();
  // After them: a new day saves the game, a lost game removes its save.
  void AfterTicks();
  // Saves the running game now; `why` names the occasion in the log. Empty when saved, else
  // why not: nothing to save (no game, a lost one, no file), or the write failed (logged
  // once until a write succeeds again).
  std::string Save(std::string_view why);

  // Reads the file for the main menu. A file that is no saved run is kept aside, logged, and
  // reported in the offer this once.
  [[nodiscard]] SaveOffer Look();
  // Starts the run the last Look offered; false when it offered none.
  bool Continue();
  // The player starts a new game in place of the saved one: the save is removed.
  void Replace();

 private:
  // Empty when there is a game to save and a place to save it, else why not.
  [[nodiscard]] std::string NothingToSave() const;
  void Discard(std::string_view why);
  void KeepAsideDamaged(const std::string& error, SaveOffer& offer);

  engine::World* world_;
  std::filesystem::path file_;
  std::optional<SavedRun> offered_;
  std::uint64_t watchedGame_ = 0;  // the game whose days are counted, by session id
  int watchedDay_ = 0;
  bool discarded_ = false;  // the watched game was lost and its save removed
  bool blocked_ = false;    // a file that is no saved run could not be moved aside
  bool warned_ = false;     // a failed write was logged; the next ones are not
};

}  // namespace cubiklo
