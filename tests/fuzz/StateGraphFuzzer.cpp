// The employees' state graph. The input is the [StateGraph] part of a tuning file; the
// other tables come from the shipped assets/tuning.toml, so every input reaches the graph
// loader through the same LoadTuningText the game uses. An accepted graph must build.

#include <cstddef>
#include <cstdint>
#include <fstream>
#include <string>
#include <string_view>

#include "FuzzChecks.h"
#include "game/employees/behaviour/EmployeeStateGraph.h"
#include "game/tuning/Tuning.h"

namespace {

// The shipped tuning file up to its [StateGraph] table, without comments and blank lines:
// parsing them again for every input would only slow the fuzzer down.
std::string OtherTables() {
  std::ifstream in(cubiklo::DefaultTuningPath(), std::ios::binary);
  std::string tables;
  std::string line;
  while (std::getline(in, line) && line != "[StateGraph]") {
    if (!line.empty() && line.front() != '#') tables += line + "\n";
  }
  fuzz::Require(line == "[StateGraph]", "assets/tuning.toml has no [StateGraph] table");
  return tables;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const std::string prefix = OtherTables();
  std::string text = prefix;
  text.append(reinterpret_cast<const char*>(data), size);
  try {
    const cubiklo::Tuning tuning = cubiklo::LoadTuningText(text, "tuning.toml");
    const auto graph = cubiklo::EmployeeStateGraph::Build(tuning.stateGraph);
    fuzz::Require(graph != nullptr && graph->StartState() != nullptr, "an accepted graph built without a start state");
    for (const cubiklo::StateGraph::StateData& state : tuning.stateGraph.states) {
      fuzz::Require(graph->Find(state.name) != nullptr, "an accepted state is missing from the built graph");
    }
  } catch (const cubiklo::TuningError& e) {
    fuzz::RequireOneLine(e.what());
  }
  return 0;
}
