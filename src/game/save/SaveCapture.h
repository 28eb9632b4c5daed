#pragma once
// Reads a running game into a SavedRun: everything that decides what happens next, as the
// restorer (RunRestorer) puts it back. Called between two frames, it changes nothing.

#include <array>
#include <optional>
#include <utility>

#include "game/save/SavedRun.h"

namespace engine {
class World;
}

namespace cubiklo {

class EmployeeController;
class EmployeeMovementController;
class GameSession;

class SaveCapture {
 public:
  // None without a running game, or when the game is lost (a lost game is not saved).
  [[nodiscard]] static std::optional<SavedRun> Capture(engine::World& world);

  // An office fixture by where it stands; fixtures of one office never share a spot.
  template <class T>
  [[nodiscard]] static SavedCell CellOf(const T& fixture) {
    const auto p = fixture.gameObject().transform.position();
    return {p.x, p.z, 0};
  }

  // What a movement does on arrival, by name, and back.
  [[nodiscard]] static SavedArrival ArrivalOf(const EmployeeMovementController& movement);
  static void SetArrival(EmployeeMovementController& movement, SavedArrival arrival);

 private:
  using ArrivalTable = std::array<std::pair<void (EmployeeMovementController::*)(), SavedArrival>, 9>;
  [[nodiscard]] static const ArrivalTable& Arrivals();
  [[nodiscard]] static SavedEmployee EmployeeOf(const engine::World& world, const GameSession& game,
                                                const EmployeeController& e);
};

}  // namespace cubiklo
