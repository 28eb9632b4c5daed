/*
 * Steps a world by game time or by frame count.
 */
#include "support/WorldSteps.h"

namespace testsupport {

int AdvanceSeconds(engine::World& world, double seconds, float step) {
  // The small slack keeps rounding in the summed steps from costing an extra frame.
  const double end = world.time.time + seconds - 1e-6;
  int frames = 0;
  do {
    world.Tick(step);
    ++frames;
  } while (world.time.time < end && frames < 10'000'000);
  return frames;
}

void AdvanceFrames(engine::World& world, int frames, float step) {
  for (int i = 0; i < frames; ++i) world.Tick(step);
}

}  // namespace testsupport
