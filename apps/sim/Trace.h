#pragma once
// Writes one JSON line per game event: {"t":gameSeconds,"day":DaysPassed,"event":NAME,...}.

#include <cstdio>
#include <memory>
#include <string>

#include "engine/World.h"
#include "engine/json/JsonObject.h"

namespace cubiklo::sim {

using engine::JsonObject;

class Trace {
 public:
  Trace(engine::World& world, const std::string& path);  // empty path: writes nothing
  ~Trace();
  Trace(const Trace&) = delete;
  Trace& operator=(const Trace&) = delete;

  [[nodiscard]] bool enabled() const { return file_ != nullptr; }
  // `fields` holds the event's own fields, written after the common ones.
  void Emit(const std::string& event, const JsonObject& fields = {});

 private:
  engine::World* world_;
  std::FILE* file_ = nullptr;
};

}  // namespace cubiklo::sim
