/*
 * Turns slider moves, button clicks and key steps into changes of the player settings or the
 * language, then redraws the rows from what is now set, so the widgets hold no settings of their
 * own. Clicks and key steps meet in ChangeRow, while slider moves go through OnSlider. The panel
 * itself keeps just the highlighted row and a UI scale still being dragged. Update applies that
 * scale once the slider is let go, then refreshes the rows.
 */
#include "game/ui/SettingsPanel.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/World.h"
#include "game/localization/languages.h"

namespace cubiklo {
namespace {

using engine::PlayerSettings;
using Volume = PlayerSettings::Volume;

constexpr int kLanguageCount = 3;

std::string Text(const char* key) { return languages::getText(languages::currentLanguage, key); }

std::string Formatted(const char* key, int value) {
  std::string format = Text(key);
  if (const std::size_t at = format.find("{0}"); at != std::string::npos) format.replace(at, 3, std::to_string(value));
  return format;
}

bool IsSlider(SettingsPanel::RowKind kind) {
  using K = SettingsPanel::RowKind;
  return kind == K::Volume || kind == K::Music || kind == K::Effects || kind == K::UiScale;
}

// Everything but Music and Effects comes out as Master, so callers sort out the rows that are no
// volume first.
Volume VolumeOf(SettingsPanel::RowKind kind) {
  using K = SettingsPanel::RowKind;
  return kind == K::Music ? Volume::Music : kind == K::Effects ? Volume::Effects : Volume::Master;
}

}  // namespace

engine::PlayerSettings& SettingsPanel::Settings() { return world().Service<PlayerSettings>(); }

bool SettingsPanel::IsOpen() const { return gameObject().activeSelf(); }

void SettingsPanel::open() {
  // A second call must not move the highlight back to the first row or drop a scale being dragged.
  if (IsOpen()) return;
  focused_ = 0;
  pendingScale_ = -1;
  gameObject().SetActive(true);
  Refresh();
}

void SettingsPanel::close() {
  // A scale still being dragged is dropped here, not applied, so closing mid-drag leaves the UI at
  // its size.
  pendingScale_ = -1;
  gameObject().SetActive(false);
}

// Counts whole steps up from the smallest scale. When the span is no multiple of the step,
// rounding can pass `largest`, so the result is cut there: from 100 to 145, were the step 10,
// position 1 gives 4.5 steps, rounded to 5, and 150 is cut to 145.
int SettingsPanel::ScaleAt(float value, int largest) {
  const int span = largest - PlayerSettings::kMinUiScale;
  if (span <= 0) return PlayerSettings::kMinUiScale;
  const float steps = std::clamp(value, 0.0f, 1.0f) * static_cast<float>(span) / PlayerSettings::kUiScaleStep;
  return std::min(largest,
                  PlayerSettings::kMinUiScale + static_cast<int>(std::lround(steps)) * PlayerSettings::kUiScaleStep);
}

float SettingsPanel::ScalePosition(int percent, int largest) {
  const int span = largest - PlayerSettings::kMinUiScale;
  // With no span there is nothing to slide over, and the division below would be by zero.
  // Otherwise 150 between 100 and 200 gives 0.5.
  if (span <= 0) return 0.0f;
  return std::clamp(static_cast<float>(percent - PlayerSettings::kMinUiScale) / static_cast<float>(span), 0.0f, 1.0f);
}

// The first row of that kind, or null when the scene has none. The pointer leads into `rows`,
// which FocusOn relies on to work out the index.
const SettingsPanel::Row* SettingsPanel::Find(RowKind kind) const {
  const auto it = std::find_if(rows.begin(), rows.end(), [kind](const Row& r) { return r.kind == kind; });
  return it != rows.end() ? &*it : nullptr;
}

void SettingsPanel::FocusOn(RowKind kind) {
  if (const Row* row = Find(kind)) focused_ = static_cast<int>(row - rows.data());
}

void SettingsPanel::FocusNext(int steps) {
  if (rows.empty()) return;
  const int count = static_cast<int>(rows.size());
  // The remainder of a negative number is negative in C++, so the count is added and the remainder
  // taken again: with 8 rows, one step back from row 0 gives -1, then 7.
  focused_ = ((focused_ + steps) % count + count) % count;
  Refresh();
}

void SettingsPanel::Change(int steps) {
  // The rows come from the scene and may be empty, in which case even the starting focus of 0
  // points at nothing.
  if (focused_ < 0 || focused_ >= static_cast<int>(rows.size())) return;
  ChangeRow(rows[static_cast<std::size_t>(focused_)], steps);
  Refresh();
}

void SettingsPanel::ChangeRow(const Row& row, int steps) {
  PlayerSettings& settings = Settings();
  switch (row.kind) {
    case RowKind::Volume:
    case RowKind::Music:
    case RowKind::Effects:
      settings.SetVolume(VolumeOf(row.kind), settings.volume(VolumeOf(row.kind)) + steps * PlayerSettings::kVolumeStep);
      break;
    case RowKind::UiScale:
      // A key step outranks a drag: a scale left waiting would be applied by Update afterwards and
      // undo this one.
      pendingScale_ = -1;
      // Steps start from the scale in use and stop at the most the window takes.
      settings.SetUiScale(
          std::min(settings.AppliedUiScale() + steps * PlayerSettings::kUiScaleStep, settings.uiScaleLargest()));
      break;
    case RowKind::Mute:
      // The toggles flip whatever the sign or size of `steps`, so Left and Right do the same on
      // them.
      settings.SetMuted(!settings.muted());
      break;
    case RowKind::Fullscreen:
      settings.SetFullscreen(!settings.fullscreen());
      break;
    case RowKind::Language:
      NextLanguage(steps);
      break;
    case RowKind::Back:
      break;
  }
}

void SettingsPanel::Press() {
  if (focused_ < 0 || focused_ >= static_cast<int>(rows.size())) return;
  const Row& row = rows[static_cast<std::size_t>(focused_)];
  // Enter on a slider does what Right does; on a button, what a click does.
  if (IsSlider(row.kind)) {
    Change(1);
  } else if (engine::Button* button = row.button.Get()) {
    button->Click();
  }
}

void SettingsPanel::OnSlider(RowKind kind, float value) {
  if (kind == RowKind::UiScale) {
    const int percent = ScaleAt(value, Settings().uiScaleLargest());
    const Row* row = Find(kind);
    // A drag applies when let go; a click on the track applies at once.
    if (row != nullptr && row->slider && row->slider->dragging) {
      pendingScale_ = percent;
    } else {
      Settings().SetUiScale(percent);
    }
  } else {
    // Positions run from 0 to 1 and volumes in percent, so 0.734 is handed on as 73, with no
    // rounding to kVolumeStep here.
    Settings().SetVolume(VolumeOf(kind), static_cast<int>(std::lround(value * 100.0f)));
  }
  // The highlight follows the mouse, so the next key press changes the row just touched.
  FocusOn(kind);
  Refresh();
}

void SettingsPanel::OnButton(RowKind kind) {
  FocusOn(kind);
  // Leaves before the refresh, as a closed panel has no rows to bring up to date.
  if (kind == RowKind::Back) {
    close();
    return;
  }
  if (const Row* row = Find(kind)) ChangeRow(*row, 1);
  Refresh();
}

void SettingsPanel::NextLanguage(int steps) {
  // Wraps both ways: a step back from language 0 gives -1, then 2.
  const int language = ((languages::currentLanguage + steps) % kLanguageCount + kLanguageCount) % kLanguageCount;
  // As the main menu's language button does it: remembered, then every keyed text follows.
  languages::currentLanguage = language;
  world().prefs().SetInt(languages::kPrefsKey, language);
  if (languages::changeLanguages.HasSubscribers()) languages::changeLanguages.Raise(language);
}

std::string SettingsPanel::ValueText(RowKind kind) {
  PlayerSettings& settings = Settings();
  switch (kind) {
    case RowKind::Volume:
    case RowKind::Music:
    case RowKind::Effects:
      return std::to_string(settings.volume(VolumeOf(kind))) + " %";
    case RowKind::UiScale: {
      // During a drag the text shows the scale to come, while the UI keeps the one in use.
      const int shown = pendingScale_ >= 0 ? pendingScale_ : settings.AppliedUiScale();
      // The special wording appears only when the window, not the setting's own maximum, is the
      // limit: with a largest of 150 below that maximum, 150 gets it and a lower scale reads as a
      // plain percentage.
      const bool limited =
          shown >= settings.uiScaleLargest() && settings.uiScaleLargest() < PlayerSettings::kMaxUiScale;
      return limited ? Formatted("scaleLargest", shown) : std::to_string(shown) + " %";
    }
    case RowKind::Mute:
      return Text(settings.muted() ? "on" : "off");
    case RowKind::Fullscreen:
      return Text(settings.fullscreen() ? "on" : "off");
    case RowKind::Language:
      return Text("languageFull");
    case RowKind::Back:
      break;
  }
  return {};
}

void SettingsPanel::RefreshRow(const Row& row, bool focused) {
  if (engine::SceneObject* focus = row.focus.Get(); focus != nullptr && focus->activeSelf() != focused) {
    focus->SetActive(focused);
  }
  if (engine::Text* value = row.value.Get()) {
    // Written only on a change, since this runs for each row at every Update.
    if (std::string text = ValueText(row.kind); value->text != text) value->text = std::move(text);
  }
  engine::Slider* slider = row.slider.Get();
  // A dragged handle belongs to the pointer; setting it from the applied scale would pull it back
  // mid-drag.
  if (slider == nullptr || slider->dragging) return;
  PlayerSettings& settings = Settings();
  if (row.kind == RowKind::UiScale) {
    slider->interactable = settings.uiScaleLargest() > PlayerSettings::kMinUiScale;
    // Set without notifying, so that following the settings is not taken for a move by the player.
    slider->SetValueWithoutNotify(ScalePosition(settings.AppliedUiScale(), settings.uiScaleLargest()));
  } else {
    slider->SetValueWithoutNotify(static_cast<float>(settings.volume(VolumeOf(row.kind))) / 100.0f);
  }
}

void SettingsPanel::Refresh() {
  for (std::size_t i = 0; i < rows.size(); ++i) RefreshRow(rows[i], static_cast<int>(i) == focused_);
}

void SettingsPanel::Update() {
  if (pendingScale_ >= 0) {
    const Row* row = Find(RowKind::UiScale);
    // The drag's end is found by looking each frame. A row or slider that is gone counts as let
    // go, so the scale cannot wait forever. It is applied before the refresh below, which would
    // otherwise put the handle back at the old scale.
    if (row == nullptr || !row->slider || !row->slider->dragging) {
      Settings().SetUiScale(pendingScale_);
      pendingScale_ = -1;
    }
  }
  // Keys, the window and the other scene change the settings too: the rows follow them.
  Refresh();
}

}  // namespace cubiklo
