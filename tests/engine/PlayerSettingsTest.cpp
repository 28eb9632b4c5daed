/*
 * Checks how a player's choices pass between the setters, the stored prefs, the change event and
 * the notes shown after a key press. Each test builds a World over in-memory prefs, takes the
 * settings from it as a service, and reads the outcome back through getters, a second instance or
 * the prefs themselves. The stored interface scale and the applied one are kept apart, since a
 * window limit or a choice for this run can make them differ.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/PlayerSettings.h"
#include "engine/World.h"

namespace engine {
namespace {

using Volume = PlayerSettings::Volume;
using NoteKind = PlayerSettings::NoteKind;

// The prefs are filled before they are moved into the World, so the settings find the values when
// they first read them. An empty list leaves every setting at its default.
std::unique_ptr<World> WorldWith(const std::vector<std::pair<std::string, int>>& stored) {
  auto prefs = std::make_unique<MemoryPrefs>();
  for (const auto& [key, value] : stored) prefs->SetInt(key, value);
  return std::make_unique<World>(WorldConfig{}, std::move(prefs));
}

TEST(PlayerSettings, EveryChangeIsStoredAndReadByTheNextRun) {
  auto world = WorldWith({});
  PlayerSettings& settings = world->Service<PlayerSettings>();
  int changes = 0;
  const Subscription counted = settings.changed.Subscribe([&changes] { ++changes; });
  settings.SetVolume(Volume::Master, 70);
  settings.SetVolume(Volume::Music, 30);
  settings.SetVolume(Volume::Effects, 0);
  settings.SetMuted(true);
  settings.SetFullscreen(true);
  settings.SetUiScale(150);
  // All six calls moved a setting away from its default, such as a volume from 100 or the scale
  // from 100, so each one counts.
  EXPECT_EQ(changes, 6);
  settings.SetVolume(Volume::Music, 30);  // no change, no event
  EXPECT_EQ(changes, 6);

  // The next run reads the same prefs.
  PlayerSettings next(*world);
  // This instance shares nothing with the first but the world's prefs, so matching values prove
  // that the setters wrote them.
  EXPECT_EQ(next.volume(Volume::Master), 70);
  EXPECT_EQ(next.volume(Volume::Music), 30);
  // A stored 0 is a real choice and must not be taken for a missing value.
  EXPECT_EQ(next.volume(Volume::Effects), 0);
  EXPECT_TRUE(next.muted());
  EXPECT_TRUE(next.fullscreen());
  EXPECT_EQ(next.uiScale(), 150);
}

// An old or hand-edited file: a value outside its range reads as the default.
TEST(PlayerSettings, StoredValuesOutOfRangeReadAsTheDefaults) {
  auto world = WorldWith({{PlayerSettings::kVolumeKey, 140},
                          {PlayerSettings::kMusicKey, -1},
                          {PlayerSettings::kEffectsKey, 55},
                          {PlayerSettings::kMutedKey, 2},
                          {PlayerSettings::kFullscreenKey, 1},
                          {PlayerSettings::kUiScaleKey, 99}});
  const PlayerSettings& settings = world->Service<PlayerSettings>();
  // 140 is above the range and reads as the default, 100. Each key is judged alone, so the bad
  // ones do not spoil the 55 and the 1 beside them.
  EXPECT_EQ(settings.volume(Volume::Master), 100);
  // -1 gives the default 100 and not the nearest bound 0: stored values are rejected, not clamped.
  EXPECT_EQ(settings.volume(Volume::Music), 100);
  EXPECT_EQ(settings.volume(Volume::Effects), 55);
  // Only 0 and 1 make sense for a switch, so 2 falls back to off.
  EXPECT_FALSE(settings.muted());
  EXPECT_TRUE(settings.fullscreen());
  EXPECT_EQ(settings.uiScale(), 100);
}

TEST(PlayerSettings, SettersClampToTheirRanges) {
  auto world = WorldWith({});
  PlayerSettings& settings = world->Service<PlayerSettings>();
  // A setter, unlike a stored value, takes the nearest bound: 250 becomes 100 and -20 becomes 0.
  settings.SetVolume(Volume::Effects, 250);
  EXPECT_EQ(settings.volume(Volume::Effects), 100);
  settings.SetVolume(Volume::Effects, -20);
  EXPECT_EQ(settings.volume(Volume::Effects), 0);
  settings.SetUiScale(500);
  EXPECT_EQ(settings.uiScale(), 200);
  // The scale runs from 100 to 200, so 20 is raised to 100.
  settings.SetUiScale(20);
  EXPECT_EQ(settings.uiScale(), 100);
}

// A window that takes less than the stored choice applies less and keeps the choice for a
// window that takes it; a command-line choice lasts the run and is never stored.
TEST(PlayerSettings, TheWindowsLimitHoldsTheScaleAndKeepsTheChoice) {
  auto world = WorldWith({{PlayerSettings::kUiScaleKey, 180}});
  PlayerSettings& settings = world->Service<PlayerSettings>();
  settings.SetUiScaleLargest(120);
  // The smaller of choice and limit applies: 180 against 120 gives 120.
  EXPECT_EQ(settings.AppliedUiScale(), 120);
  EXPECT_EQ(settings.uiScale(), 180);
  settings.SetUiScaleLargest(200);
  // Raising the limit brings 180 back without setting it again.
  EXPECT_EQ(settings.AppliedUiScale(), 180);
  settings.UseUiScaleThisRun(130);
  EXPECT_EQ(settings.AppliedUiScale(), 130);
  // The run's 130 is applied, yet the stored choice is still 180.
  EXPECT_EQ(world->prefs().GetInt(PlayerSettings::kUiScaleKey), 180);
  settings.UseFullscreenThisRun(true);
  EXPECT_TRUE(settings.fullscreen());
  // The key was absent at the start, so its absence shows that nothing was written, not even a
  // default.
  EXPECT_FALSE(world->prefs().HasKey(PlayerSettings::kFullscreenKey));
}

// What each key press leaves stored and says, from a stored choice of 180 % in a window
// that takes 120 %.
TEST(PlayerSettings, KeysStepFromWhatIsAppliedAndSayWhatTheyDid) {
  auto world = WorldWith({{PlayerSettings::kUiScaleKey, 180}, {PlayerSettings::kVolumeKey, 90}});
  PlayerSettings& settings = world->Service<PlayerSettings>();
  settings.SetUiScaleLargest(120);
  std::vector<PlayerSettings::Note> notes;
  const Subscription heard = settings.noted.Subscribe([&notes](const PlayerSettings::Note& n) { notes.push_back(n); });
  // One key press and the state it must leave. Both stored values are checked in every row, so a
  // scale key that touched the volume would show up.
  struct Step {
    const char* what;
    void (*press)(PlayerSettings&);
    NoteKind kind;
    int value;
    int storedScale;
    int storedVolume;
  };
  // The rows run in order on the same settings, each starting where the last one ended. Scale and
  // volume move by 10 a step: down from the applied 120 gives 110, not 170 from the stored 180. At
  // either end the value stays put, and muting leaves the stored volume at 90.
  const Step steps[] = {
      // Larger at the limit: the note says so, the larger choice stays stored.
      {"scale up", [](PlayerSettings& s) { s.StepUiScale(1); }, NoteKind::UiScaleLargest, 120, 180, 90},
      // Smaller: a step from what shows, which becomes the choice.
      {"scale down", [](PlayerSettings& s) { s.StepUiScale(-1); }, NoteKind::UiScale, 110, 110, 90},
      {"scale up again", [](PlayerSettings& s) { s.StepUiScale(1); }, NoteKind::UiScale, 120, 120, 90},
      {"scale down twice", [](PlayerSettings& s) { s.StepUiScale(-2); }, NoteKind::UiScale, 100, 100, 90},
      {"scale down at 100", [](PlayerSettings& s) { s.StepUiScale(-1); }, NoteKind::UiScale, 100, 100, 90},
      {"louder", [](PlayerSettings& s) { s.StepMasterVolume(1); }, NoteKind::Volume, 100, 100, 100},
      {"louder at 100", [](PlayerSettings& s) { s.StepMasterVolume(1); }, NoteKind::Volume, 100, 100, 100},
      {"softer", [](PlayerSettings& s) { s.StepMasterVolume(-1); }, NoteKind::Volume, 90, 100, 90},
      {"mute", [](PlayerSettings& s) { s.ToggleMuted(); }, NoteKind::Muted, 0, 100, 90},
      {"sound on", [](PlayerSettings& s) { s.ToggleMuted(); }, NoteKind::SoundOn, 0, 100, 90},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    notes.clear();
    step.press(settings);
    // Every press says exactly one thing, even when it changes nothing. This must stop the test on
    // failure, because the next lines read the first note.
    ASSERT_EQ(notes.size(), 1u);
    EXPECT_EQ(notes[0].kind, step.kind);
    EXPECT_EQ(notes[0].value, step.value);
    EXPECT_EQ(world->prefs().GetInt(PlayerSettings::kUiScaleKey), step.storedScale);
    EXPECT_EQ(world->prefs().GetInt(PlayerSettings::kVolumeKey), step.storedVolume);
  }
}

}  // namespace
}  // namespace engine
