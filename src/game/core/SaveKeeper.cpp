/*
 * Decides when the running game is written to its file, when that file is removed, and what the
 * menu can resume. The two tick hooks watch for a queued scene load, a new day or a loss, and lead
 * to Save or Discard. On the menu's side, Look parses the file and holds the run in memory until
 * Continue starts it or Replace drops it. Once blocked_ is set, Save, Look and Discard all leave
 * the file alone.
 */
#include "game/core/SaveKeeper.h"

#include <system_error>

#include "engine/Log.h"
#include "engine/World.h"
#include "game/core/GameSession.h"
#include "game/core/GameView.h"
#include "game/save/RunRestorer.h"
#include "game/save/SaveFile.h"

namespace cubiklo {

std::string SaveKeeper::NothingToSave() const {
  const GameView game(*world_);
  if (!game.Running()) return "no game is running";
  if (game.Lost()) return "the game is lost";
  if (file_.empty()) return "there is no folder to save in";
  if (blocked_) return file_.string() + " is a damaged save that could not be moved aside";
  return {};
}

void SaveKeeper::BeforeTicks() {
  if (world_->IsSceneLoadQueued() && NothingToSave().empty()) Save("leaving the game");
}

void SaveKeeper::AfterTicks() {
  const GameSession* session = GameSession::Of(*world_);
  const GameView game(*world_);
  // A saved run still on its way into the scene is watched once it is back.
  if (session == nullptr || !game.Running() || SavedRunSlot::Pending(*world_) != nullptr) return;
  // Session ids start at 1, so the initial 0 matches no game and the first one is picked up here.
  if (session->Id() != watchedGame_) {
    // A game just begun (or resumed) is saved from its next day on.
    watchedGame_ = session->Id();
    // The current day is the baseline: a run resumed on day 12 is next saved by this hook on day
    // 13.
    watchedDay_ = game.Day();
    discarded_ = false;
  }
  if (game.Lost()) {
    if (!discarded_) Discard("the game was lost");
    // Set even if the removal failed, so a lost game tries it once rather than every frame.
    discarded_ = true;
    return;
  }
  if (game.Day() != watchedDay_) {
    // Recorded before saving, so a failed write is not retried each frame but waits for the next
    // day.
    watchedDay_ = game.Day();
    Save("a new day");
  }
}

std::string SaveKeeper::Save(std::string_view why) {
  if (std::string nothing = NothingToSave(); !nothing.empty()) return nothing;
  // The settings' folder is made by their first change; a run may be saved before any.
  std::error_code ec;
  // The error code is not read; the result of Write alone decides whether the save succeeded.
  std::filesystem::create_directories(file_.parent_path(), ec);
  const std::string error = SaveFile::Write(*world_, file_);
  if (!error.empty()) {
    if (!warned_) engine::LogWarning("save: cannot save the game: " + error + "; the last save stays as it was");
    warned_ = true;
    return error;
  }
  warned_ = false;
  const GameView game(*world_);
  engine::LogInfo("save: day " + std::to_string(game.Day()) + ", $" + std::to_string(game.Money()) + " saved to " +
                  file_.string() + " (" + std::string(why) + ")");
  return {};
}

SaveOffer SaveKeeper::Look() {
  // Cleared first, so that after a Look that finds no usable run Continue has nothing stale to
  // start.
  offered_.reset();
  SaveOffer offer;
  std::error_code ec;
  // symlink_status does not follow links, so a link whose target is gone still counts as a file.
  // If the status cannot be read, the file is taken as absent.
  if (file_.empty() || blocked_ || !std::filesystem::exists(std::filesystem::symlink_status(file_, ec))) return offer;
  LoadedSave loaded = SaveFile::Read(file_);
  if (!loaded.run) {
    KeepAsideDamaged(loaded.error, offer);
    return offer;
  }
  offer.run = SaveSummary{loaded.run->day, loaded.run->money, static_cast<int>(loaded.run->employees.size())};
  offered_ = std::move(loaded.run);
  return offer;
}

void SaveKeeper::KeepAsideDamaged(const std::string& error, SaveOffer& offer) {
  const engine::KeptAside kept = SaveFile::KeepAside(file_);
  if (kept.copy.empty()) {
    // Saving a new game here would destroy what may still be rescued by hand.
    blocked_ = true;
    offer.damagedKeptAs = std::string{};
    engine::LogWarning("save: " + error + "; it cannot be moved aside (" + kept.error +
                       "), so it stays as it is and this run's games are not saved");
    return;
  }
  offer.damagedKeptAs = kept.copy.filename().string();
  engine::LogWarning("save: " + error + "; kept aside as " + kept.copy.string() + ", and a new game starts afresh");
}

bool SaveKeeper::Continue() {
  if (!offered_) return false;
  SaveFile::StartGame(*world_, std::move(*offered_));
  // Moving the run out leaves the optional engaged; without the reset a second Continue would
  // start a moved-from run.
  offered_.reset();
  return true;
}

void SaveKeeper::Replace() {
  offered_.reset();
  Discard("a new game replaces it");
}

void SaveKeeper::Discard(std::string_view why) {
  if (file_.empty() || blocked_) return;
  std::error_code ec;
  if (!std::filesystem::exists(std::filesystem::symlink_status(file_, ec))) return;
  if (const std::string error = SaveFile::Remove(file_); !error.empty()) {
    engine::LogWarning("save: cannot remove the saved game: " + error);
    return;
  }
  engine::LogInfo("save: removed " + file_.string() + " (" + std::string(why) + ")");
}

}  // namespace cubiklo
