#pragma once
// The office as an economic object: its size, what the next expansion costs and at what
// balance it happens, the daily cost, and the free desks, idle spots and windows it hands
// out. The geometry belongs to the generator, whose lists this reads.

#include <vector>

#include "engine/Event.h"
#include "engine/Transform.h"
#include "game/office/OfficeStats.h"

namespace cubiklo {

class OfficeGenerator;
class OfficeDesk;
class IdlePoint;
class WindowPoint;

class OfficeManager {
 public:
  // Builds the initial office; nothing is charged and no event is raised for it.
  OfficeManager(int initialSize, OfficeGenerator& officeGenerator, const OfficeStats& officeStats);

  [[nodiscard]] int PreviousExpandCost() const { return PreviousExpandCost_; }
  engine::Event<> OnExpansion;

  [[nodiscard]] int CurrentSize() const;
  [[nodiscard]] const std::vector<OfficeDesk*>& DeskList() const;
  [[nodiscard]] const std::vector<IdlePoint*>& IdleList() const;
  [[nodiscard]] const std::vector<WindowPoint*>& WindowList() const;
  [[nodiscard]] engine::Transform* DoorPoint() const;

  [[nodiscard]] int GetExpandCost() const;
  [[nodiscard]] int GetExpandTarget() const;
  [[nodiscard]] int GetDailyCost() const;
  [[nodiscard]] bool CanPayExpandCost() const;
  // Pays the expansion and grows the office by one step.
  bool TryExpand();

  [[nodiscard]] int GetEmptyDeskCount() const;
  // Reserves and returns the oldest free desk; nullptr when none is free.
  OfficeDesk* GetEmptyDesk();
  // A uniformly drawn spot; nullptr while the office has none.
  [[nodiscard]] IdlePoint* GetRandomIdle() const;
  [[nodiscard]] WindowPoint* GetRandomWindow() const;

 private:
  friend class SaveCapture;
  friend class RunRestorer;
  void PayExpand();
  void ExpandOffice();
  void NotifyOnExpansion();

  int PreviousExpandCost_ = 0;
  OfficeGenerator* officeGenerator;
  OfficeStats officeStats;
};

}  // namespace cubiklo
