#pragma once
// What each quarterly event changes while it is in force, from the quarterly report that
// announces it until the next one ([QuarterlyEvents] in assets/tuning.toml).

#include <array>
#include <optional>

namespace cubiklo {

struct QuarterlyEvent {
  int earningsPerTick = 0;                   // added to what a working employee earns each money tick
  std::optional<float> payRaiseProbability;  // replaces EmployeeStats.payRaiseProbability
  std::optional<float> refusalPenalty;       // replaces EmployeeAIStats.requestDeniedHappiness
  float hiringCostFactor = 1.0f;             // multiplies every candidate's cost
  int moneyOnClose = 0;                      // paid (charged when below 0) as the report closes
  bool goodNews = false;                     // the report's marker: up when true, down when false
};

class QuarterlyEvents {
 public:
  // Events are numbered 1..kCount, like their texts; the report draws one of them.
  static constexpr int kCount = 9;

  // Event `number`; any other number, such as 0 before the first report, changes nothing.
  [[nodiscard]] const QuarterlyEvent& For(int number) const;
  [[nodiscard]] QuarterlyEvent& Edit(int number);
  // The event that changes nothing.
  [[nodiscard]] static const QuarterlyEvent& None();

 private:
  std::array<QuarterlyEvent, kCount> events_{};
};

}  // namespace cubiklo
