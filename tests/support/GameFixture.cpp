/*
 * Runs a real game world for tests: StartGame builds the world that the other methods dereference,
 * so it comes first. Time then moves only through ticks, and the day and money are read through a
 * fresh GameView on each call.
 */
#include "support/GameFixture.h"

#include "engine/ui/Button.h"
#include "game/core/GameView.h"
#include "game/scenes/Scenes.h"

namespace testsupport {

cubiklo::Tuning TuningWith(const std::vector<std::string>& overrides) {
  std::vector<cubiklo::TuningOverride> parsed;
  for (const auto& o : overrides) parsed.push_back(cubiklo::ParseOverride(o));
  return cubiklo::LoadTuningFile(cubiklo::DefaultTuningPath(), parsed);
}

void GameFixture::StartGame(const cubiklo::Tuning& tuning, std::uint64_t seed) {
  // Ends the previous world before the next is built, so a second start in one test never has two
  // alive.
  world.reset();
  dayLength = tuning.gameStats.DayDurationInSeconds;
  engine::WorldConfig config;
  config.seed = seed;
  world = std::make_unique<engine::World>(config);
  cubiklo::RegisterScenes(*world, std::make_shared<const cubiklo::Tuning>(tuning));
  world->LoadSceneNow(cubiklo::kGameSceneIndex);
  world->Tick(kFrame);
}

void GameFixture::LoadMainMenu() {
  world->LoadScene(cubiklo::kMainMenuSceneIndex);
  world->Tick(kFrame);
}

void GameFixture::AdvanceDays(int days) {
  const int target = Days() + days;
  // Allows 60 frames per second of a day plus 120 spare: 2 days of 10 seconds give 1320 frames.
  // Without this cap, a day counter that stands still would loop for ever.
  const long long budget = static_cast<long long>(days) * dayLength * 60 + 120;
  long long frames = 0;
  while (Days() < target && frames < budget) {
    world->Tick(kFrame);
    ++frames;
  }
}

void GameFixture::Click(const std::string& path) {
  // A failed ASSERT returns from Click only; the calling test goes on to its next statement.
  engine::SceneObject* object = world->FindPath(path);
  ASSERT_NE(object, nullptr) << "no object at " << path;
  auto* button = object->GetComponent<engine::Button>();
  ASSERT_NE(button, nullptr) << "no button at " << path;
  ASSERT_TRUE(button->Click()) << "button at " << path << " is not clickable";
}

int GameFixture::Days() const { return cubiklo::GameView(*world).Day(); }
int GameFixture::Money() const { return cubiklo::GameView(*world).Money(); }

}  // namespace testsupport
