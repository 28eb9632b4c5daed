/*
 * Builds the settings panel from a table of rows, and the separate canvas for short notes about
 * settings. Each table entry becomes a line with a focus highlight, a label and either a slider or
 * a button, and is recorded as a Row in the SettingsPanel. Controls do not change settings
 * themselves: they report their kind, and a slider its value, to the panel through OnSlider or
 * OnButton. The back button is recorded as a row as well, after those from the table.
 */
#include "game/scenes/SettingsPanelUi.h"

#include <string>

#include "engine/ui/ClosablePanel.h"
#include "engine/ui/Slider.h"
#include "game/scenes/UiBuilder.h"
#include "game/ui/SettingNotes.h"
#include "game/ui/SettingsPanel.h"

namespace cubiklo {
namespace {

using engine::SceneObject;
using engine::TextAnchor;
using engine::Vec2;
using namespace ui;
using Kind = SettingsPanel::RowKind;

constexpr engine::Color kTrack{0.23f, 0.22f, 0.29f, 0.35f};
constexpr engine::Color kFocus{0.96f, 0.72f, 0.25f, 0.30f};
constexpr float kCardWidth = 760.0f;
// Lines are 54 high, so this step leaves 6 between neighbours.
constexpr float kRowHeight = 60.0f;
constexpr float kFirstRow = -118.0f;  // from the card's top
constexpr float kControlX = 420.0f;   // the controls' centre, from the card's left

struct RowSpec {
  Kind kind;
  const char* label;
  bool slider;
};
// The order here is the order on screen and in SettingsPanel::rows. A new entry also makes the
// card 60 taller, since its height is worked out from the size of this table.
constexpr RowSpec kRows[] = {
    {Kind::Volume, "setVolume", true},          {Kind::Music, "setMusic", true},
    {Kind::Effects, "setEffects", true},        {Kind::Mute, "setMute", false},
    {Kind::Fullscreen, "setFullscreen", false}, {Kind::UiScale, "setScale", true},
    {Kind::Language, "setLanguage", false},
};

engine::Slider& AddSlider(SceneObject& line, engine::Color color) {
  SceneObject& o = Element(line, "slider", {0, 0.5f}, {kControlX, 0}, {280, 32});
  AddImage(o, kTrack, "bar");
  auto& slider = o.AddComponent<engine::Slider>();
  // The fill lies 4 inside the track on every side and starts empty; fillAmount is the share of it
  // drawn from the horizontal direction.
  engine::Image& fill = AddImage(Stretched(o, "fill", 4), color, "bar");
  fill.fillMethod = engine::FillMethod::Horizontal;
  fill.fillAmount = 0.0f;
  return slider;
}

// Returns the record for one line with either its slider or its button set, according to
// spec.slider. The value text is set in both cases: beside a slider it is a text of its own, while
// on a button it is the caption.
SettingsPanel::Row BuildRow(SceneObject& card, SettingsPanel& panel, const RowSpec& spec, int index) {
  const engine::Ref<SettingsPanel> owner(panel);
  SceneObject& line = Element(card, std::string("row") + std::to_string(index), {0.5f, 1},
                              {0, kFirstRow - kRowHeight * static_cast<float>(index)}, {kCardWidth - 40.0f, 54});
  SettingsPanel::Row row;
  row.kind = spec.kind;
  SceneObject& focus = Stretched(line, "focus");
  AddImage(focus, kFocus, "panel");
  focus.SetActive(false);
  row.focus = focus;
  AddKeyedText(Element(line, "label", {0, 0.5f}, {140, 0}, {250, 48}), spec.label, 26, palette::kInk,
               TextAnchor::MiddleLeft);
  // Copied out so that the listeners hold the kind by value and do not depend on the spec
  // reference.
  const Kind kind = spec.kind;
  if (spec.slider) {
    engine::Slider& slider = AddSlider(line, kind == Kind::UiScale ? palette::kSun : palette::kTeal);
    slider.AddListener([owner, kind](float v) {
      if (owner) owner->OnSlider(kind, v);
    });
    row.slider = slider;
    row.value =
        AddText(Element(line, "value", {1, 0.5f}, {-78, 0}, {150, 48}), "", 24, palette::kInk, TextAnchor::MiddleRight);
  } else {
    SceneObject& o = Element(line, "button", {0, 0.5f}, {kControlX + 80.0f, 0}, {400, 48});
    engine::Button& button = AddButton(o, kind == Kind::Language ? palette::kCoral : palette::kInkSoft, "", 0);
    button.AddListener([owner, kind] {
      if (owner) owner->OnButton(kind);
    });
    row.button = button;
    // AddButton creates the "Text" child whatever key it is given, so Find has something to return
    // here.
    engine::Text& label = AddText(*o.Find("Text"), "", 26, palette::kWhite);
    label.bold = true;
    row.value = label;
  }
  return row;
}

}  // namespace

SettingsPanel& BuildSettingsPanel(SceneObject& canvas) {
  SceneObject& panel = Stretched(canvas, "settings");
  AddImage(panel, palette::kDim, {}, true).cornerRadius = 0.0f;
  auto& settings = panel.AddComponent<SettingsPanel>();
  // With seven rows this is 118 + 420 + 100 = 638. The final 100 holds the back row, which takes
  // up 15 to 85 above the card's bottom edge.
  const float height = -kFirstRow + kRowHeight * static_cast<float>(std::size(kRows)) + 100.0f;
  SceneObject& card = Element(panel, "bg", {0.5f, 0.5f}, {0, 0}, {kCardWidth, height});
  AddImage(card, palette::kPanel, "panel", true);
  AddKeyedText(Element(card, "title", {0.5f, 1}, {0, -50}, {600, 60}), "settings", 36, palette::kInk).bold = true;
  int index = 0;
  for (const RowSpec& spec : kRows) settings.rows.push_back(BuildRow(card, settings, spec, index++));

  // Back is the last row: the keyboard reaches it like the others.
  SceneObject& backRow = Element(card, "backRow", {0.5f, 0}, {0, 50}, {280, 70});
  SceneObject& focus = Stretched(backRow, "focus");
  AddImage(focus, kFocus, "panel");
  focus.SetActive(false);
  engine::Button& back =
      AddButton(Element(backRow, "back", {0.5f, 0.5f}, {0, 0}, {240, 60}), palette::kTeal, "back", 28);
  const engine::Ref<SettingsPanel> owner(settings);
  // Back goes through OnButton like the other buttons, so a click and the panel's row handling can
  // share one path.
  back.AddListener([owner] {
    if (owner) owner->OnButton(Kind::Back);
  });
  SettingsPanel::Row backEntry;
  backEntry.kind = Kind::Back;
  backEntry.focus = focus;
  backEntry.button = back;
  settings.rows.push_back(backEntry);
  panel.AddComponent<engine::ClosablePanel>().closeButton = back;
  panel.SetActive(false);
  return settings;
}

void BuildSettingNotes(engine::Scene& scene) {
  // Order 100 puts the notes above the game canvas, which uses 10. The note's background does not
  // catch the pointer, so it blocks no clicks on what lies beneath.
  SceneObject& canvas = ScreenCanvas(scene, "Notes", 100);
  auto& notes = canvas.AddComponent<SettingNotes>();
  // Stretched over the canvas, so that the note is a card that must fit, not a panel in the HUD's way.
  SceneObject& area = Stretched(canvas, "noteArea");
  SceneObject& note = Element(area, "note", {0.5f, 1}, {0, -170}, {520, 60});
  AddImage(note, engine::Color{0.23f, 0.22f, 0.29f, 0.85f}, "panel");
  engine::Text& text = AddText(Stretched(note, "Text", 8), "", 28, palette::kWhite);
  text.bold = true;
  notes.note = note;
  notes.text = text;
}

}  // namespace cubiklo
