#include "Trace.h"

#include <cerrno>
#include <cstring>
#include <stdexcept>

#include "game/core/GameMetaManager.h"
#include "game/core/TimeManager.h"

namespace cubiklo::sim {

Trace::Trace(engine::World& world, const std::string& path) : world_(&world) {
  if (path.empty()) return;
  file_ = std::fopen(path.c_str(), "wb");
  if (file_ == nullptr) throw std::runtime_error("--trace " + path + ": " + std::strerror(errno));
}

Trace::~Trace() {
  if (file_ != nullptr) std::fclose(file_);
}

void Trace::Emit(const std::string& event, const JsonObject& fields) {
  if (file_ == nullptr) return;
  const int day = GameMetaManager::Instance() != nullptr ? GameMetaManager::Time().DaysPassed() : 0;
  JsonObject line;
  line.Num("t", world_->time.time).Int("day", day).Str("event", event);
  const std::string text = line.Merge(fields).str() + '\n';
  std::fwrite(text.data(), 1, text.size(), file_);
}

}  // namespace cubiklo::sim
