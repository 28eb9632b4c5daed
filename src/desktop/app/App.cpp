#include "desktop/app/App.h"

#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <random>

#include "desktop/app/DisplayCheck.h"
#include "desktop/app/DpiScale.h"
#include "desktop/app/HostStandIn.h"
#include "desktop/app/LoadedLibraries.h"
#include "desktop/app/PngFile.h"
#include "desktop/app/PrefsLocation.h"
#include "desktop/app/ProcessStats.h"
#include "desktop/app/SdlAudioDevice.h"
#include "desktop/app/SdlUrlOpener.h"
#include "desktop/app/WindowMemory.h"
#include "desktop/app/WindowScreenMap.h"
#include "desktop/audio/SoundSynth.h"
#include "desktop/script/ButtonFinder.h"
#include "desktop/script/GlyphCheck.h"
#include "desktop/script/StateDump.h"
#include "engine/Log.h"
#include "engine/OutputFile.h"
#include "engine/StopSignals.h"
#include "engine/platform/Platform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/ClosablePanel.h"
#include "game/core/GameSession.h"
#include "game/core/GameView.h"
#include "game/core/SaveKeeper.h"
#include "game/employees/EmployeeManager.h"
#include "game/localization/SystemLanguage.h"
#include "game/localization/languages.h"
#include "game/save/RunRestorer.h"
#include "game/scenes/Scenes.h"
#include "game/ui/PauseMenu.h"
#include "game/ui/RequestList.h"
#include "game/ui/SettingsPanel.h"
#include "game/ui/SpeedControls.h"

namespace cubiklo::desktop {
namespace {

// The game's language for the system's most preferred locale (LANGUAGE, then LANG and the
// like on Linux).
int PreferredLanguage() {
  std::vector<SystemLanguage::Locale> preferred;
  if (SDL_Locale* locales = SDL_GetPreferredLocales()) {
    for (const SDL_Locale* l = locales; l->language != nullptr; ++l) {
      preferred.push_back({l->language, l->country != nullptr ? l->country : ""});
    }
    SDL_free(locales);
  }
  return SystemLanguage::FromLocales(preferred);
}

std::uint64_t FreshSeed() {
  std::random_device device;
  return (static_cast<std::uint64_t>(device()) << 32) ^ device();
}

// The first button of that name in a subtree, depth first.
engine::Button* ButtonNamed(const engine::SceneObject& object, const std::string& name) {
  if (object.name == name) {
    if (auto* button = object.GetComponent<engine::Button>()) return button;
  }
  for (std::size_t i = 0; i < object.childCount(); ++i) {
    if (engine::Button* found = ButtonNamed(object.child(i), name)) return found;
  }
  return nullptr;
}

class Stopwatch {
 public:
  Stopwatch() : frequency_(static_cast<double>(SDL_GetPerformanceFrequency())), last_(SDL_GetPerformanceCounter()) {}
  // Seconds since the previous lap (or since the start).
  double Lap() {
    const Uint64 now = SDL_GetPerformanceCounter();
    const double seconds = static_cast<double>(now - last_) / frequency_;
    last_ = now;
    return seconds;
  }

