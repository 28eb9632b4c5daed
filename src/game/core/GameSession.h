#pragma once
// One game, from the load of the Game scene to its end. The Game scene makes it through the
// world's scene services; it owns the managers (office, money, roster, candidates), the
// management settings, the unlocked control groups and the count of days in debt, knows
// the day clock and the camera of the game root, and ends right after the scene has been
// torn down. The game root's static accessors forward to the current session.

#include <cstdint>
#include <memory>

#include "engine/Object.h"
#include "engine/SceneObject.h"
#include "engine/TimeControl.h"
#include "game/core/ManagementSettings.h"
#include "game/core/Unlocks.h"

namespace engine {
class World;
}

namespace cubiklo {

class GameMetaManager;
class OfficeManager;
class MoneyManager;
class EmployeeManager;
class CVManager;
class TimeManager;
class CameraManager;

// The panels of the Game scene that a host may want to know open or closed.
struct GamePanels {
  engine::Ref<engine::SceneObject> quarterly;
  engine::Ref<engine::SceneObject> instructions;
  engine::Ref<engine::SceneObject> candidate;
  engine::Ref<engine::SceneObject> gameOver;
};

class GameSession {
 public:
  explicit GameSession(engine::World& world);
  ~GameSession();
  GameSession(const GameSession&) = delete;
  GameSession& operator=(const GameSession&) = delete;

  // The session of the game being played (the latest one begun that has not ended), or
  // none: in the main menu, and in the moment between two games.
  [[nodiscard]] static GameSession* Current();
  // The session of this world's active scene, or none.
  [[nodiscard]] static GameSession* Of(const engine::World& world);

  // Builds the managers from the game root's scene fields, at the root's creation.
  void Open(GameMetaManager& root);

  // Unique over the run: what the handlers of this game's run-long events are filed under.
  [[nodiscard]] std::uint64_t Id() const { return id_; }
  [[nodiscard]] engine::World& world() const { return *world_; }
  // The game root while it lives; none once it has been torn down.
  [[nodiscard]] GameMetaManager* Root() const;
  [[nodiscard]] bool HasOffice() const { return office_ != nullptr; }
  [[nodiscard]] OfficeManager& Office() const { return *office_; }
  [[nodiscard]] MoneyManager& Money() const { return *money_; }
  [[nodiscard]] EmployeeManager& Roster() const { return *roster_; }
  [[nodiscard]] CVManager& Candidates() const { return *candidates_; }
  [[nodiscard]] TimeManager* Clock() const;
  [[nodiscard]] CameraManager* Camera() const;
  [[nodiscard]] const GamePanels& Panels() const { return panels_; }
  // Pause requests and speed: the world's one owner of time.
  [[nodiscard]] engine::TimeControl& Time() const;

  [[nodiscard]] ManagementSettings& Settings() { return settings_; }
  [[nodiscard]] const ManagementSettings& Settings() const { return settings_; }
  [[nodiscard]] Unlocks& Unlocked() { return unlocks_; }
  [[nodiscard]] const Unlocks& Unlocked() const { return unlocks_; }

  // Consecutive day boundaries that found money below 0.
  [[nodiscard]] int DaysWithNegativeMoney() const { return negativeDays_; }
  void CountNegativeDay() { ++negativeDays_; }
  void ResetNegativeDays() { negativeDays_ = 0; }
  [[nodiscard]] bool Lost() const { return lost_; }
  void MarkLost() { lost_ = true; }

 private:
  friend class SaveCapture;
  friend class RunRestorer;
  engine::World* world_;
  std::uint64_t id_;
  engine::Ref<GameMetaManager> root_;
  engine::Ref<TimeManager> clock_;
  engine::Ref<CameraManager> camera_;
  GamePanels panels_;
  std::unique_ptr<OfficeManager> office_;
  std::unique_ptr<MoneyManager> money_;
  std::unique_ptr<EmployeeManager> roster_;
  std::unique_ptr<CVManager> candidates_;
  ManagementSettings settings_;
  Unlocks unlocks_;
  int negativeDays_ = 0;
  bool lost_ = false;
};

}  // namespace cubiklo
