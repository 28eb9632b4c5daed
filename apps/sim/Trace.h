#pragma once
// Writes one JSON line per game event: {"t":gameSeconds,"day":DaysPassed,"event":NAME,...}.
// Every write is checked: after the first failure (a full disk) nothing more is written and
// the run is told to stop, so it cannot end as a success with half a trace.

#include <memory>
#include <string>

#include "engine/OutputFile.h"
#include "engine/World.h"
#include "engine/json/JsonObject.h"

namespace cubiklo::sim {

using engine::JsonObject;

class Trace {
 public:
  Trace(engine::World& world, const std::string& path);  // empty path: writes nothing
  Trace(const Trace&) = delete;
  Trace& operator=(const Trace&) = delete;

  [[nodiscard]] bool enabled() const { return file_ != nullptr; }
  // `fields` holds the event's own fields, written after the common ones.
  void Emit(const std::string& event, const JsonObject& fields = {});
  // Flushes and closes the file; the first failure, or empty.
  [[nodiscard]] std::string Close();
  // The first failure so far ("--trace PATH: reason"), or empty.
  [[nodiscard]] std::string error() const;

 private:
  engine::World* world_;
  std::unique_ptr<engine::OutputFile> file_;
};

}  // namespace cubiklo::sim
