/*
 * Counts down to the next candidate on each day that has a free desk, creates one when the count
 * runs out, and waits for a decision. Accepting or rejecting clears the candidate and starts a new
 * countdown.
 */
#include "game/hiring/CVManager.h"

#include "game/core/GameMetaManager.h"
#include "game/core/TimeManager.h"
#include "game/employees/EmployeeManager.h"

namespace cubiklo {

CVManager::CVManager(const EmployeeCVGenerationStats& stats, engine::Random& random, std::uint64_t nameSeed)
    : daysForNextCV(stats.DaysBeforeFirstCV), cvGenerationStats(stats), random_(&random), nameRandom_(nameSeed) {
  resetDaysForNextCV();
}

void CVManager::Init() {
  // The callback captures this, so the manager must stay at the same address while subscribed.
  daySubscription_ = GameMetaManager::Time().OnDayPassed.Subscribe([this] { OnDayPassed(); });
}

void CVManager::OnDayPassed() {
  // A day with the office full does not count.
  if (GameMetaManager::Office().GetEmptyDeskCount() <= 0) return;
  --daysForNextCV;
  // With a candidate still pending the count goes on below 0, but no second candidate replaces the
  // first.
  if (daysForNextCV <= 0 && !PendingCV_) generateNewCV();
}

void CVManager::generateNewCV() {
  // Filled before the event is raised, so listeners can already read PendingCV.
  PendingCV_.emplace(GameMetaManager::Employee().EmployeeStats(),
                     GameMetaManager::QuarterlyEventInForce().hiringCostFactor, *random_, nameRandom_);
  OnNewCVGenerated.Raise();
}

void CVManager::AcceptPendingCV() {
  if (PendingCV_) OnDecided.Raise(true);
  PendingCV_.reset();
  resetDaysForNextCV();
}

void CVManager::RejectPendingCV() {
  if (PendingCV_) OnDecided.Raise(false);
  PendingCV_.reset();
  resetDaysForNextCV();
}

void CVManager::resetDaysForNextCV() {
  if (!firstCVGenerated) {
    daysForNextCV = cvGenerationStats.DaysBeforeFirstCV;
    firstCVGenerated = true;
    return;
  }
  // Range leaves out its upper end for integers, hence the + 1: limits of 2 and 4 give 2, 3 or 4
  // days.
  daysForNextCV = random_->Range(cvGenerationStats.MinDaysForNextCV, cvGenerationStats.MaxDaysForNextCV + 1);
}

}  // namespace cubiklo
