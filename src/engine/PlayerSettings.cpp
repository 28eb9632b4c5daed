/*
 * Keeps the settings in memory, seeded from prefs by the constructor. The setters limit the value,
 * return early if nothing moved, and update the field and prefs before raising `changed`, so a
 * listener that reads back sees the new value. The window's limit and the this-run variants bypass
 * prefs. The step and toggle methods go through the setters and then raise `noted` with the
 * resulting state.
 */
#include "engine/PlayerSettings.h"

#include <algorithm>
#include <string>

#include "engine/World.h"

namespace engine {
namespace {

// An outlier is replaced, not clamped: a stored volume of -5 reads as 100, not 0.
int StoredInRange(const Prefs& prefs, std::string_view key, int low, int high, int fallback) {
  const int value = prefs.GetInt(key, fallback);
  return value >= low && value <= high ? value : fallback;
}

}  // namespace

PlayerSettings::PlayerSettings(World& world) : world_(&world) {
  const Prefs& prefs = world.prefs();
  master_ = StoredInRange(prefs, kVolumeKey, 0, 100, 100);
  music_ = StoredInRange(prefs, kMusicKey, 0, 100, 100);
  effects_ = StoredInRange(prefs, kEffectsKey, 0, 100, 100);
  muted_ = StoredInRange(prefs, kMutedKey, 0, 1, 0) != 0;
  fullscreen_ = StoredInRange(prefs, kFullscreenKey, 0, 1, 0) != 0;
  uiScale_ = StoredInRange(prefs, kUiScaleKey, kMinUiScale, kMaxUiScale, kMinUiScale);
}

// Shares the switch in VolumeSlot with the setter; the cast is used only to read, and the caller
// gets a copy.
int PlayerSettings::volume(Volume which) const { return const_cast<PlayerSettings&>(*this).VolumeSlot(which); }

int& PlayerSettings::VolumeSlot(Volume which) {
  switch (which) {
    case Volume::Music:
      return music_;
    case Volume::Effects:
      return effects_;
    case Volume::Master:
      break;
  }
  return master_;
}

std::string_view PlayerSettings::KeyOf(Volume which) {
  switch (which) {
    case Volume::Music:
      return kMusicKey;
    case Volume::Effects:
      return kEffectsKey;
    case Volume::Master:
      break;
  }
  return kVolumeKey;
}

int PlayerSettings::AppliedUiScale() const { return std::min(uiScale_, uiScaleLargest_); }

void PlayerSettings::Store(const char* key, int value) { world_->prefs().SetInt(key, value); }

void PlayerSettings::SetVolume(Volume which, int percent) {
  int& slot = VolumeSlot(which);
  const int value = std::clamp(percent, 0, 100);
  if (value == slot) return;
  slot = value;
  world_->prefs().SetInt(KeyOf(which), value);
  changed.Raise();
}

void PlayerSettings::SetMuted(bool muted) {
  if (muted == muted_) return;
  muted_ = muted;
  Store(kMutedKey, muted ? 1 : 0);
  changed.Raise();
}

void PlayerSettings::SetFullscreen(bool fullscreen) {
  if (fullscreen == fullscreen_) return;
  fullscreen_ = fullscreen;
  Store(kFullscreenKey, fullscreen ? 1 : 0);
  changed.Raise();
}

void PlayerSettings::SetUiScale(int percent) {
  const int value = std::clamp(percent, kMinUiScale, kMaxUiScale);
  if (value == uiScale_) return;
  uiScale_ = value;
  Store(kUiScaleKey, value);
  changed.Raise();
}

// The player's choice is left alone, so with a choice of 180 a limit of 150 applies 150, and
// raising the limit to 200 brings 180 back.
void PlayerSettings::SetUiScaleLargest(int percent) {
  const int value = std::clamp(percent, kMinUiScale, kMaxUiScale);
  if (value == uiScaleLargest_) return;
  uiScaleLargest_ = value;
  changed.Raise();
}

// Raises `changed` even when the value is the same, unlike SetUiScale.
void PlayerSettings::UseUiScaleThisRun(int percent) {
  uiScale_ = std::clamp(percent, kMinUiScale, kMaxUiScale);
  changed.Raise();
}

void PlayerSettings::UseFullscreenThisRun(bool fullscreen) {
  fullscreen_ = fullscreen;
  changed.Raise();
}

void PlayerSettings::StepMasterVolume(int steps) {
  // SetVolume does the clamping: one step up from 95 asks for 105 and gives 100. The note is
  // raised even when the volume was already at its end.
  SetVolume(Volume::Master, master_ + steps * kVolumeStep);
  noted.Raise({NoteKind::Volume, master_});
}

void PlayerSettings::ToggleMuted() {
  SetMuted(!muted_);
  // Read after SetMuted, so the note names the new state.
  noted.Raise({muted_ ? NoteKind::Muted : NoteKind::SoundOn, 0});
}

void PlayerSettings::StepUiScale(int steps) {
  // From what the player sees, so a choice above the window's limit steps down from the limit.
  // A choice above it stays stored when the player asks for more than the window takes.
  const int wanted = AppliedUiScale() + steps * kUiScaleStep;
  // With a choice of 180 and a limit of 150, one step down wants 140 and stores it; one step up
  // wants 160 and leaves 180 stored.
  if (wanted <= uiScaleLargest_) {
    SetUiScale(wanted);
  } else if (uiScale_ < uiScaleLargest_) {
    // Reached when the step overshoots from below: a choice of 145 under a limit of 150 wants 155
    // and stores 150.
    SetUiScale(uiScaleLargest_);
  }
  const int applied = AppliedUiScale();
  // At the full 200 % the window is not what holds the scale back, so the ordinary note is raised.
  const bool atLimit = wanted > uiScaleLargest_ && uiScaleLargest_ < kMaxUiScale;
  noted.Raise({atLimit ? NoteKind::UiScaleLargest : NoteKind::UiScale, applied});
}

}  // namespace engine
