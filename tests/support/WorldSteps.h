#pragma once
// Helpers that drive a world at a fixed step, as the tests and the simulator do.

#include "engine/World.h"

namespace testsupport {

inline constexpr float kFrame = 1.0f / 60.0f;

// Ticks until `seconds` of scaled game time have passed (at least one frame).
int AdvanceSeconds(engine::World& world, double seconds, float step = kFrame);
// Ticks `frames` frames.
void AdvanceFrames(engine::World& world, int frames, float step = kFrame);

}  // namespace testsupport
