// Synthesizing every sound is part of start-up, so it has a budget: all kinds together within
// 150 ms on a Release build. SynthesizeAll runs the kinds on parallel threads, so it is timed by
// the wall clock; the single kinds add up to what one core alone would need.

#include <benchmark/benchmark.h>

#include <string>

#include "desktop/audio/SoundSynth.h"

namespace {

using cubiklo::desktop::SoundKind;

void BM_SynthesizeAll(benchmark::State& state) {
  for (auto _ : state) {
    auto sounds = cubiklo::desktop::SynthesizeAll();
    benchmark::DoNotOptimize(sounds.data());
  }
}
BENCHMARK(BM_SynthesizeAll)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same work on one core, as on a machine without threads to spare.
void BM_SynthesizeAllOnOneThread(benchmark::State& state) {
  for (auto _ : state) {
    for (int k = 0; k < static_cast<int>(cubiklo::desktop::kSoundKindCount); ++k) {
      auto sound = cubiklo::desktop::SynthesizeSound(static_cast<SoundKind>(k));
      benchmark::DoNotOptimize(sound.samples.data());
    }
  }
}
BENCHMARK(BM_SynthesizeAllOnOneThread)->Unit(benchmark::kMillisecond);

// One kind at a time, to see which recipe to make cheaper when the total grows.
void BM_SynthesizeSound(benchmark::State& state) {
  const auto kind = static_cast<SoundKind>(state.range(0));
  state.SetLabel(std::string(cubiklo::desktop::SoundKindName(kind)));
  for (auto _ : state) {
    auto sound = cubiklo::desktop::SynthesizeSound(kind);
    benchmark::DoNotOptimize(sound.samples.data());
  }
}
BENCHMARK(BM_SynthesizeSound)
    ->DenseRange(1, static_cast<int>(cubiklo::desktop::kSoundKindCount) - 1)
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
