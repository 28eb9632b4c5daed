/*
 * Feeds hand-made frame timings to FrameStats and checks the figures it keeps per scene name. The
 * first frame after a scene change is held apart from the averages, and coming back to a scene
 * starts its figures afresh, so the order of the Add calls matters.
 */
#include <gtest/gtest.h>

#include "desktop/app/FrameStats.h"

namespace cubiklo::desktop {
namespace {

// All times are in seconds; render and swap default to zero, so a frame's work is then its tick
// alone.
FrameSample Sample(double interval, double tick, double render = 0.0, double swap = 0.0) {
  FrameSample s;
  s.interval = interval;
  s.tick = tick;
  s.render = render;
  s.swap = swap;
  return s;
}

// Work is tick + render + swap: 0.006 and 0.010 here, averaging 0.008. The first frame's 0.4 is
// its work, not its interval of 0.5.
TEST(FrameStats, KeepsASceneFirstFrameOutOfItsFigures) {
  FrameStats stats;
  stats.Add("Game", Sample(0.5, 0.4));  // the frame that built the scene
  stats.Add("Game", Sample(0.016, 0.002, 0.003, 0.001));
  stats.Add("Game", Sample(0.020, 0.006, 0.003, 0.001));
  const FrameStats::Figures f = stats.For("Game");
  EXPECT_EQ(f.frames, 2);
  EXPECT_NEAR(f.firstFrame, 0.4, 1e-12);
  EXPECT_NEAR(f.seconds, 0.036, 1e-12);
  EXPECT_NEAR(f.intervalAverage, 0.018, 1e-12);
  EXPECT_NEAR(f.intervalWorst, 0.020, 1e-12);
  EXPECT_NEAR(f.workAverage, 0.008, 1e-12);
  EXPECT_NEAR(f.workWorst, 0.010, 1e-12);
  EXPECT_NEAR(f.tickAverage, 0.004, 1e-12);
}

TEST(FrameStats, AReturnToASceneIsANewVisit) {
  FrameStats stats;
  stats.Add("Game", Sample(0.1, 0.1));
  stats.Add("Game", Sample(0.1, 0.05));
  stats.Add("MainMenu", Sample(0.1, 0.1));
  stats.Add("Game", Sample(0.1, 0.1));
  stats.Add("Game", Sample(0.016, 0.001));
  // The earlier visit's 0.05 s frame is gone, and this visit's own first frame is not counted.
  EXPECT_EQ(stats.For("Game").frames, 1);
  EXPECT_NEAR(stats.For("Game").workWorst, 0.001, 1e-12);
  EXPECT_EQ(stats.For("MainMenu").frames, 0);
  EXPECT_EQ(stats.For("Nowhere").frames, 0);
  const std::string report = stats.Report();
  EXPECT_EQ(std::count(report.begin(), report.end(), '\n'), 3);
  // Searching with rfind from position 0 makes this a starts-with test.
  EXPECT_EQ(report.rfind("stats: scene Game: 1 frames", 0), 0u) << report;
}

// The first Add is the scene's first frame, so 200 frames count: 199 of 0.002 and one spike. The
// 99% rank is the 198th, still 0.002.
TEST(FrameStats, P99IgnoresOneSpikeInAHundred) {
  FrameStats stats;
  stats.Add("Game", Sample(0.016, 0.001));
  for (int i = 0; i < 199; ++i) stats.Add("Game", Sample(0.016, 0.002));
  stats.Add("Game", Sample(0.2, 0.150));
  const FrameStats::Figures f = stats.For("Game");
  EXPECT_NEAR(f.workP99, 0.002, 1e-12);
  EXPECT_NEAR(f.workWorst, 0.150, 1e-12);
}

}  // namespace
}  // namespace cubiklo::desktop
