#include "desktop/app/AppOptions.h"

#include <CLI/CLI.hpp>
#include <algorithm>

namespace cubiklo::desktop {
namespace {

std::string OneLine(std::string text) {
  std::replace(text.begin(), text.end(), '\n', ' ');
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

}  // namespace

OptionsResult ParseAppOptions(const std::vector<std::string>& args) {
  OptionsResult result;
  AppOptions& o = result.options;
  std::uint64_t seed = 0;
  int width = 0;
  int height = 0;
  int uiScale = 0;

  CLI::App app{"Cubiklo: run a software office seen from above."};
  app.name("cubiklo");
  auto* seedOption = app.add_option("--seed", seed, "random seed (default: a new one every run)");
  app.add_option("--prefs-dir", o.prefsDir, "keep the settings file prefs.txt in DIR (default: the user's data folder)");
  app.add_option("--tuning", o.tuningPath, "tuning file (default: the shipped assets/tuning.toml)");
  app.add_option("--set", o.sets, "override a tuning value: Table.Key=VALUE (TOML syntax), repeatable");
  auto* widthOption = app.add_option("--width", width, "window width in screen points (default: as last time, else 1280)")
                          ->check(CLI::Range(AppOptions::kMinWidth, AppOptions::kMaxSide));
  auto* heightOption = app.add_option("--height", height, "window height in screen points (default: as last time, else 720)")
                           ->check(CLI::Range(AppOptions::kMinHeight, AppOptions::kMaxSide));
  auto* fullscreenFlag = app.add_flag("--fullscreen", "start in borderless fullscreen (F11 or Alt+Enter toggles)");
  auto* windowedFlag = app.add_flag("--windowed", "start in a window even if fullscreen was chosen last time");
  fullscreenFlag->excludes(windowedFlag);
  auto* uiScaleOption = app.add_option("--ui-scale", uiScale, "UI scale in percent, 100 to 200 (Ctrl+= and Ctrl+- change it)")
                            ->check(CLI::Range(AppOptions::kMinUiScale, AppOptions::kMaxUiScale));
  app.add_option("--script", o.scriptPath, "run the timed commands of FILE (clicks, keys, screenshots, dumps, quit)")
      ->check(CLI::ExistingFile);
  app.add_option("--screenshot-dir", o.screenshotDir, "where scripts write screenshots and dumps (default: build/screenshots)");
  app.add_flag("--stats", o.stats, "print frame-time figures per scene at quit");

  std::vector<std::string> reversed(args.rbegin(), args.rend());
  try {
    app.parse(reversed);
  } catch (const CLI::CallForHelp&) {
    result.status = OptionsResult::Status::Help;
    result.text = app.help();
    return result;
  } catch (const CLI::ParseError& e) {
    result.status = OptionsResult::Status::Error;
    result.text = OneLine(e.what());
    return result;
  }
  if (*seedOption) o.seed = seed;
  if (*widthOption) o.width = width;
  if (*heightOption) o.height = height;
  if (*uiScaleOption) o.uiScalePercent = uiScale;
  if (*fullscreenFlag) o.fullscreen = true;
  if (*windowedFlag) o.fullscreen = false;
  return result;
}

}  // namespace cubiklo::desktop
