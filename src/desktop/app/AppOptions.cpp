/*
 * Turns the words of the command line into an AppOptions and a status that tells the caller
 * whether to run, print the help or the version, or report an error. Plain values are bound
 * straight to the result; those that are optional in AppOptions go through locals and are copied
 * after the parse, and just when the option was given, so that an empty optional keeps meaning
 * "not chosen". The checks run inside the parse, so the conversions after it work on text that has
 * already passed them.
 */
#include "desktop/app/AppOptions.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <filesystem>

#include "engine/NumberText.h"

namespace cubiklo::desktop {
namespace {

// Newlines become spaces before the end is trimmed, so a closing newline goes too: "bad value\n"
// comes out as "bad value".
std::string OneLine(std::string text) {
  std::replace(text.begin(), text.end(), '\n', ' ');
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

// Serves both as the check during the parse and as the conversion after it, so the two cannot
// disagree on the limits. An empty result means the text was refused.
std::optional<double> ParseStep(const std::string& text) {
  return engine::NumberText::Real(text, AppOptions::kMinFixedDt, AppOptions::kMaxFixedDt);
}

// A CLI11 validator accepts by returning an empty string and refuses by returning the message.
// `what` is captured by value because the validator is called long after this function has
// returned.
CLI::Validator NonEmpty(const std::string& what) {
  return CLI::Validator([what](std::string& text) { return text.empty() ? "an empty " + what : std::string{}; }, "");
}

// The file must be there now; reading it is Script::Load's business. Without a description
// of its own the help keeps saying FILE, not FILE:FILE.
CLI::Validator ExistingPath() {
  return CLI::Validator(
      [](std::string& text) {
        if (text.empty()) return std::string("an empty file name");
        // With an error code, exists() answers false instead of throwing when the path cannot be
        // looked up, so that case is refused with the same message.
        std::error_code ec;
        return std::filesystem::exists(text, ec) ? std::string{} : "no such file: " + text;
      },
      "");
}

constexpr const char* kExitCodes =
    "Exit codes: 0 done, 1 failed (a script step, a write, no display), 2 bad input, 128+N stopped by signal N "
    "during a script.";

}  // namespace

OptionsResult ParseAppOptions(const std::vector<std::string>& args) {
  OptionsResult result;
  AppOptions& o = result.options;
  std::string seedText;
  int width = 0;
  int height = 0;
  int uiScale = 0;
  std::string stepText;
  int benchmarkFrames = 0;

  CLI::App app{"Cubiklo: run a software office seen from above."};
  app.name("cubiklo");
  // A seed is read by hand: the stock conversion wraps "-3" and overflows silently.
  auto* seedOption =
      app.add_option("--seed", seedText, "random seed (default: a new one every run)")
          ->type_name("N")
          ->check(CLI::Validator([](std::string& text) { return engine::NumberText::SeedProblem(text); }, ""));
  // An empty folder would quietly mean the player's real settings.
  app.add_option("--prefs-dir", o.prefsDir, "keep the settings file prefs.txt in DIR (default: the user's data folder)")
      ->type_name("DIR")
      ->check(NonEmpty("folder name; leave the flag out to use the user's data folder"));
  app.add_option("--tuning", o.tuningPath,
                 "tuning file (default: tuning.toml in $CUBIKLO_ASSETS, else the shipped one)")
      ->type_name("FILE")
      ->check(NonEmpty("file name"));
  app.add_option("--set", o.sets, "override a tuning value: Table.Key=VALUE (TOML syntax), repeatable")
      ->type_name("T.K=V");
  // A size outside the range is refused as bad input, not clamped. With TakeLast, "--width 800
  // --width 1024" gives 1024; CLI11's default policy would reject the repeated option.
  auto* widthOption =
      app.add_option("--width", width,
                     "window width in screen points (default: as last time, else about 3/4 of the screen)")
          ->type_name("N")
          ->check(CLI::Range(AppOptions::kMinWidth, AppOptions::kMaxSide))
          // A wrapper's size can be overridden by one given after it.
          ->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);
  auto* heightOption =
      app.add_option("--height", height,
                     "window height in screen points (default: as last time, else about 3/4 of the screen)")
          ->type_name("N")
          ->check(CLI::Range(AppOptions::kMinHeight, AppOptions::kMaxSide))
          ->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);
  // Two flags instead of one, because there are three cases: with neither given, o.fullscreen
  // stays empty and the stored choice can apply.
  bool fullscreen = false;
  bool windowed = false;
  auto* fullscreenFlag =
      app.add_flag("--fullscreen", fullscreen, "start in borderless fullscreen (F11 or Alt+Enter toggles)");
  auto* windowedFlag =
      app.add_flag("--windowed", windowed, "start in a window even if fullscreen was chosen last time");
  // Giving both flags fails the parse, so the assignments at the end never see both set.
  fullscreenFlag->excludes(windowedFlag);
  auto* uiScaleOption =
      app.add_option("--ui-scale", uiScale, "UI scale in percent, 100 to 200 (Ctrl+= and Ctrl+- change it)")
          ->type_name("PERCENT")
          ->check(CLI::Range(AppOptions::kMinUiScale, AppOptions::kMaxUiScale));
  app.add_option("--script", o.scriptPath,
                 "run the commands of FILE, one a line (wait, click, key, screenshot, dump, check-glyphs, quit)")
      ->type_name("FILE")
      ->check(ExistingPath());
  app.add_option("--screenshot-dir", o.screenshotDir,
                 "where scripts write screenshots and dumps (default: screenshots/ in the user's data folder)")
      ->type_name("DIR")
      ->check(NonEmpty("folder name"));
  app.add_flag("--stats", o.stats, "print frame-time figures per scene at quit");
  // Taken as text so that ParseStep, not the stock number conversion, decides what counts as a
  // step.
  auto* stepOption =
      app.add_option("--fixed-dt", stepText,
                     "tick the world by this many seconds every frame, whatever the clock says (with --seed, "
                     "runs repeat exactly)")
          ->type_name("SECONDS")
          ->check(CLI::Validator(
              [](std::string& text) {
                // The limits in this message are written out by hand; they have to follow
                // kMinFixedDt and kMaxFixedDt if those change.
                return ParseStep(text) ? std::string{} : "'" + text + "' is not a step in seconds from 0.0001 to 0.1";
              },
              ""));
  auto* benchmarkOption =
      app.add_option("--benchmark-frames", benchmarkFrames,
                     "after start-up, time N frames (the menu, or what the script does), print one JSON line "
                     "on stdout and quit")
          ->type_name("N")
          ->check(CLI::Range(1, AppOptions::kMaxBenchmarkFrames));

