// One frame of the world with many components whose Update does nothing: the fixed cost
// the frame loop adds per component.

#include <benchmark/benchmark.h>

#include "engine/World.h"

namespace {

class Idle final : public engine::Component {
 protected:
  void Update() override {}
};

void BM_FrameLoopIdleComponents(benchmark::State& state) {
  engine::World world;
  const auto count = static_cast<int>(state.range(0));
  for (int i = 0; i < count; ++i) {
    world.Instantiate([](engine::SceneObject& root) { root.AddComponent<Idle>(); });
  }
  world.Tick(1.0f / 60.0f);  // every Start has run
  for (auto _ : state) world.Tick(1.0f / 60.0f);
  state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_FrameLoopIdleComponents)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
