/*
 * Turns each note the player settings raise into words and shows it until a deadline in unscaled
 * time. Show sets the deadline and Update hides the note once it has passed.
 */
#include "game/ui/SettingNotes.h"

#include "engine/World.h"
#include "game/localization/languages.h"

namespace cubiklo {

std::string SettingNotes::Words(const engine::PlayerSettings::Note& note, int language) {
  using Kind = engine::PlayerSettings::NoteKind;
  const char* key = "noteVolume";
  switch (note.kind) {
    case Kind::Volume:
      break;
    case Kind::Muted:
      key = "noteMuted";
      break;
    case Kind::SoundOn:
      key = "noteSoundOn";
      break;
    case Kind::UiScale:
      key = "noteScale";
      break;
    case Kind::UiScaleLargest:
      key = "noteScaleLargest";
      break;
  }
  // The value fills the first "{0}", so 80 puts "80" there; words without the mark stay whole and
  // the value goes unused.
  std::string words = languages::getText(language, key);
  if (const std::size_t at = words.find("{0}"); at != std::string::npos) {
    words.replace(at, 3, std::to_string(note.value));
  }
  return words;
}

void SettingNotes::Awake() {
  if (note) note->SetActive(false);
  subscription_ = world().Service<engine::PlayerSettings>().noted.Subscribe(
      [this](const engine::PlayerSettings::Note& shown) { Show(shown); });
}

void SettingNotes::Show(const engine::PlayerSettings::Note& shown) {
  if (text) text->text = Words(shown, languages::currentLanguage);
  if (note) note->SetActive(true);
  // Each note restarts the wait: one at 10.0 s would hide at 11.6, but another at 11.0 moves that
  // to 12.6.
  hideAt_ = world().time.unscaledTime + kShownSeconds;
}

void SettingNotes::Update() {
  if (note && note->activeSelf() && world().time.unscaledTime >= hideAt_) note->SetActive(false);
}

}  // namespace cubiklo
