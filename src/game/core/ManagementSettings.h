#pragma once

namespace cubiklo {

// The standing orders the player's controls write and the employees, the request UIs and
// the HUD read. A new game starts with these values.
struct ManagementSettings {
  int workLevel = 0;      // 0 none, 1 grant every holiday, 2 grant and refuse in turn, 3 refuse every one
  bool isHoliday = true;  // under level 2: the next holiday request is granted
  bool isAutoRecruit = false;
  int recruitMoney = 0;
  bool isAutoRise = false;
  int riseMoney = 0;
  int randomEvent = 0;  // the quarterly event in force, 0 before the first panel closes

  bool operator==(const ManagementSettings&) const = default;
};

}  // namespace cubiklo
