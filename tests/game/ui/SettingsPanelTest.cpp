/*
 * Works the settings panel by keyboard actions, slider changes and clicks, and checks the outcome
 * in PlayerSettings, the stored prefs and the labels. The fixture's tests open the panel from the
 * pause menu of a running game; those concerned with the scale then set the largest one the window
 * takes. Labels are read after a frame has passed. The last test needs no game and checks the
 * conversion between slider position and percent.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/PlayerSettings.h"
#include "engine/ui/ClosablePanel.h"
#include "engine/ui/Text.h"
#include "game/core/PauseRequests.h"
#include "game/localization/languages.h"
#include "game/ui/PauseMenu.h"
#include "game/ui/SettingsPanel.h"
#include "support/GameFixture.h"

namespace cubiklo {
namespace {

using engine::PlayerSettings;
using Kind = SettingsPanel::RowKind;
using Volume = PlayerSettings::Volume;

class SettingsPanelTest : public testsupport::GameFixture {
 protected:
  // The language is global and outlives a test; the keyboard test leaves it on TW, which later
  // tests would otherwise inherit.
  void TearDown() override { languages::currentLanguage = languages::CN; }

  // The game, paused by its menu, with the settings open from it.
  SettingsPanel& OpenFromThePauseMenu() {
    StartGame();
    PauseMenu* menu = world->FindObjectOfType<PauseMenu>();
    menu->open();
    Click("Canvas/pauseMenu/bg/settings");
    AdvanceFrames(1);
    SettingsPanel* panel = world->FindObjectOfType<SettingsPanel>();
    // EXPECT and not ASSERT: the ASSERT macros return without a value, which a function returning
    // a reference does not allow.
    EXPECT_NE(panel, nullptr);
    return *panel;
  }
  [[nodiscard]] PlayerSettings& Settings() const { return world->Service<PlayerSettings>(); }
  [[nodiscard]] std::string Shown(const std::string& path) const {
    return world->FindPath("Canvas/settings/bg/" + path)->GetComponent<engine::Text>()->text;
  }
};

// The keyboard's path through the panel: what each key leaves set, stored and shown.
TEST_F(SettingsPanelTest, TheKeyboardWorksEveryRow) {
  SettingsPanel& panel = OpenFromThePauseMenu();
  ASSERT_TRUE(panel.IsOpen());
  Settings().SetUiScaleLargest(150);
  languages::currentLanguage = languages::EN;
  struct Step {
    const char* what;
    void (*press)(SettingsPanel&);
    int focused;
  };
  // The steps build on one another. Change moves a volume by ten per step, so music ends at 80.
  // Focus wraps over rows 0 to 7: from 6, going back 7 gives -1, which becomes 7, the Back row.
  // FocusNext(2) passes over row 4, the fullscreen toggle.
  const Step steps[] = {
      {"softer", [](SettingsPanel& p) { p.Change(-1); }, 0},
      {"to music", [](SettingsPanel& p) { p.FocusNext(1); }, 1},
      {"music down twice", [](SettingsPanel& p) { p.Change(-2); }, 1},
      {"to effects", [](SettingsPanel& p) { p.FocusNext(1); }, 2},
      {"effects up at 100", [](SettingsPanel& p) { p.Change(1); }, 2},
      {"to mute", [](SettingsPanel& p) { p.FocusNext(1); }, 3},
      {"mute with Enter", [](SettingsPanel& p) { p.Press(); }, 3},
      {"to the scale", [](SettingsPanel& p) { p.FocusNext(2); }, 5},
      {"scale up five times", [](SettingsPanel& p) { p.Change(5); }, 5},
      {"to the language", [](SettingsPanel& p) { p.FocusNext(1); }, 6},
      {"next language", [](SettingsPanel& p) { p.Change(1); }, 6},
      {"up past the top", [](SettingsPanel& p) { p.FocusNext(-7); }, 7},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    step.press(panel);
    EXPECT_EQ(panel.focused(), step.focused);
  }
  EXPECT_EQ(Settings().volume(Volume::Master), 90);
  EXPECT_EQ(Settings().volume(Volume::Music), 80);
  EXPECT_EQ(Settings().volume(Volume::Effects), 100);
  EXPECT_TRUE(Settings().muted());
  EXPECT_EQ(Settings().uiScale(), 150);  // held to the window's 150
  EXPECT_EQ(languages::currentLanguage, languages::TW);
  // Read before a frame passes or the panel closes, so the values must be stored as they change.
  const engine::Prefs& prefs = world->prefs();
  EXPECT_EQ(prefs.GetInt(PlayerSettings::kVolumeKey), 90);
  EXPECT_EQ(prefs.GetInt(PlayerSettings::kMusicKey), 80);
  EXPECT_EQ(prefs.GetInt(PlayerSettings::kMutedKey), 1);
  EXPECT_EQ(prefs.GetInt(PlayerSettings::kUiScaleKey), 150);
  EXPECT_EQ(prefs.GetInt(languages::kPrefsKey), languages::TW);

  // The panel was already open when the language changed, so its labels must be rewritten, not
  // just filled once on opening.
  AdvanceFrames(1);
  EXPECT_EQ(Shown("row1/value"), "80 %");
  EXPECT_EQ(Shown("row3/button/Text"), languages::getText(languages::TW, "on"));
  EXPECT_EQ(Shown("row6/button/Text"), "繁體中文");
  EXPECT_EQ(Shown("row5/value"), "150 % 最大");

  // Enter on Back closes the panel; the pause menu stays, and so does its pause.
  panel.Press();
  EXPECT_FALSE(panel.IsOpen());
  EXPECT_TRUE(world->FindObjectOfType<PauseMenu>()->IsOpen());
  EXPECT_TRUE(world->timeControl.Holds(pause::kPauseMenu));
}

// Esc closes the settings first, then the pause menu under them.
TEST_F(SettingsPanelTest, EscClosesTheSettingsBeforeTheMenu) {
  SettingsPanel& panel = OpenFromThePauseMenu();
  EXPECT_TRUE(engine::ClosablePanel::CloseTopmost(*world));
  EXPECT_FALSE(panel.IsOpen());
  EXPECT_TRUE(world->FindObjectOfType<PauseMenu>()->IsOpen());
  EXPECT_TRUE(engine::ClosablePanel::CloseTopmost(*world));
  EXPECT_FALSE(world->FindObjectOfType<PauseMenu>()->IsOpen());
}

// The mouse: a slider's value is the volume at once; the scale slider's drag waits for the
// release; the toggles flip on a click.
TEST_F(SettingsPanelTest, TheMouseWorksSlidersAndButtons) {
  SettingsPanel& panel = OpenFromThePauseMenu();
  Settings().SetUiScaleLargest(200);
  auto* effects = world->FindPath("Canvas/settings/bg/row2/slider")->GetComponent<engine::Slider>();
  // The slider sets single percents, where the keys move by ten, and using it moves the focus to
  // its row.
  effects->SetValue(0.35f);
  EXPECT_EQ(Settings().volume(Volume::Effects), 35);
  EXPECT_EQ(panel.focused(), 2);

  auto* scale = world->FindPath("Canvas/settings/bg/row5/slider")->GetComponent<engine::Slider>();
  // Halfway between 100 and 200 is 150. The label shows it during the drag, while uiScale stays at
  // 100 until a frame after the release.
  scale->dragging = true;
  scale->SetValue(0.5f);
  AdvanceFrames(1);
  EXPECT_EQ(Settings().uiScale(), 100) << "not while dragged";
  EXPECT_EQ(Shown("row5/value"), "150 %");
  scale->dragging = false;
  AdvanceFrames(1);
  EXPECT_EQ(Settings().uiScale(), 150);

  Click("Canvas/settings/bg/row4/button");
  EXPECT_TRUE(Settings().fullscreen());
  Click("Canvas/settings/bg/row4/button");
  EXPECT_FALSE(Settings().fullscreen());
  Click("Canvas/settings/bg/backRow/back");
  EXPECT_FALSE(panel.IsOpen());
}

// Where the window takes no more than 100 %, the scale slider cannot be moved.
TEST_F(SettingsPanelTest, TheScaleSliderRestsWhenTheWindowTakesNoMore) {
  OpenFromThePauseMenu();
  // The limit changes while the panel is open, so a frame must pass before the slider is checked.
  Settings().SetUiScaleLargest(100);
  AdvanceFrames(1);
  const auto* scale = world->FindPath("Canvas/settings/bg/row5/slider")->GetComponent<engine::Slider>();
  EXPECT_FALSE(scale->interactable);
  EXPECT_EQ(scale->value(), 0.0f);
}

TEST(SettingsPanelScale, SliderPositionsAreWholeSteps) {
  struct Case {
    float value;
    int largest;
    int percent;
  };
  // Positions run from 100 to the largest, rounded to tens: with 200, 0.04 means 104 and gives
  // 100, 0.06 means 106 and gives 110. With 150, 0.5 means 125 and goes up to 130. Positions
  // outside 0 to 1 are held to the ends.
  const Case cases[] = {
      {0.0f, 200, 100}, {1.0f, 200, 200}, {0.5f, 200, 150}, {0.04f, 200, 100}, {0.06f, 200, 110},
      {1.0f, 150, 150}, {0.5f, 150, 130}, {0.7f, 100, 100}, {-1.0f, 200, 100}, {2.0f, 200, 200},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(SettingsPanel::ScaleAt(c.value, c.largest), c.percent) << c.value << " of " << c.largest;
  }
  // The way back: (150 - 100) / (200 - 100) = 0.5. A percent above the largest is held to 1, and a
  // largest of 100 leaves no span to divide by, so it gives 0.
  EXPECT_FLOAT_EQ(SettingsPanel::ScalePosition(150, 200), 0.5f);
  EXPECT_FLOAT_EQ(SettingsPanel::ScalePosition(180, 150), 1.0f);
  EXPECT_FLOAT_EQ(SettingsPanel::ScalePosition(150, 100), 0.0f);
}

}  // namespace
}  // namespace cubiklo
