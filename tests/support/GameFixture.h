#pragma once
// A seeded, fixed-step world running the real Game scene, with helpers to advance game
// time and to click controls by path.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/World.h"
#include "game/tuning/Tuning.h"
#include "support/WorldSteps.h"

namespace testsupport {

// The shipped tuning with overrides ("GameStats.InitialMoney=5").
cubiklo::Tuning TuningWith(const std::vector<std::string>& overrides = {});

class GameFixture : public ::testing::Test {
 protected:
  // Builds the world and loads the Game scene; the first frame has run afterwards.
  void StartGame(const cubiklo::Tuning& tuning, std::uint64_t seed = 1);
  void StartGame(const std::vector<std::string>& overrides = {}, std::uint64_t seed = 1) {
    StartGame(TuningWith(overrides), seed);
  }
  void LoadMainMenu();

  // Ticks until the day counter has moved on by `days`, or until that much game time would
  // have been enough (the game was lost or paused).
  void AdvanceDays(int days);
  void AdvanceSeconds(double seconds) { testsupport::AdvanceSeconds(*world, seconds); }
  void AdvanceFrames(int frames) { testsupport::AdvanceFrames(*world, frames); }
  // Clicks the button at a path from a scene root; fails the test if it is not clickable.
  void Click(const std::string& path);

  [[nodiscard]] int Days() const;
  [[nodiscard]] int Money() const;

  std::unique_ptr<engine::World> world;
  int dayLength = 10;
};

}  // namespace testsupport
