#pragma once

namespace cubiklo {

// When candidates arrive, in counted days ([EmployeeCVGenerationStats]).
struct EmployeeCVGenerationStats {
  int DaysBeforeFirstCV = 2;
  int MinDaysForNextCV = 2;
  int MaxDaysForNextCV = 4;
};

}  // namespace cubiklo
