#pragma once

namespace cubiklo {

// Money and request figures shared by every employee ([EmployeeStats] in assets/tuning.toml).
struct EmployeeStats {
  int MoneyGenerated = 5;
  int MoneyLostRage = 5;
  int MoneyLostFly = 10;
  int HolidayTime = 15;
  int MinPayRaise = 10;
  int MaxPayRaise = 20;
  float minInitialHappiness = 0.7f;
  float maxInitialHappiness = 1.0f;
  float moneyFactor = 1.0f;
  float payRaiseProbability = 0.75f;
};

}  // namespace cubiklo
