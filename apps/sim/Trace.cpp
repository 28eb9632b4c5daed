/*
 * Stamps each event with the world's time and day and appends it as one line to an optional file;
 * a failed write is reported through error() and Close().
 */
#include "Trace.h"

#include <stdexcept>

#include "game/core/GameView.h"

namespace cubiklo::sim {

Trace::Trace(engine::World& world, const std::string& path) : world_(&world) {
  if (path.empty()) return;
  file_ = std::make_unique<engine::OutputFile>(path);
  if (!file_->ok()) throw std::runtime_error("--trace " + file_->error());
}

void Trace::Emit(const std::string& event, const JsonObject& fields) {
  if (file_ == nullptr || !file_->ok()) return;
  const int day = GameView(*world_).Day();
  JsonObject line;
  line.Num("t", world_->time.time).Int("day", day).Str("event", event);
  file_->Write(line.Merge(fields).str() + '\n');
}

std::string Trace::Close() {
  // Closing comes before asking for the error, since the final flush can be the write that fails.
  if (file_ != nullptr) file_->Close();
  return error();
}

std::string Trace::error() const { return file_ != nullptr && !file_->ok() ? "--trace " + file_->error() : ""; }

}  // namespace cubiklo::sim
