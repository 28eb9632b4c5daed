#pragma once
// A read-only view of the game running in a world, for the hosts that watch it (the desktop's
// state dump, the simulator's summary and trace, the invariant checker, the tests). It
// reads the world's own game session, never a process-wide one, and asks nothing of a game
// that is not running: every figure is 0 or empty then.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/core/Unlocks.h"

namespace engine {
class World;
}

namespace cubiklo {

class GameSession;

struct EmployeeState {
  int number = 0;     // in hiring order, from 1
  std::string state;  // the behaviour machine's current state
  float happiness = 0.0f;
  bool raging = false;   // smashing the computer until fired
  bool leaving = false;  // on the way out after a rage
};

struct CandidateState {
  std::string name;
  int moneyCost = 0;
  float happiness = 0.0f;
};

struct OpenPanels {
  bool quarterly = false;
  bool instructions = false;
  bool candidate = false;
  bool gameOver = false;

  bool operator==(const OpenPanels&) const = default;
};

class GameView {
 public:
  explicit GameView(const engine::World& world);

  // A game root lives in the world's active scene.
  [[nodiscard]] bool Running() const;
  [[nodiscard]] bool Lost() const;
  [[nodiscard]] int Day() const;
  [[nodiscard]] int Money() const;
  [[nodiscard]] int OfficeSize() const;
  [[nodiscard]] int EmployeeCount() const;
  [[nodiscard]] std::vector<EmployeeState> Employees() const;
  [[nodiscard]] int DaysWithNegativeMoney() const;
  // The quarterly event in force, 0 before the first panel closes.
  [[nodiscard]] int QuarterlyEvent() const;
  [[nodiscard]] std::optional<CandidateState> PendingCandidate() const;
  [[nodiscard]] Unlocks Unlocked() const;
  [[nodiscard]] OpenPanels Panels() const;

  // Time is the world's, game or not.
  [[nodiscard]] float TimeScale() const;
  [[nodiscard]] bool Paused() const;
  // The speed the player chose, 1 to 3; it holds while paused.
  [[nodiscard]] int Speed() const;
  [[nodiscard]] bool PauseHeld(std::string_view request) const;
  [[nodiscard]] std::vector<std::string> PauseRequests() const;

 private:
  const engine::World* world_;
  const GameSession* session_;  // none without a running game
};

}  // namespace cubiklo
