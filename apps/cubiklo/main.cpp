// cubiklo: the game in a window.

#include <cstdio>
#include <iostream>
#include <memory>
#include <optional>

#include "desktop/app/App.h"
#include "desktop/app/AppOptions.h"
#include "desktop/script/Script.h"
#include "game/tuning/Tuning.h"

namespace {

int Fail(const std::string& message) {
  std::fprintf(stderr, "cubiklo: %s\n", message.c_str());
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  using namespace cubiklo;
  using namespace cubiklo::desktop;

  const OptionsResult parsed = ParseAppOptions(std::vector<std::string>(argv + 1, argv + argc));
  if (parsed.status == OptionsResult::Status::Help) {
    std::cout << parsed.text;
    return 0;
  }
  if (parsed.status == OptionsResult::Status::Error) return Fail(parsed.text);
  const AppOptions& options = parsed.options;

  // Everything the command line names is checked before the window opens or a setting is
  // written, so a typo costs nothing.
  std::shared_ptr<const Tuning> tuning;
  try {
    std::vector<TuningOverride> overrides;
    for (const std::string& set : options.sets) overrides.push_back(ParseOverride(set));
    tuning = std::make_shared<const Tuning>(
        LoadTuningFile(options.tuningPath.empty() ? DefaultTuningPath() : options.tuningPath, overrides));
  } catch (const std::exception& e) {
    return Fail(e.what());
  }

  std::optional<Script> script;
  if (!options.scriptPath.empty()) {
    Script loaded;
    std::string error;
    if (!Script::Load(options.scriptPath, loaded, error)) {
      std::fprintf(stderr, "%s\n", error.c_str());
      return 2;
    }
    script = std::move(loaded);
  }

  App app(options, std::move(tuning), std::move(script));
  return app.Run();
}
