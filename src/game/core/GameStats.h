#pragma once

namespace cubiklo {

// Designer values of one game (assets/tuning.toml, table [GameStats]).
struct GameStats {
  int DayDurationInSeconds = 10;
  int InitialMoney = 100;
  int MaxDaysWithNegativeMoney = 3;
  int OfficeInitialSize = 3;
};

}  // namespace cubiklo
