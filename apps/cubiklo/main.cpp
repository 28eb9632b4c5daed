// cubiklo: the game in a window.

#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <new>
#include <optional>

#include "VersionText.h"
#include "desktop/app/App.h"
#include "desktop/app/AppOptions.h"
#include "desktop/app/PrefsLocation.h"
#include "desktop/script/Script.h"
#include "engine/GuardedMain.h"
#include "game/tuning/AssetDirectory.h"
#include "game/tuning/Tuning.h"

namespace {

constexpr int kFailed = 1;
constexpr int kBadInput = 2;

int Fail(const std::string& message, int code = kBadInput) {
  std::fprintf(stderr, "cubiklo: %s\n", message.c_str());
  return code;
}

// SDL knows where the executable is on every system it runs on. The window's class is the
// desktop entry's StartupWMClass whatever the executable is called.
void PrepareSdl() {
  setenv("SDL_VIDEO_X11_WMCLASS", "cubiklo", 0);
  setenv("SDL_VIDEO_WAYLAND_WMCLASS", "cubiklo", 0);
  if (char* base = SDL_GetBasePath()) {
    cubiklo::AssetDirectory::UseExecutableFolder(base);
    SDL_free(base);
  }
}

// Screenshots go beside the settings, never into whatever folder the game was started from.
std::string DefaultScreenshotFolder() {
  const std::filesystem::path prefs = cubiklo::desktop::PrefsLocation::File("");
  return prefs.empty() ? std::string("screenshots") : (prefs.parent_path() / "screenshots").string();
}

int Run(int argc, char** argv) {
  using namespace cubiklo;
  using namespace cubiklo::desktop;

  PrepareSdl();
  OptionsResult parsed = ParseAppOptions(std::vector<std::string>(argv + 1, argv + argc));
  if (parsed.status == OptionsResult::Status::Help) {
    std::cout << parsed.text;
    return 0;
  }
  if (parsed.status == OptionsResult::Status::Version) {
    std::cout << VersionText("cubiklo");
    return 0;
  }
  if (parsed.status == OptionsResult::Status::Error) return Fail(parsed.text);
  if (parsed.options.screenshotDir.empty() && !parsed.options.scriptPath.empty()) {
    parsed.options.screenshotDir = DefaultScreenshotFolder();
  }
  const AppOptions& options = parsed.options;

  // Everything the command line names is checked before the window opens or a setting is
  // written, so a typo costs nothing.
  std::shared_ptr<const Tuning> tuning;
  try {
    std::vector<TuningOverride> overrides;
    for (const std::string& set : options.sets) overrides.push_back(ParseOverride(set));
    tuning = std::make_shared<const Tuning>(
        LoadTuningFile(options.tuningPath.empty() ? DefaultTuningPath() : options.tuningPath, overrides));
  } catch (const TuningError& e) {
    return Fail(e.what());
  }

  std::optional<Script> script;
  if (!options.scriptPath.empty()) {
    Script loaded;
    std::string error;
    if (!Script::Load(options.scriptPath, loaded, error)) {
      std::fprintf(stderr, "%s\n", error.c_str());
      return kBadInput;
    }
    script = std::move(loaded);
  }

  App app(options, std::move(tuning), std::move(script));
  return app.Run();
}

}  // namespace

int main(int argc, char** argv) {
  return engine::GuardedMain([&] { return Run(argc, argv); },
                             [](const std::string& why) { return Fail(why, kFailed); });
}
