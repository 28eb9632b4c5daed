// The office as the game builds it: rebuilding the walkable surface after growth, a path
// across the office, and the cost of the clones of one growth step.

#include <benchmark/benchmark.h>

#include <memory>

#include "engine/World.h"
#include "engine/navigation/NavMeshSurface.h"
#include "engine/navigation/NavigationSystem.h"
#include "game/office/OfficeDesk.h"
#include "game/office/OfficeGenerator.h"
#include "game/scenes/OfficeTemplates.h"
#include "game/scenes/Scenes.h"

namespace {

using cubiklo::OfficeGenerator;

// A world holding a fully built office of `size`.
struct BuiltOffice {
  explicit BuiltOffice(int size) {
    generator = &cubiklo::AddOfficeGenerator(*world.activeScene());
    generator->InitOffice(size);
    while (generator->RunningGenerationCoroutines() > 0 || generator->RebuildCount() == 0) world.Tick(1.0f / 60.0f);
  }
  engine::World world;
  OfficeGenerator* generator = nullptr;
};

void BM_RebuildAfterGrowth(benchmark::State& state) {
  BuiltOffice office(static_cast<int>(state.range(0)));
  engine::NavMeshSurface* surface = office.generator->NavMeshSurface();
  for (auto _ : state) benchmark::DoNotOptimize(surface->BuildNavMesh());
  state.counters["desks"] = static_cast<double>(office.generator->DeskList().size());
  state.counters["polygons"] = office.world.Service<engine::NavigationSystem>().mesh().PolygonCount();
}
BENCHMARK(BM_RebuildAfterGrowth)->Arg(10)->Arg(30)->Unit(benchmark::kMillisecond);

void BM_PathDoorToFarDesk(benchmark::State& state) {
  BuiltOffice office(30);
  const engine::Vec3 door = office.generator->DoorPoint()->position();
  const engine::Vec3 far = office.generator->DeskList().back()->Transform().position();
  const auto& mesh = office.world.Service<engine::NavigationSystem>().mesh();
  std::vector<engine::Vec3> path;
  for (auto _ : state) benchmark::DoNotOptimize(mesh.FindPath(door, far, path));
  state.counters["corners"] = static_cast<double>(path.size());
}
BENCHMARK(BM_PathDoorToFarDesk)->Unit(benchmark::kMicrosecond);

// The clones one growth step s makes: 2s-1 floor tiles, 2s-3 desks, two walls and an idle
// object. The routines spread them over (2s-1) x 0.1 s; this is their total cost.
void BM_GrowthStepClones(benchmark::State& state) {
  const int s = static_cast<int>(state.range(0));
  const engine::Template floor = cubiklo::templates::FloorTile();
  const engine::Template desk = cubiklo::templates::Desk();
  const engine::Template wall = cubiklo::templates::Wall();
  const engine::Template window = cubiklo::templates::WindowWall();
  const engine::Template idle = cubiklo::templates::IdleFurniture().front();
  for (auto _ : state) {
    state.PauseTiming();
    auto world = std::make_unique<engine::World>();
    engine::SceneObject& office = world->activeScene()->CreateObject("Office");
    state.ResumeTiming();
    for (int i = 0; i < 2 * s - 1; ++i) world->Instantiate(floor, &office);
    for (int i = 0; i < 2 * s - 3; ++i) world->Instantiate(desk, &office);
    world->Instantiate(wall, &office);
    world->Instantiate(window, &office);
    world->Instantiate(idle, &office);
    state.PauseTiming();
    world.reset();
    state.ResumeTiming();
  }
  state.counters["clones"] = 4.0 * s - 1;
}
BENCHMARK(BM_GrowthStepClones)->Arg(10)->Arg(30)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
