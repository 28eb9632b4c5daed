#pragma once
// Every designer value of the game, loaded from assets/tuning.toml (one table per tuning
// asset, keys named after the fields) with command-line overrides.

#include <string>
#include <vector>

#include "game/core/GameStats.h"
#include "game/core/QuarterlyEvents.h"
#include "game/employees/EmployeeStats.h"
#include "game/employees/behaviour/EmployeeAIStats.h"
#include "game/employees/behaviour/StateGraph.h"
#include "game/hiring/EmployeeCVGenerationStats.h"
#include "game/office/OfficeStats.h"
#include "game/tuning/TableReader.h"

namespace cubiklo {

struct Tuning {
  GameStats gameStats;
  OfficeStats officeStats;
  EmployeeStats employeeStats;
  EmployeeAIStats employeeAIStats;
  EmployeeCVGenerationStats cvGenerationStats;
  StateGraph stateGraph;
  QuarterlyEvents quarterlyEvents;
};

// "Table.Key=VALUE" with VALUE in TOML syntax.
struct TuningOverride {
  std::string table;
  std::string key;
  std::string value;
};

// Parses "Table.Key=VALUE"; throws TuningError on a malformed override.
[[nodiscard]] TuningOverride ParseOverride(const std::string& text);

// Loads and checks a tuning file; throws TuningError with one line naming file, key, reason.
[[nodiscard]] Tuning LoadTuningFile(const std::string& path, const std::vector<TuningOverride>& overrides = {});
[[nodiscard]] Tuning LoadTuningText(const std::string& text, const std::string& fileName,
                                    const std::vector<TuningOverride>& overrides = {});

// The tuning file shipped with the game, found by AssetDirectory; throws TuningError naming
// the places looked at when there is none.
[[nodiscard]] std::string DefaultTuningPath();

}  // namespace cubiklo
