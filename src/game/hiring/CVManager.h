#pragma once
// The candidate schedule: counts days (only those with a free desk) down to the next
// candidate and holds the one candidate awaiting a decision.

#include <cstdint>
#include <memory>
#include <optional>

#include "engine/Event.h"
#include "engine/Random.h"
#include "game/hiring/EmployeeCV.h"
#include "game/hiring/EmployeeCVGenerationStats.h"

namespace cubiklo {

class CVManager {
 public:
  CVManager(const EmployeeCVGenerationStats& cvGenerationStats, engine::Random& random, std::uint64_t nameSeed);

  [[nodiscard]] const EmployeeCV* PendingCV() const { return PendingCV_ ? &*PendingCV_ : nullptr; }
  engine::Event<> OnNewCVGenerated;
  // For tools that watch a game (the simulator's trace): the pending candidate was
  // accepted (true) or rejected (false), raised before it is cleared.
  engine::Event<bool> OnDecided;
  [[nodiscard]] int DaysForNextCV() const { return daysForNextCV; }

  // Subscribes the countdown to the day clock.
  void Init();
  void AcceptPendingCV();
  void RejectPendingCV();

 private:
  friend class SaveCapture;
  friend class RunRestorer;
  void OnDayPassed();
  void generateNewCV();
  void resetDaysForNextCV();

  std::optional<EmployeeCV> PendingCV_;
  int daysForNextCV = 0;
  bool firstCVGenerated = false;
  EmployeeCVGenerationStats cvGenerationStats;
  engine::Random* random_;
  engine::Random nameRandom_;  // the name generator's own source
  engine::Subscription daySubscription_;
};

}  // namespace cubiklo