  app.add_flag("--staffed", o.staffed, "fill every desk with a new hire on the first day (for benchmarks)");
  int hires = 0;
  // Independent of --staffed: neither sets nor excludes the other, so the caller can receive both.
  auto* hiresOption = app.add_option("--hires", hires,
                                     "as --staffed, but fill desks on the first day only until N people work "
                                     "(for benchmarks)")
                          ->type_name("N")
                          ->check(CLI::Range(1, AppOptions::kMaxHires));
  app.set_version_flag("--version", std::string{}, "print the version, the commit and the data folder");
  app.footer(
      "Environment:\n  CUBIKLO_ASSETS=DIR  the folder of the game's data (tuning.toml); by default the game looks in\n"
      "                      ../share/cubiklo beside its own folder, then in the installed data folder\n" +
      std::string(kExitCodes));

  // CLI11's vector overload wants the words last first and uses the vector up while parsing, hence
  // a reversed copy: {"--width", "800"} is handed over as {"800", "--width"}.
  std::vector<std::string> reversed(args.rbegin(), args.rend());
  // Help and version requests arrive as exceptions derived from ParseError. Their handlers must
  // stay ahead of the general one, or both requests would end up as errors.
  try {
    app.parse(reversed);
  } catch (const CLI::CallForHelp&) {
    result.status = OptionsResult::Status::Help;
    result.text = app.help();
    return result;
  } catch (const CLI::CallForVersion&) {
    result.status = OptionsResult::Status::Version;
    return result;
  } catch (const CLI::ParseError& e) {
    // The copying below is skipped on this path, so the options are incomplete and just the status
    // and text are meant to be used.
    result.status = OptionsResult::Status::Error;
    result.text = OneLine(e.what());
    return result;
  }
  // An option object is true when it appeared on the command line. Testing that, and not the
  // value, keeps an explicit "--seed 0" apart from no seed at all.
  if (*seedOption) o.seed = engine::NumberText::Unsigned(seedText);
  if (*widthOption) o.width = width;
  if (*heightOption) o.height = height;
  if (*uiScaleOption) o.uiScalePercent = uiScale;
  if (*stepOption) o.fixedDt = ParseStep(stepText);
  if (*benchmarkOption) o.benchmarkFrames = benchmarkFrames;
  if (*hiresOption) o.hires = hires;
  if (fullscreen) o.fullscreen = true;
  if (windowed) o.fullscreen = false;
  return result;
}

}  // namespace cubiklo::desktop
