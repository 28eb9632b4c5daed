#pragma once
// Checks, every frame, the rules a running game must never break. Debug builds add it to
// the game scene; the simulator's --check flag stops a run at the first broken rule.

#include <string>
#include <vector>

#include "engine/Component.h"

namespace engine {
class World;
}

namespace cubiklo {

class InvariantChecker : public engine::Component {
 public:
  // The rules broken right now, one line each; empty when the game is sound.
  [[nodiscard]] static std::vector<std::string> Check(engine::World& world);

  // Every distinct rule broken since the start, in the order first seen.
  [[nodiscard]] const std::vector<std::string>& violations() const { return violations_; }

 protected:
  void Update() override;

 private:
  std::vector<std::string> violations_;
};

}  // namespace cubiklo
