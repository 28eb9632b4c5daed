#pragma once
// A simulated player. It acts only through the game's own controls, as a person would:
// clicking buttons by their path and moving sliders.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/World.h"

namespace cubiklo::sim {

class Policy {
 public:
  virtual ~Policy() = default;
  // Called before every frame.
  virtual void Act(engine::World& world) = 0;

  // What the player remembers, kept in a saved game so that a resumed run is played on by
  // the same player: named whole numbers, written into and read from `memory`.
  using Memory = std::map<std::string, std::int64_t>;
  virtual void Remember(Memory& /*memory*/) const {}
  virtual void Recall(const Memory& /*memory*/) {}
};

[[nodiscard]] std::unique_ptr<Policy> MakePolicy(const std::string& name);
[[nodiscard]] const std::vector<std::string>& PolicyNames();

// Clicks the button at `path` ("Canvas/RandomEvent/bg/ok"); false if it is not clickable.
bool ClickPath(engine::World& world, const std::string& path);

}  // namespace cubiklo::sim
