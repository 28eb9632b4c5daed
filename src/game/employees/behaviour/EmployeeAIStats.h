#pragma once

namespace cubiklo {

// Timers and happiness steps of the behaviour machine ([EmployeeAIStats]).
struct EmployeeAIStats {
  float minRequestTime = 3.0f;
  float maxRequestTime = 10.0f;
  float minProcrastinateTime = 3.0f;
  float maxProcrastinateTime = 10.0f;
  float requestAcceptedHappiness = 0.3f;
  float requestDeniedHappiness = 0.4f;
};

}  // namespace cubiklo
