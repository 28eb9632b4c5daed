#pragma once
// The player's comfort settings: the sound's three volumes and its mute, full screen and the
// UI scale. Each is stored in prefs the moment it changes and kept across runs; a stored
// value outside its range (an old or hand-edited file) reads as the default. The game's
// settings panel and the desktop's keys change them here; the desktop applies them from
// `changed`. A key press also raises `noted`, for the short note on screen.
//
// The volumes are percents: the master volume (the volume keys), music and ambience (the
// looping sounds) and effects (every other sound). The UI scale is the player's choice,
// 100-200 %; the host says how much of it the window takes (`SetUiScaleLargest`), and
// `AppliedUiScale` is the choice held to that, the choice itself stays stored for a window
// that takes more.

#include <string_view>

#include "engine/Event.h"

namespace engine {

class World;

class PlayerSettings {
 public:
  enum class Volume { Master, Music, Effects };
  enum class NoteKind { Volume, Muted, SoundOn, UiScale, UiScaleLargest };
  struct Note {
    NoteKind kind = NoteKind::Volume;
    int value = 0;  // the percent the note names, where it names one
  };

  static constexpr int kMinUiScale = 100;
  static constexpr int kMaxUiScale = 200;
  static constexpr int kUiScaleStep = 10;
  static constexpr int kVolumeStep = 10;

  static constexpr const char* kVolumeKey = "audio.volume";
  static constexpr const char* kMusicKey = "audio.music";
  static constexpr const char* kEffectsKey = "audio.effects";
  static constexpr const char* kMutedKey = "audio.muted";
  static constexpr const char* kFullscreenKey = "window.fullscreen";
  static constexpr const char* kUiScaleKey = "ui.scale";

  // Reads the stored values from the world's prefs.
  explicit PlayerSettings(World& world);

  Event<> changed;
  Event<Note> noted;

  [[nodiscard]] int volume(Volume which) const;
  [[nodiscard]] bool muted() const { return muted_; }
  [[nodiscard]] bool fullscreen() const { return fullscreen_; }
  [[nodiscard]] int uiScale() const { return uiScale_; }
  [[nodiscard]] int uiScaleLargest() const { return uiScaleLargest_; }
  // The choice, held to what the window takes.
  [[nodiscard]] int AppliedUiScale() const;

  // Each clamps to its range, stores and raises `changed` when the value moved.
  void SetVolume(Volume which, int percent);
  void SetMuted(bool muted);
  void SetFullscreen(bool fullscreen);
  void SetUiScale(int percent);
  // Not stored: the window's own limit (kMinUiScale when it takes no more).
  void SetUiScaleLargest(int percent);
  // Stores nothing: a start-up choice (a command-line option) lasts one run.
  void UseUiScaleThisRun(int percent);
  void UseFullscreenThisRun(bool fullscreen);

  // What the keys do: a step from the value applied now, then the note.
  void StepMasterVolume(int steps);
  void ToggleMuted();
  void StepUiScale(int steps);

 private:
  [[nodiscard]] int& VolumeSlot(Volume which);
  [[nodiscard]] static std::string_view KeyOf(Volume which);
  void Store(const char* key, int value);

  World* world_;
  int master_ = 100;
  int music_ = 100;
  int effects_ = 100;
  bool muted_ = false;
  bool fullscreen_ = false;
  int uiScale_ = kMinUiScale;
  int uiScaleLargest_ = kMaxUiScale;
};

}  // namespace engine
