// The office as the game builds it: rebuilding the walkable surface after a growth step, a
// path across the office, the cost of the clones of one growth step, and the memory an
// office grown ring by ring holds against the same office built at once.

#include <benchmark/benchmark.h>
#include <malloc.h>

#include <cmath>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Simulator.h"
#include "engine/World.h"
#include "engine/navigation/NavMeshSurface.h"
#include "engine/navigation/NavigationSystem.h"
#include "game/core/GameMetaManager.h"
#include "game/office/OfficeDesk.h"
#include "game/office/OfficeGenerator.h"
#include "game/scenes/OfficeTemplates.h"
#include "game/scenes/Scenes.h"
#include "game/tuning/Tuning.h"

namespace {

using cubiklo::OfficeGenerator;

// A world holding a fully built office of `size`. Steps of 0.1 s are the spawn pace of the
// growth routines, so building takes a tenth of the frames.
struct BuiltOffice {
  explicit BuiltOffice(int size) {
    generator = &cubiklo::AddOfficeGenerator(*world.activeScene());
    generator->InitOffice(size);
    while (generator->RunningGenerationCoroutines() > 0 || generator->RebuildCount() == 0) world.Tick(0.1f);
  }
  engine::World world;
  OfficeGenerator* generator = nullptr;
};

// The office's own pieces in the outermost band of an office of `size`.
std::vector<engine::SceneObject*> OuterBand(const OfficeGenerator& generator, int size) {
  std::vector<engine::SceneObject*> band;
  const engine::SceneObject& office = generator.gameObject();
  const float far = static_cast<float>(size - 1) * generator.cellSize;
  for (std::size_t i = 0; i < office.childCount(); ++i) {
    engine::SceneObject& piece = office.child(i);
    const engine::Vec3 at = piece.transform.localPosition();
    if (std::fabs(at.x - far) < 1e-3f || std::fabs(at.z - far) < 1e-3f) band.push_back(&piece);
  }
  return band;
}

// The rebuild after the last growth step of an office of the given size: the band is taken
// away and the surface rebuilt untimed, then the band comes back and the timed rebuild makes
// the surface of the grown office. Paths to the far corner and along both new sides must be
// found afterwards.
void BM_ExpansionRebuild(benchmark::State& state) {
  const int size = static_cast<int>(state.range(0));
  BuiltOffice office(size);
  engine::NavMeshSurface* surface = office.generator->NavMeshSurface();
  const std::vector<engine::SceneObject*> band = OuterBand(*office.generator, size);
  auto& navigation = office.world.Service<engine::NavigationSystem>();
  for (auto _ : state) {
    state.PauseTiming();
    for (engine::SceneObject* piece : band) piece->SetActive(false);
    surface->BuildNavMesh();
    for (engine::SceneObject* piece : band) piece->SetActive(true);
    state.ResumeTiming();
    benchmark::DoNotOptimize(surface->BuildNavMesh());
  }
  const engine::Vec3 door = office.generator->DoorPoint()->position();
  std::vector<engine::Vec3> path;
  for (const cubiklo::OfficeDesk* desk : office.generator->DeskList()) {
    const engine::Vec3 seat = desk->Transform().position();
    const float far = static_cast<float>(size - 1);
    if (std::fabs(seat.x - far) > 0.5f && std::fabs(seat.z - far) > 0.5f && seat.x > 1.5f && seat.z > 1.5f) continue;
    if (!navigation.mesh().FindPath(door, seat, path) || engine::Vec3::Distance(path.back(), seat) > 0.3f) {
      state.SkipWithError("a seat of the office cannot be reached from the door");
      return;
    }
  }
  state.counters["desks"] = static_cast<double>(office.generator->DeskList().size());
  state.counters["polygons"] = navigation.mesh().PolygonCount();
  state.counters["tiles"] = navigation.mesh().TileCount();
  state.counters["tilesRebuilt"] = navigation.mesh().RebuiltTileCount();
}
BENCHMARK(BM_ExpansionRebuild)->Arg(30)->Arg(100)->Arg(300)->Unit(benchmark::kMillisecond);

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

// Resident memory of this process, in megabytes.
double ResidentMb() {
  std::ifstream statm("/proc/self/statm");
  long pages = 0;
  long resident = 0;
  statm >> pages >> resident;
  return static_cast<double>(resident) * 4096.0 / (1024.0 * 1024.0);
}

// Heap in use and resident memory of an office of size 60 grown from 10, against the same
// office built at once (each in a fresh world, the other's memory handed back first).
void BM_GrownOfficeMemory(benchmark::State& state) {
  constexpr int kFrom = 10;
  constexpr int kTo = 60;
  double grownMb = 0.0;
  double atOnceMb = 0.0;
  double heapGrownMb = 0.0;
  double heapAtOnceMb = 0.0;
  for (auto _ : state) {
    {
      BuiltOffice office(kFrom);
      for (int size = kFrom + 1; size <= kTo; ++size) {
        const int rebuilds = office.generator->RebuildCount();
        office.generator->ExpandOffice();
        while (office.generator->RunningGenerationCoroutines() > 0 || office.generator->RebuildCount() == rebuilds) {
          office.world.Tick(0.1f);
        }
      }
      grownMb = ResidentMb();
      heapGrownMb = static_cast<double>(mallinfo2().uordblks) / (1024.0 * 1024.0);
    }
    malloc_trim(0);
    {
      const BuiltOffice office(kTo);
      atOnceMb = ResidentMb();
      heapAtOnceMb = static_cast<double>(mallinfo2().uordblks) / (1024.0 * 1024.0);
    }
    malloc_trim(0);
  }
  state.counters["grownMb"] = grownMb;
  state.counters["atOnceMb"] = atOnceMb;
  state.counters["ratio"] = atOnceMb > 0.0 ? grownMb / atOnceMb : 0.0;
  state.counters["heapGrownMb"] = heapGrownMb;
  state.counters["heapAtOnceMb"] = heapAtOnceMb;
}
BENCHMARK(BM_GrownOfficeMemory)->Unit(benchmark::kMillisecond)->Iterations(1);

// The idle player with money enough for every expansion: one growth step a day, to size 300.
// The heap in use per desk at sizes 100, 200 and 300 shows whether memory grows with the
// desks alone.
void BM_IdleGrowthTo300(benchmark::State& state) {
  const cubiklo::Tuning tuning = cubiklo::LoadTuningFile(cubiklo::DefaultTuningPath(),
                                                         {cubiklo::ParseOverride("GameStats.InitialMoney=2000000000")});
  cubiklo::sim::SimOptions options;
  options.policy = "idle";
  // Size 300 comes with the day-297 step; the day after it is taken.
  options.days = 298;
  std::map<int, double> kbPerDesk;
  options.beforeFrame = [&](engine::World&) {
    const int size = cubiklo::GameMetaManager::Office().CurrentSize();
    if (size % 100 != 0 || kbPerDesk.contains(size)) return;
    const double desks = static_cast<double>(size - 1) * (size - 1);
    kbPerDesk[size] = static_cast<double>(mallinfo2().uordblks) / 1024.0 / desks;
  };
  int size = 0;
  for (auto _ : state) size = cubiklo::sim::RunSimulation(options, tuning).officeSize.value_or(0);
  state.counters["officeSize"] = size;
  for (const auto& [at, kb] : kbPerDesk) state.counters["kbPerDeskAt" + std::to_string(at)] = kb;
}
BENCHMARK(BM_IdleGrowthTo300)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