 private:
  double frequency_;
  Uint64 last_;
};

}  // namespace

App::App(AppOptions options, std::shared_ptr<const Tuning> tuning, std::optional<Script> script)
    : options_(std::move(options)), tuning_(std::move(tuning)), script_(std::move(script)) {
  if (options_.benchmarkFrames) benchmark_.emplace(*options_.benchmarkFrames);
}

App::~App() {
  runner_.reset();
  glyphs_.reset();
  input_.reset();
  dispatcher_.reset();
  world_.reset();
  renderer_.reset();
  window_.reset();
  if (sdlStarted_) SDL_Quit();
}

bool App::Open(std::string& error) {
  error = DisplayCheck::Missing();
  if (!error.empty()) return false;
  // A click that brings the window to the front also counts as a click.
  SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
  // SDL's own handlers would turn a signal into a plain quit; ours tell which it was.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  engine::StopSignals::Catch();
  if (SDL_Init(SDL_INIT_EVENTS | SDL_INIT_TIMER) != 0) {
    error = std::string("SDL: ") + SDL_GetError();
    return false;
  }
  sdlStarted_ = true;

  engine::WorldConfig config;
  config.seed = options_.seed.value_or(FreshSeed());
  world_ = std::make_unique<engine::World>(config, PrefsLocation::Open(options_.prefsDir));
  const engine::Prefs& prefs = world_->prefs();
  // A benchmark's run is a measurement, not the player's: it never replaces a saved one.
  if (!benchmark_) world_->Service<SaveKeeper>().SetFile(PrefsLocation::RunFile(options_.prefsDir));

  // The command line's choices last this run; the stored ones stay for the next.
  settings_ = &world_->Service<engine::PlayerSettings>();
  if (options_.uiScalePercent) settings_->UseUiScaleThisRun(*options_.uiScalePercent);
  if (options_.fullscreen) settings_->UseFullscreenThisRun(*options_.fullscreen);
  WindowSettings place = WindowMemory::Recall(prefs, options_);
  place.fullscreen = settings_->fullscreen();

  window_ = Window::Create(place, error);
  if (!window_) return false;
  // Until the player picks a scale, the display's density picks it (and nothing is stored).
  if (!options_.uiScalePercent && !prefs.HasKey(engine::PlayerSettings::kUiScaleKey)) {
    settings_->UseUiScaleThisRun(DpiScale::DefaultPercent(window_->DisplayDpi()));
  }
  renderer_ = std::make_unique<Renderer>();
  if (!renderer_->Init(error)) {
    error = "renderer: " + error;
    return false;
  }
  LoadedLibraries::PinForLeakReports();

  InstallPlatform();
  world_->Service<SystemLanguage>().language = PreferredLanguage();
  RegisterScenes(*world_, tuning_);
  world_->LoadSceneNow(kMainMenuSceneIndex);

  dispatcher_ = std::make_unique<engine::UIDispatcher>(*world_);
  dispatcher_->SetWorldCanvasProjector([this](const engine::Canvas& canvas, engine::Vec2 screen, engine::Vec2& point) {
    return renderer_->ProjectToWorldCanvas(canvas, screen, point);
  });
  input_ = std::make_unique<Input>(*dispatcher_);
  uiScaleCap_ = std::make_unique<UiScaleCap>();
  ApplySettings();
  settingsSubscription_ = settings_->changed.Subscribe([this] { ApplySettings(); });
  if (script_) runner_ = std::make_unique<ScriptRunner>(std::move(*script_), static_cast<ScriptTarget&>(*this));
  return true;
}

void App::InstallPlatform() {
  auto& platform = world_->Service<engine::Platform>();
  std::string error;
  std::unique_ptr<SdlAudioDevice> device = SdlAudioDevice::Open(error);
  if (device) {
    audio_ = device.get();
    RegisterSounds(audio_);
    platform.SetAudio(std::move(device));
  } else {
    // The game still runs; the headless device keeps "already playing" honest.
    engine::LogWarning(error + "; playing without sound");
    RegisterSounds(nullptr);
  }
  auto host = std::make_unique<HostStandIn>(*world_);
  host_ = host.get();
  platform.SetHost(std::move(host));
  platform.SetUrlOpener(std::make_unique<SdlUrlOpener>());
}

void App::RegisterSounds(SdlAudioDevice* device) {
  int rate = device != nullptr ? device->sampleRate() : SdlAudioDevice::kSampleRate;
  // The synthesizer's range; the device converts from its own rate otherwise.
  if (rate < 8000 || rate > 192000) rate = SdlAudioDevice::kSampleRate;
  const std::vector<SoundBuffer> buffers = SynthesizeAll(rate);
  engine::HeadlessAudioDevice* headless = world_->Service<engine::Platform>().headlessAudio();
  for (std::size_t i = 0; i < buffers.size(); ++i) {
    const std::string name(SoundKindName(static_cast<SoundKind>(i)));
    if (device != nullptr) {
      device->AddClip(name, buffers[i]);
    } else if (headless != nullptr) {
      headless->SetClipLength(name, buffers[i].Seconds());
    }
  }
}

int App::Run() {
  std::string error;
  if (!Open(error)) {
    std::fprintf(stderr, "cubiklo: %s\n", error.c_str());
    return 1;
  }
  const char* driver = SDL_GetCurrentVideoDriver();
  const ScreenRect place = window_->NormalRect();
  engine::LogInfo("cubiklo: window " + std::to_string(window_->DrawableSize().width) + "x" +
                  std::to_string(window_->DrawableSize().height) + " px at " + std::to_string(place.x) + "," +
                  std::to_string(place.y) + (window_->maximised() ? ", maximised" : "") + ", UI scale " +
                  std::to_string(settings_->uiScale()) + " % on " + (driver != nullptr ? driver : "?") + ", " +
                  std::to_string(window_->samples()) + "x multisampling, vsync " + (window_->vsync() ? "on" : "off"));

  const double frequency = static_cast<double>(SDL_GetPerformanceFrequency());
  const Uint64 start = SDL_GetPerformanceCounter();
  Uint64 previous = start;
  double nextFrame = 0.0;
  bool obscured = false;
  while (!quit_ && engine::StopSignals::Received() == 0) {
    const Uint64 frameStart = SDL_GetPerformanceCounter();
    const double now = static_cast<double>(frameStart - start) / frequency;
    const double dt = static_cast<double>(frameStart - previous) / frequency;
    previous = frameStart;

    const bool hidden = window_->Obscured();
    if (hidden != obscured) {
      obscured = hidden;
      if (audio_ != nullptr) audio_->Pause(hidden);
    }
    if (hidden) {
      // Nothing to draw and nothing to simulate: sleep in the event queue.
      PollEvents();
      if (runner_) runner_->Advance(world_->time.unscaledTime);
      SDL_WaitEventTimeout(nullptr, kObscuredWaitMs);
      pendingSample_.reset();
      redraw_ = true;
      nextFrame = now;
      continue;
    }
    const bool drew = Frame(options_.fixedDt.value_or(dt));
    // The game's own Quit buttons end the run as the window's close button does.
    if (host_ != nullptr && host_->quitAsked()) quit_ = true;
    if (drew) Measure(static_cast<double>(SDL_GetPerformanceCounter() - frameStart) / frequency);
    idleFrames_ = drew ? 0 : idleFrames_ + 1;

    // The frame cap: vsync usually waited already; when it did not, sleep off the rest. The
    // schedule keeps its cadence across the millisecond steps of SDL_Delay; a late frame
    // starts it afresh instead of rushing to catch up. A fixed step keeps the cadence
    // whether drawn or not, so its runs repeat; otherwise a still picture waits for input,
    // at the frame cap for a moment and then longer.
    const double after = static_cast<double>(SDL_GetPerformanceCounter() - start) / frequency;
    nextFrame = std::max(nextFrame + kFrameCapSeconds, after);
    const double rest = nextFrame - after;
    if (drew || options_.fixedDt) {
      if (rest >= 0.001) SDL_Delay(static_cast<Uint32>(rest * 1000.0));
    } else if (idleFrames_ < kIdleFramesAtFullRate) {
      if (rest >= 0.001) SDL_WaitEventTimeout(nullptr, static_cast<int>(rest * 1000.0));
    } else {
      SDL_WaitEventTimeout(nullptr, kIdleWaitMs);
      nextFrame = static_cast<double>(SDL_GetPerformanceCounter() - start) / frequency;
    }
    if (options_.stats && pendingSample_) {
      pendingSample_->interval = static_cast<double>(SDL_GetPerformanceCounter() - frameStart) / frequency;
      stats_.Add(CurrentSceneName(), *pendingSample_);
    }
  }

  SaveOnQuit();
  SaveWindowPlace();
  if (options_.stats) std::fputs(stats_.Report().c_str(), stderr);
  return Finish();
}

int App::Finish() {
  int code = 0;
  if (benchmark_) {
    const std::string line =
        Benchmark::Json(benchmark_->Summarise(), startupSeconds_.value_or(0.0) * 1e3, ProcessStats::PeakRssMb());
    if (const std::string error = engine::OutputFile::WriteStdout(line + "\n"); !error.empty()) {
      std::fprintf(stderr, "cubiklo: cannot write the benchmark line: %s\n", error.c_str());
      code = 1;
    }
  }
  if (!runner_) return code;
  const int signal = engine::StopSignals::Received();
  // A benchmark ends the run by design; anything else that ends it early is reported.
  if (!benchmark_ || !benchmark_->done()) {
    if (signal != 0) {
      runner_->CutShort("stopped by " + engine::StopSignals::Name(signal));
    } else if (closedByPlayer_) {
      runner_->CutShort("the window was closed");
    }
  }
  if (signal != 0 && runner_->failures() > 0) return 128 + signal;
  return runner_->failures() > 0 ? 1 : code;
}

void App::Measure(double frameSeconds) {
  if (!startupSeconds_) {
    // The first frame is the menu, built during Open and drawn just now.
    startupSeconds_ = ProcessStats::SecondsSinceStart();
    if (benchmark_) benchmark_->Start(ProcessStats::CpuSeconds());
    return;
  }
  if (!benchmark_) return;
  benchmark_->Add(frameSeconds, ProcessStats::CpuSeconds());
  if (benchmark_->done()) quit_ = true;
}

bool App::Frame(double dt) {
  const WindowSize pixels = window_->DrawableSize();
  UpdateUiScaleCap(pixels);
  const RenderSettings settings = Settings();
  // The dispatcher and the renderer must agree on canvas units before any pointer moves.
  renderer_->UpdateCanvasSizes(*world_, pixels.width, pixels.height, settings);
  PollEvents();

  if (options_.staffed || options_.hires) StaffEveryDesk();
  Stopwatch watch;
  FrameSample sample;
  // A faster game takes more steps of the same length, never longer ones.
  SaveKeeper& keeper = world_->Service<SaveKeeper>();
  keeper.BeforeTicks();
  const int steps = world_->timeControl.StepsPerFrame();
  for (int i = 0; i < steps; ++i) world_->Tick(static_cast<float>(dt));
  keeper.AfterTicks();
  sample.tick = watch.Lap();
  // A scene loaded at the end of the tick brings canvases of its own, and maybe another cap.
  UpdateUiScaleCap(pixels);
  renderer_->UpdateCanvasSizes(*world_, pixels.width, pixels.height, Settings());
  // The script acts on the world as this frame draws it, as the player does on what they see;
  // what it clicks is drawn now and simulated from the next tick, and its dumps and
  // screenshots agree. Its clock is the world's real one: with --fixed-dt, waits count frames.
  if (runner_) runner_->Advance(world_->time.unscaledTime);
  watch.Lap();
  const bool changed = renderer_->Prepare(*world_, pixels.width, pixels.height, Settings());
  sample.prepare = watch.Lap();
  // Reading back and compressing a screenshot is no part of a frame's cost: that frame stays
  // out of the figures. A benchmark times drawn frames, so it draws every one.
  const bool shot = !shots_.empty();
  pendingSample_.reset();
  if (!changed && !shot && !redraw_ && !benchmark_) return false;
  redraw_ = false;
  renderer_->Draw();
  sample.render = sample.prepare + watch.Lap();
  TakeScreenshots(pixels);
  watch.Lap();
  window_->Swap();
  sample.swap = watch.Lap();
  if (!shot) pendingSample_ = sample;
  return true;
}

void App::StaffEveryDesk() {
  // The whole first day, as the simulator does: desks that free up are filled again.
  const GameView game(*world_);
  GameSession* session = GameSession::Of(*world_);
  // A saved run being put back is staffed as it was saved.
  if (!game.Running() || game.Day() != 0 || session == nullptr || SavedRunSlot::Pending(*world_) != nullptr) return;
  const int wanted = options_.hires.value_or(AppOptions::kMaxHires);
  while (session->Roster().CurrentEmployees() < wanted && session->Roster().TryCreateNewEmployee(0, 1.0f)) {
  }
}

void App::PollEvents() {
  SDL_Event event;
  while (SDL_PollEvent(&event) != 0) {
    if (event.type == SDL_QUIT) {
      quit_ = true;
      closedByPlayer_ = true;
      continue;
    }
    if (event.type == SDL_WINDOWEVENT) {
      // What the window showed may be gone: it is drawn again whatever changed.
      if (event.window.event == SDL_WINDOWEVENT_EXPOSED || event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
          event.window.event == SDL_WINDOWEVENT_SHOWN || event.window.event == SDL_WINDOWEVENT_RESTORED) {
        redraw_ = true;
      }
      NoteWindowEvent(event.window);
      continue;
    }
    Perform(input_->Handle(event, window_->Size(), window_->DrawableSize()));
  }
}

void App::NoteWindowEvent(const SDL_WindowEvent& event) {
  const Uint8 what = event.event;
  // The player may not come back to a window put away: the run is saved as it stands.
  if (what == SDL_WINDOWEVENT_HIDDEN || what == SDL_WINDOWEVENT_MINIMIZED) {
    world_->Service<SaveKeeper>().Save("the window was put away");
  } else if (what == SDL_WINDOWEVENT_FOCUS_LOST) {
    world_->Service<SaveKeeper>().Save("the window lost the focus");
  }
  if (what == SDL_WINDOWEVENT_SIZE_CHANGED || what == SDL_WINDOWEVENT_MOVED) window_->NoteMovedOrResized();
  // Fullscreen is a setting of its own, and a size a script asked for is not the player's
  // choice: neither is the player's placing.
  const bool scripted = what == SDL_WINDOWEVENT_RESIZED && WindowSize{event.data1, event.data2} == scriptedSize_;
  const bool placing = what == SDL_WINDOWEVENT_RESIZED || what == SDL_WINDOWEVENT_MOVED ||
                       what == SDL_WINDOWEVENT_MAXIMIZED || what == SDL_WINDOWEVENT_RESTORED;
  if (placing && !scripted && !window_->fullscreen()) placedByPlayer_ = true;
}

void App::Perform(KeyAction action) {
  switch (action) {
    case KeyAction::None:
      break;
    case KeyAction::ToggleFullscreen:
      settings_->SetFullscreen(!window_->fullscreen());
      break;
    case KeyAction::Back:
      // Like a tap, Esc cannot reach past an unlock moment to the panels under it.
      if (host_ != nullptr && host_->showing() != nullptr) break;
      // With no panel to close, Esc opens the pause menu of a running game.
      if (!engine::ClosablePanel::CloseTopmost(*world_)) OpenPauseMenu();
      break;
    case KeyAction::OpenMenu:
      if (host_ == nullptr || host_->showing() == nullptr) OpenPauseMenu();
      break;
    case KeyAction::ToggleMute:
      settings_->ToggleMuted();
      engine::LogInfo(settings_->muted() ? "audio: muted" : "audio: sound on");
      break;
    case KeyAction::VolumeUp:
    case KeyAction::VolumeDown:
      settings_->StepMasterVolume(action == KeyAction::VolumeUp ? 1 : -1);
      engine::LogInfo("audio: volume " + std::to_string(settings_->volume(engine::PlayerSettings::Volume::Master)) +
                      " %");
      break;
    case KeyAction::UiScaleUp:
    case KeyAction::UiScaleDown:
      settings_->StepUiScale(action == KeyAction::UiScaleUp ? 1 : -1);
      engine::LogInfo("ui: scale " + std::to_string(settings_->AppliedUiScale()) + " % (largest here " +
                      std::to_string(settings_->uiScaleLargest()) + " %)");
      break;
    case KeyAction::NavigateUp:
    case KeyAction::NavigateDown:
    case KeyAction::NavigateLeft:
    case KeyAction::NavigateRight:
    case KeyAction::Confirm:
      WorkSettingsPanel(action);
      break;
    case KeyAction::TogglePause:
    case KeyAction::Speed1:
    case KeyAction::Speed2:
    case KeyAction::Speed3:
      ChangeSpeed(action);
      break;
  }
}

void App::OpenPauseMenu() {
  if (auto* menu = world_->FindObjectOfType<PauseMenu>()) menu->open();
}

void App::ChangeSpeed(KeyAction action) {
  // Only a running game has speed tiers; the menu ignores the keys.
  auto* speed = world_->FindObjectOfType<SpeedControls>();
  if (speed == nullptr) return;
  if (action == KeyAction::TogglePause) {
    speed->togglePause();
    return;
  }
  speed->chooseSpeed(action == KeyAction::Speed1 ? 1 : action == KeyAction::Speed2 ? 2 : 3);
}

bool App::WorkSettingsPanel(KeyAction action) {
  // Only an open panel is found: a closed one's object is inactive.
  auto* panel = world_->FindObjectOfType<SettingsPanel>();
  if (panel == nullptr || !panel->IsOpen()) return false;
  switch (action) {
    case KeyAction::NavigateUp:
      panel->FocusNext(-1);
      break;
    case KeyAction::NavigateDown:
      panel->FocusNext(1);
      break;
    case KeyAction::NavigateLeft:
      panel->Change(-1);
      break;
    case KeyAction::NavigateRight:
      panel->Change(1);
      break;
    default:
      panel->Press();
      break;
  }
  return true;
}

void App::ApplySettings() {
  using Volume = engine::PlayerSettings::Volume;
  if (audio_ != nullptr) {
    audio_->SetVolume(settings_->volume(Volume::Master));
    audio_->SetGroupVolumes(settings_->volume(Volume::Music), settings_->volume(Volume::Effects));
    audio_->SetMuted(settings_->muted());
  }
  if (window_ && window_->fullscreen() != settings_->fullscreen()) window_->SetFullscreen(settings_->fullscreen());
}

void App::UpdateUiScaleCap(WindowSize pixels) {
  const std::uint64_t canvases = world_->Index<engine::Canvas>().revision();
  if (pixels.width == capPixels_.width && pixels.height == capPixels_.height && canvases == capCanvases_) return;
  capPixels_ = pixels;
  capCanvases_ = canvases;
  uiScaleLargest_ = uiScaleCap_->LargestPercent(*world_, pixels.width, pixels.height);
  // What stops it, for whoever wonders why the scale goes no further.
  if (uiScaleLargest_ < engine::PlayerSettings::kMaxUiScale) {
    const std::vector<std::string> clashes =
        uiScaleCap_->ClashesAt(*world_, pixels.width, pixels.height, uiScaleLargest_ + 1);
    engine::LogInfo("ui: a " + std::to_string(pixels.width) + "x" + std::to_string(pixels.height) +
                    " px window takes the UI up to " + std::to_string(uiScaleLargest_) + " %" +
                    (clashes.empty() ? std::string() : "; above, " + clashes.front() + " would clash"));
  }
  // The player is offered whole steps; a window that takes less than 100 % gets what it takes.
  const int step = engine::PlayerSettings::kUiScaleStep;
  settings_->SetUiScaleLargest(std::max(engine::PlayerSettings::kMinUiScale, uiScaleLargest_ / step * step));
}

RenderSettings App::Settings() const {
  // The scale is pixels per canvas unit, held to what the window takes without a clash.
  const int percent = std::min(settings_->AppliedUiScale(), uiScaleLargest_);
  RenderSettings settings;
  settings.uiScale = UiScaleCap::ScalerScale(static_cast<float>(percent) / 100.0f, window_->DrawableSize().height);
  return settings;
}

std::string App::CurrentSceneName() const {
  const engine::Scene* scene = world_->activeScene();
  return scene != nullptr ? scene->name() : std::string("none");
}

void App::SaveOnQuit() {
  const int signal = engine::StopSignals::Received();
  world_->Service<SaveKeeper>().Save(signal != 0       ? "stopped by " + engine::StopSignals::Name(signal)
                                     : closedByPlayer_ ? std::string("the window was closed")
                                                       : std::string("quitting"));
}

void App::SaveWindowPlace() {
  // Only a place the player chose is remembered; --width and --height last one run.
  if (placedByPlayer_ && window_) WindowMemory::Remember(world_->prefs(), *window_);
}

void App::TakeScreenshots(WindowSize pixels) {
  if (shots_.empty()) return;
  const std::vector<unsigned char> rgba = renderer_->ReadPixels(pixels.width, pixels.height);
  for (const PendingShot& shot : shots_) {
    const std::filesystem::path path = std::filesystem::path(options_.screenshotDir) / shot.fileName;
    if (const std::string error = PngFile::Write(path.string(), pixels.width, pixels.height, rgba); !error.empty()) {
      if (runner_) runner_->Fail(shot.line, "screenshot: cannot write " + error);
      continue;
    }
    engine::LogInfo("screenshot: " + path.string() + " (" + std::to_string(pixels.width) + "x" +
                    std::to_string(pixels.height) + ")");
  }
  shots_.clear();
}

std::string App::ClickText(const std::string& label) {
  engine::Button* button = ButtonFinder::ByLabel(*world_, label);
  if (button == nullptr) {
    std::string why = "no visible button reads \"" + label + "\"";
    if (const engine::Button* hidden = ButtonFinder::ByLabel(*world_, label, true)) {
      why += " (" + hidden->gameObject().Path() + " does, but is hidden or not interactable)";
    }
    return why;
  }
  return ClickAsPointer(*button);
}

std::string App::ClickAsPointer(engine::Button& button) {
  // A pointer at the button's centre must reach it, as the player's would: a panel or an
  // unlock moment over it takes the click instead.
  const WindowSize pixels = window_->DrawableSize();
  const engine::Vec2 window{static_cast<float>(pixels.width), static_cast<float>(pixels.height)};
  const std::string path = button.gameObject().Path();
  if (const std::optional<engine::Vec2> centre = ButtonFinder::ScreenCentre(button, window)) {
    if (centre->x < 0.0f || centre->y < 0.0f || centre->x > window.x || centre->y > window.y) {
      return path + " is outside the window";
    }
    const engine::SceneObject* hit = dispatcher_->HitTest(*centre, window);
    if (hit != nullptr && hit != &button.gameObject()) return path + " is covered by " + hit->Path();
  }
  if (!button.Click()) return path + " did not take the click";
  return {};
}

std::string App::ClickPath(const std::string& path) {
  std::string why;
  engine::Button* button = ButtonFinder::ByPath(*world_, path, why);
  if (button == nullptr) return why;
  if (!button->Click()) return path + " is inactive or not interactable";
  return {};
}

std::string App::PressKey(std::int32_t key, std::uint16_t modifiers) {
  // The player's path from the event on, handled at once so that a screenshot in the same
  // frame already shows what the key did.
  for (const Uint32 type : {SDL_KEYDOWN, SDL_KEYUP}) {
    SDL_Event event{};
    event.type = type;
    event.key.windowID = window_->id();
    event.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    event.key.keysym.sym = key;
    event.key.keysym.scancode = SDL_GetScancodeFromKey(key);
    event.key.keysym.mod = modifiers;
    Perform(input_->Handle(event, window_->Size(), window_->DrawableSize()));
  }
  return {};
}

std::string App::Screenshot(const std::string& fileName, int line) {
  std::error_code ec;
  std::filesystem::create_directories(options_.screenshotDir, ec);
  if (ec) return "cannot make " + options_.screenshotDir + ": " + ec.message();
  shots_.push_back({fileName, line});
  return {};
}

std::string App::Dump(const std::string& fileName) {
  std::error_code ec;
  std::filesystem::create_directories(options_.screenshotDir, ec);
  const std::filesystem::path path = std::filesystem::path(options_.screenshotDir) / fileName;
  const WindowScreenMap screen(*renderer_, window_->DrawableSize());
  if (const std::string error = engine::OutputFile::WriteWhole(path.string(), StateDump::ToJson(*world_, &screen));
      !error.empty()) {
    return "cannot write " + error;
  }
  return {};
}

std::string App::CheckGlyphs(const std::string& fileName) {
  if (!glyphs_) glyphs_ = std::make_unique<GlyphCheck>();
  GlyphReport report;
  try {
    report = glyphs_->Run(*world_, languages::currentLanguage);
  } catch (const std::exception& e) {
    return e.what();
  }
  std::error_code ec;
  std::filesystem::create_directories(options_.screenshotDir, ec);
  const std::filesystem::path path = std::filesystem::path(options_.screenshotDir) / fileName;
  const std::string error = engine::OutputFile::WriteWhole(path.string(), report.ToJson());
  engine::LogInfo("check-glyphs: " + std::to_string(report.texts.size()) + " texts in language " +
                  std::to_string(report.language) + ", " + std::to_string(report.MissingCount()) +
                  " characters missing from the fonts");
  if (!error.empty()) return "cannot write " + error;
  return report.Failure();
}

std::string App::SetLanguage(int language) {
  if (!languages::IsLanguage(language)) return "no language " + std::to_string(language);
  // As the menu's language button does it: remembered, then every keyed text follows.
  languages::currentLanguage = language;
  world_->prefs().SetInt(languages::kPrefsKey, language);
  languages::changeLanguages.Raise(language);
  return {};
}

std::string App::ResizeWindow(int width, int height) {
  if (window_->fullscreen()) return "the window is fullscreen";
  scriptedSize_ = {width, height};
  SDL_SetWindowSize(window_->handle(), width, height);
  redraw_ = true;
  return {};
}

std::string App::ClickRow(int row, const std::string& name) {
  std::vector<RequestList*> lists;
  world_->ForEachRoot([&](engine::SceneObject& root) { root.GetComponentsInChildren(lists); });
  if (lists.empty() || lists.front()->list.Get() == nullptr) return "no request list on screen";
  const RequestList& rows = *lists.front();
  const engine::SceneObject& bubbles = *rows.list.Get();
  int shown = 0;
  for (std::size_t slot = 0; slot < bubbles.childCount(); ++slot) {
    const engine::SceneObject& bubble = bubbles.child(slot);
    if (!bubble.activeInHierarchy() || !rows.Shows(static_cast<int>(slot)) || ++shown != row) continue;
    engine::Button* button = ButtonNamed(bubble, name);
    if (button == nullptr) return "row " + std::to_string(row) + " (" + bubble.Path() + ") has no button " + name;
    if (!ButtonFinder::Visible(*button)) return button->gameObject().Path() + " is hidden or not interactable";
    return ClickAsPointer(*button);
  }
  return "the request list shows " + std::to_string(shown) + (shown == 1 ? " row" : " rows") + ", not " +
         std::to_string(row);
}

std::string App::SaveRun() { return world_->Service<SaveKeeper>().Save("asked by the script"); }

std::string App::PlaceWindow(const std::array<int, 4>& place) {
  // The player's own moving and sizing: remembered for the next start.
  scriptedSize_ = {};
  window_->Place({place[0], place[1], place[2], place[3]});
  redraw_ = true;
  return {};
}

bool App::SceneLoading() const { return world_->IsSceneLoadQueued(); }

std::optional<int> App::DaysPassed() const {
  const GameView game(*world_);
  if (!game.Running()) return std::nullopt;
  return game.Day();
}

}  // namespace cubiklo::desktop
