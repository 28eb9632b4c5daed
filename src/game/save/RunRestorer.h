#pragma once
// Puts a saved run back into a freshly built Game scene. SaveFile::StartGame leaves the run
// in the world's SavedRunSlot; the game session builds the saved office at once when it
// opens, and this component, the last of the scene to start, puts back everything else:
// the clocks, the day counter and the quarter, money, hiring, standing orders, every
// employee with its walk, animation, timers, request on show and routine, the sounds still
// playing, and last the random generators' states (the parts built on the way draw from
// them). Waits end at the saved moments and routines run in their saved order: the day
// counter first, then the employees in the order they were made, then a growth step that
// began at the moment of the save.

#include <functional>
#include <optional>

#include "engine/Component.h"
#include "game/save/SavedRun.h"

namespace engine {
class World;
}

namespace cubiklo {

class EmployeeController;

// Where a run waits between SaveFile::StartGame and the Game scene that restores it.
class SavedRunSlot {
 public:
  explicit SavedRunSlot(engine::World& /*world*/) {}

  void Put(SavedRun run, std::function<void()> onReady) {
    run_ = std::move(run);
    onReady_ = std::move(onReady);
  }
  // The run the Game scene being built will restore, or none.
  [[nodiscard]] static const SavedRun* Pending(const engine::World& world);
  [[nodiscard]] std::optional<SavedRun> Take() { return std::exchange(run_, std::nullopt); }
  [[nodiscard]] std::function<void()> TakeOnReady() { return std::exchange(onReady_, nullptr); }

 private:
  std::optional<SavedRun> run_;
  std::function<void()> onReady_;
};

class RunRestorer : public engine::Component {
 protected:
  void Start() override;

 private:
  void Restore(const SavedRun& run);
  void RestoreClock(const SavedRun& run);
  void RestoreEconomy(const SavedRun& run);
  void RestoreOffice(const SavedRun& run);
  void RestoreEmployee(const SavedEmployee& saved);
  void RestoreBody(EmployeeController& employee, const SavedEmployee& saved);
  void RestoreSounds(const SavedRun& run);
};

}  // namespace cubiklo
