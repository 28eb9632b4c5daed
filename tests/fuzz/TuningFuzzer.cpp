// The tuning loader with command-line overrides. Leading lines that start with "--set "
// become overrides (the text after it, as typed after --set); the rest is the file.
// Any input must load or end in one TuningError line.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "FuzzChecks.h"
#include "game/tuning/Tuning.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view input(reinterpret_cast<const char*>(data), size);
  constexpr std::string_view kSet = "--set ";
  std::vector<std::string> overrideTexts;
  while (input.starts_with(kSet)) {
    const std::size_t end = input.find('\n');
    overrideTexts.emplace_back(input.substr(kSet.size(), end == std::string_view::npos ? end : end - kSet.size()));
    input = end == std::string_view::npos ? std::string_view{} : input.substr(end + 1);
  }
  try {
    std::vector<cubiklo::TuningOverride> overrides;
    for (const std::string& text : overrideTexts) overrides.push_back(cubiklo::ParseOverride(text));
    const cubiklo::Tuning tuning = cubiklo::LoadTuningText(std::string(input), "tuning.toml", overrides);
    // What the loader accepts, the game indexes without further checks.
    fuzz::Require(!tuning.officeStats.officeExpansionPrices.empty(), "accepted an empty price list");
    fuzz::Require(tuning.stateGraph.Find(tuning.stateGraph.startState) != nullptr, "accepted a missing start state");
  } catch (const cubiklo::TuningError& e) {
    fuzz::RequireOneLine(e.what());
  }
  return 0;
}
