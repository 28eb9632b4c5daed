/*
 * Combines the generator's size and fixture lists, read afresh on each call, with an economy of
 * prices looked up by size. An expansion runs in a fixed order through TryExpand: the balance is
 * checked, the price is taken and remembered, the generator grows, and then OnExpansion is raised.
 * Free desks are judged twice, by the employee count against the number of desks and by the Filled
 * flag of each desk.
 */
#include "game/office/OfficeManager.h"

#include <algorithm>

#include "engine/World.h"
#include "game/core/GameMetaManager.h"
#include "game/office/OfficeDesk.h"
#include "game/office/OfficeGenerator.h"

namespace cubiklo {
namespace {

// Entry `index` of a size-indexed list, the last entry past its end; 0 for an empty list.
int Entry(const std::vector<int>& list, int index) {
  if (list.empty()) return 0;
  // With three entries, index 5 is clamped to 2 and reads the last one; a negative index reads the
  // first.
  const int last = static_cast<int>(list.size()) - 1;
  return list[static_cast<std::size_t>(std::clamp(index, 0, last))];
}

template <class T>
T* Draw(const std::vector<T*>& list, engine::World& world) {
  // An empty list returns before the draw, so it leaves the random sequence untouched.
  if (list.empty()) return nullptr;
  return list[static_cast<std::size_t>(world.random.Range(0, static_cast<int>(list.size())))];
}

}  // namespace

OfficeManager::OfficeManager(int initialSize, OfficeGenerator& generator, const OfficeStats& stats)
    : officeGenerator(&generator), officeStats(stats) {
  officeGenerator->InitOffice(initialSize);
}

int OfficeManager::CurrentSize() const { return officeGenerator->CurrentSize(); }
const std::vector<OfficeDesk*>& OfficeManager::DeskList() const { return officeGenerator->DeskList(); }
const std::vector<IdlePoint*>& OfficeManager::IdleList() const { return officeGenerator->IdleList(); }
const std::vector<WindowPoint*>& OfficeManager::WindowList() const { return officeGenerator->WindowList(); }
engine::Transform* OfficeManager::DoorPoint() const { return officeGenerator->DoorPoint(); }

// The two expansion lists are read one size ahead: the price and target of the size to come.
int OfficeManager::GetExpandCost() const { return Entry(officeStats.officeExpansionPrices, CurrentSize() + 1); }
int OfficeManager::GetExpandTarget() const { return Entry(officeStats.officeExpansionMoneyTarget, CurrentSize() + 1); }
int OfficeManager::GetDailyCost() const { return Entry(officeStats.officeDailyCost, CurrentSize()); }

bool OfficeManager::CanPayExpandCost() const { return GameMetaManager::Money().CanPay(GetExpandCost()); }

bool OfficeManager::TryExpand() {
  if (!CanPayExpandCost()) return false;
  PayExpand();
  ExpandOffice();
  return true;
}

void OfficeManager::PayExpand() {
  // The price depends on CurrentSize, so it is read once, before the office grows, and the same
  // figure is charged and remembered.
  const int cost = GetExpandCost();
  GameMetaManager::Money().RemoveMoney(cost);
  PreviousExpandCost_ = cost;
}

void OfficeManager::ExpandOffice() {
  officeGenerator->ExpandOffice();
  NotifyOnExpansion();
}

void OfficeManager::NotifyOnExpansion() {
  if (OnExpansion.HasSubscribers()) OnExpansion.Raise();
}

int OfficeManager::GetEmptyDeskCount() const {
  return static_cast<int>(DeskList().size()) - GameMetaManager::EmployeeCount();
}

OfficeDesk* OfficeManager::GetEmptyDesk() {
  // The head count can rule out a free desk even while some Filled flag is still false.
  if (GetEmptyDeskCount() < 1) return nullptr;
  for (OfficeDesk* desk : DeskList()) {
    if (!desk->Filled) {
      // Setting the flag here is the reservation itself, so the next call passes over this desk.
      desk->Filled = true;
      return desk;
    }
  }
  return nullptr;
}

IdlePoint* OfficeManager::GetRandomIdle() const { return Draw(IdleList(), officeGenerator->world()); }
WindowPoint* OfficeManager::GetRandomWindow() const { return Draw(WindowList(), officeGenerator->world()); }

}  // namespace cubiklo
