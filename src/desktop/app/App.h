#pragma once
// The desktop game: one window, one world, one frame loop.
//
// A frame: poll events (pointer into the UI, keys into actions), tick the world with the real
// time since the last frame (the world clamps it) or with the --fixed-dt step, run the script
// commands that are ready, bring the renderer up to date, and, when the picture changed (or
// a screenshot is due), draw, take pending screenshots, swap; then sleep off what is left
// of the frame cap when vsync did not already wait. A frame that would look like the last
// one is not drawn: a still menu or a paused game waits for input in the event queue. A minimised or hidden window
// stops the world and the drawing and sleeps in the event queue until the window comes back;
// the script's clock is the world's, so its waits stop too.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "desktop/app/AppOptions.h"
#include "desktop/app/Benchmark.h"
#include "desktop/app/FrameStats.h"
#include "desktop/app/Input.h"
#include "desktop/app/UiScaleCap.h"
#include "desktop/app/Window.h"
#include "desktop/app/WindowMemory.h"
#include "desktop/render/Renderer.h"
#include "desktop/script/Script.h"
#include "desktop/script/ScriptRunner.h"
#include "desktop/script/ScriptTarget.h"
#include "engine/PlayerSettings.h"
#include "engine/World.h"
#include "engine/ui/UIDispatcher.h"
#include "game/tuning/Tuning.h"

namespace engine {
class Button;
}

namespace cubiklo::desktop {

class SdlAudioDevice;
class HostStandIn;
class GlyphCheck;

class App final : private ScriptTarget {
 public:
  static constexpr double kFrameCapSeconds = 1.0 / 60.0;
  static constexpr int kObscuredWaitMs = 100;
  // A picture that stops changing is checked at the frame cap for this many frames (an
  // animation that pauses a moment goes on without a hitch), then every kIdleWaitMs unless
  // input comes first. The world takes at most 0.1 s a tick, so a script's waits keep time.
  static constexpr int kIdleFramesAtFullRate = 30;
  static constexpr int kIdleWaitMs = 100;

  // The player's settings are engine::PlayerSettings', the window's place WindowMemory's.

  // Everything here has been checked; nothing can fail on account of the command line now.
  App(AppOptions options, std::shared_ptr<const Tuning> tuning, std::optional<Script> script);
  ~App() override;
  App(const App&) = delete;
  App& operator=(const App&) = delete;

  // Opens the window and plays until the player (or the script) quits; the exit code.
  int Run();

 private:
  bool Open(std::string& error);
  void InstallPlatform();
  void RegisterSounds(SdlAudioDevice* device);
  // True when it drew (something changed, a screenshot was due, or a benchmark runs).
  bool Frame(double dt);
  // After a drawn frame: the start-up time once, then the benchmark's frames.
  void Measure(double frameSeconds);
  void PollEvents();
  void StaffEveryDesk();
  void Perform(KeyAction action);
  void ChangeSpeed(KeyAction action);
  void OpenPauseMenu();
  // The player's settings into the audio device and the window.
  void ApplySettings();
  // The UI scale the window takes, again when the window or the scene's canvases changed.
  void UpdateUiScaleCap(WindowSize pixels);
  // The arrows and Enter work an open settings panel; false when none is open.
  bool WorkSettingsPanel(KeyAction action);
  void TakeScreenshots(WindowSize pixels);
  void NoteWindowEvent(const SDL_WindowEvent& event);
  void SaveWindowPlace();
  // The run in progress, whichever way the game ends.
  void SaveOnQuit();
  // After the frame loop: a script the run left unfinished, the benchmark line. The exit code.
  [[nodiscard]] int Finish();
  [[nodiscard]] RenderSettings Settings() const;
  [[nodiscard]] std::string CurrentSceneName() const;

  // ScriptTarget.
  std::string ClickText(const std::string& label) override;
  std::string ClickPath(const std::string& path) override;
  std::string PressKey(std::int32_t key, std::uint16_t modifiers) override;
  std::string Screenshot(const std::string& fileName, int line) override;
  std::string Dump(const std::string& fileName) override;
  std::string CheckGlyphs(const std::string& fileName) override;
  std::string SetLanguage(int language) override;
  std::string ResizeWindow(int width, int height) override;
  std::string PlaceWindow(const std::array<int, 4>& place) override;
  std::string SaveRun() override;
  std::string ClickRow(int row, const std::string& name) override;
  [[nodiscard]] std::optional<int> DaysPassed() const override;
  [[nodiscard]] bool SceneLoading() const override;
  void Quit() override { quit_ = true; }
  // Clicks as a pointer at the button's centre would: a panel over it takes the click instead.
  std::string ClickAsPointer(engine::Button& button);

  struct PendingShot {
    std::string fileName;
    int line = 0;
  };

  AppOptions options_;
  std::shared_ptr<const Tuning> tuning_;
  std::optional<Script> script_;

  // Declared in the order they are made; torn down in reverse (the world, with its audio
  // device, before the renderer, the renderer before its context).
  std::unique_ptr<Window> window_;
  std::unique_ptr<Renderer> renderer_;
  std::unique_ptr<engine::World> world_;
  std::unique_ptr<engine::UIDispatcher> dispatcher_;
  std::unique_ptr<Input> input_;
  std::unique_ptr<ScriptRunner> runner_;
  std::unique_ptr<GlyphCheck> glyphs_;  // its fonts are opened by the first check
  SdlAudioDevice* audio_ = nullptr;     // owned by the world's platform; null when headless
  HostStandIn* host_ = nullptr;         // owned by the world's platform

  FrameStats stats_;
  std::optional<FrameSample> pendingSample_;  // the frame just drawn, until its interval is known
  std::vector<PendingShot> shots_;
  std::optional<Benchmark> benchmark_;
  std::optional<double> startupSeconds_;        // process start to the first drawn frame
  engine::PlayerSettings* settings_ = nullptr;  // the world's
  engine::Subscription settingsSubscription_;
  std::unique_ptr<UiScaleCap> uiScaleCap_;
  int uiScaleLargest_ = engine::PlayerSettings::kMaxUiScale;  // may be under 100: the window wins
  WindowSize capPixels_{};
  std::uint64_t capCanvases_ = 0;  // the canvas index revision the cap was found for
  bool placedByPlayer_ = false;    // moved, resized, maximised or restored
  WindowSize scriptedSize_;        // the size a script asked for last, which the player did not choose
  bool redraw_ = true;             // the window needs drawing whatever changed
  int idleFrames_ = 0;             // frames in a row that drew nothing
  bool quit_ = false;
  bool closedByPlayer_ = false;  // the window's close button, not the script's quit
  bool sdlStarted_ = false;
};

}  // namespace cubiklo::desktop
