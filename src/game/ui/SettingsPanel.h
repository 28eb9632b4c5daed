#pragma once
// The settings panel of the pause menu and the main menu: the three volumes, mute, full
// screen, the UI scale and the language, one row each, and Back. Every change is the
// player's settings' (engine::PlayerSettings), so it is stored and applied the moment it is
// made; a language goes into the prefs as the menu's language button leaves it.
//
// The mouse works the sliders and buttons; the keyboard moves a highlight from row to row
// (FocusNext), changes the highlighted row's value (Change: a slider by a step, a toggle
// flips, the language goes on) and presses its button (Press). The UI scale slider offers
// 100 % up to the most the window takes; dragged by the mouse, it applies its value when let
// go, so the panel does not grow under the pointer mid-drag.

#include <vector>

#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/PlayerSettings.h"
#include "engine/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

namespace cubiklo {

class SettingsPanel : public engine::Component {
 public:
  enum class RowKind { Volume, Music, Effects, Mute, Fullscreen, UiScale, Language, Back };
  struct Row {
    RowKind kind = RowKind::Back;
    engine::Ref<engine::SceneObject> focus;  // the highlight behind the row
    engine::Ref<engine::Slider> slider;      // the sliders' rows
    engine::Ref<engine::Button> button;      // the toggles, the language and Back
    engine::Ref<engine::Text> value;         // what the row shows: "80 %", "On", "English"
  };

  // Set in the scene: the panel is this component's own object.
  std::vector<Row> rows;

  void open();
  void close();
  [[nodiscard]] bool IsOpen() const;

  void FocusNext(int steps);
  void Change(int steps);
  void Press();
  [[nodiscard]] int focused() const { return focused_; }

  // What the controls do, bound by the scene.
  void OnSlider(RowKind kind, float value);
  void OnButton(RowKind kind);

  // The scale a slider position stands for, 100 % to `largest` in steps; and back.
  [[nodiscard]] static int ScaleAt(float value, int largest);
  [[nodiscard]] static float ScalePosition(int percent, int largest);

 protected:
  void Update() override;

 private:
  [[nodiscard]] engine::PlayerSettings& Settings();
  [[nodiscard]] const Row* Find(RowKind kind) const;
  void FocusOn(RowKind kind);
  void ChangeRow(const Row& row, int steps);
  void NextLanguage(int steps);
  void Refresh();
  void RefreshRow(const Row& row, bool focused);
  [[nodiscard]] std::string ValueText(RowKind kind);

  int focused_ = 0;
  int pendingScale_ = -1;  // a scale dragged to, applied when the slider is let go
};

}  // namespace cubiklo
