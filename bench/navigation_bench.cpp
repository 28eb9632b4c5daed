// The navigation core on the office layout: rebuilding the mesh, one long path query, and a
// frame of agents walking between seats. Run with --benchmark_repetitions for medians.

#include <DetourCrowd.h>
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <cmath>
#include <memory>
#include <random>
#include <utility>
#include <vector>

#include "engine/navigation/NavCrowd.h"
#include "engine/navigation/NavMesh.h"

namespace {

using engine::NavBuildInput;
using engine::Vec3;

// Cells 1x1 around integer points; a desk in every cell with x >= 1 and z >= 1; walls of 0.1
// along the outer sides x = -0.5 and z = -0.5.
NavBuildInput Office(int size) {
  NavBuildInput input;
  for (int x = 0; x < size; ++x) {
    for (int z = 0; z < size; ++z) {
      const float fx = static_cast<float>(x);
      const float fz = static_cast<float>(z);
      input.walkable.push_back({fx - 0.5f, fz - 0.5f, fx + 0.5f, fz + 0.5f});
      if (x >= 1 && z >= 1) input.obstacles.push_back({fx - 0.35f, fz - 0.1f, fx + 0.35f, fz + 0.3f});
    }
  }
  const float far = static_cast<float>(size) - 0.5f;
  input.obstacles.push_back({-0.55f, -0.5f, -0.45f, far});
  input.obstacles.push_back({-0.5f, -0.55f, far, -0.45f});
  return input;
}

Vec3 SeatOf(int x, int z) { return {static_cast<float>(x), 0.0f, static_cast<float>(z) - 0.25f}; }

// Growth step `step` of the same office, as the game adds it: the band of cells with
// max(x, z) = step - 1, their desks, and one wall piece on each outer side.
std::vector<int> AddRing(engine::NavMesh& mesh, int step) {
  std::vector<int> ids;
  const int far = step - 1;
  const float f = static_cast<float>(far);
  for (int i = 0; i <= far; ++i) {
    for (const auto& [x, z] : {std::pair{i, far}, std::pair{far, i}}) {
      if (x == far && z == far && i != far) continue;  // the corner cell once
      const float fx = static_cast<float>(x);
      const float fz = static_cast<float>(z);
      ids.push_back(mesh.AddShape({fx - 0.5f, fz - 0.5f, fx + 0.5f, fz + 0.5f}, true));
      if (x >= 1 && z >= 1) ids.push_back(mesh.AddShape({fx - 0.35f, fz - 0.1f, fx + 0.35f, fz + 0.3f}, false));
    }
  }
  ids.push_back(mesh.AddShape({-0.55f, f - 0.5f, -0.45f, f + 0.5f}, false));
  ids.push_back(mesh.AddShape({f - 0.5f, -0.55f, f + 0.5f, -0.45f}, false));
  return ids;
}

// The surface of the navigation core alone after the last growth step of an office of the
// given size: the outer band is taken away untimed, and the timed commit puts it back. The
// cost depends on where the band falls in its tiles (how much older floor shares them), so
// four sizes in a row cover every case of the 4 m tiles. The second argument is the number
// of build threads besides the caller's, used for every commit (-1: the mesh's own choice).
void BM_RingRebuild(benchmark::State& state) {
  const int size = static_cast<int>(state.range(0));
  engine::NavMesh mesh;
  if (state.range(1) >= 0) mesh.SetBuildWorkers(static_cast<int>(state.range(1)), 1);
  mesh.SetAgent(0.1f, 0.0f);
  for (int step = 1; step < size; ++step) AddRing(mesh, step);
  if (!mesh.Commit()) {
    state.SkipWithError("office did not build");
    return;
  }
  for (auto _ : state) {
    const std::vector<int> ring = AddRing(mesh, size);
    benchmark::DoNotOptimize(mesh.Commit());
    state.PauseTiming();
    for (const int id : ring) mesh.RemoveShape(id);
    benchmark::DoNotOptimize(mesh.Commit());
    state.ResumeTiming();
  }
  state.counters["polygons"] = mesh.PolygonCount();
  state.counters["tiles"] = mesh.TileCount();
}
BENCHMARK(BM_RingRebuild)
    ->ArgsProduct({{100, 101, 102, 103, 300, 301, 302, 303}, {-1}})
    ->Args({300, 0})
    ->Args({302, 0})
    ->Args({300, 3})
    ->Args({302, 3})
    ->Unit(benchmark::kMillisecond);

void BM_BuildOffice(benchmark::State& state) {
  const NavBuildInput office = Office(static_cast<int>(state.range(0)));
  engine::NavMesh mesh;
  for (auto _ : state) benchmark::DoNotOptimize(mesh.Build(office));
  state.counters["polygons"] = static_cast<double>(mesh.PolygonCount());
}
BENCHMARK(BM_BuildOffice)->Arg(10)->Arg(30)->Unit(benchmark::kMillisecond);

void BM_PathDoorToFarSeat(benchmark::State& state) {
  engine::NavMesh mesh;
  if (!mesh.Build(Office(30))) {
    state.SkipWithError("office did not build");
    return;
  }
  std::vector<Vec3> path;
  for (auto _ : state) {
    benchmark::DoNotOptimize(mesh.FindPath({0.01f, 0.0f, 1.0f}, SeatOf(29, 29), path));
  }
  state.counters["corners"] = static_cast<double>(path.size());
}
BENCHMARK(BM_PathDoorToFarSeat)->Unit(benchmark::kMicrosecond);

void BM_ClosestPointInsideDesk(benchmark::State& state) {
  engine::NavMesh mesh;
  if (!mesh.Build(Office(30))) {
    state.SkipWithError("office did not build");
    return;
  }
  Vec3 out;
  for (auto _ : state) benchmark::DoNotOptimize(mesh.ClosestPoint({15.0f, 0.0f, 15.0f}, out));
}
BENCHMARK(BM_ClosestPointInsideDesk)->Unit(benchmark::kMicrosecond);

// One frame of agents walking in the 30x30 office; whoever arrives is sent to another seat,
// so the frames include the planning of new paths.
void BM_CrowdFrame(benchmark::State& state) {
  engine::NavMesh mesh;
  if (!mesh.Build(Office(30))) {
    state.SkipWithError("office did not build");
    return;
  }
  engine::NavCrowd crowd(mesh);
  std::mt19937 random(7);
  std::uniform_int_distribution<int> cell(0, 29);
  std::vector<int> ids;
  for (int k = 0; k < state.range(0); ++k) {
    ids.push_back(crowd.AddAgent(SeatOf(cell(random), cell(random)), 1.5f, 0.1f));
    crowd.SetDestination(ids.back(), SeatOf(cell(random), cell(random)));
  }
  for (auto _ : state) {
    crowd.Update(1.0f / 60.0f);
    for (const int id : ids) {
      if (crowd.RemainingDistance(id) == 0.0f) crowd.SetDestination(id, SeatOf(cell(random), cell(random)));
    }
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_CrowdFrame)->Arg(20)->Arg(100)->Unit(benchmark::kMicrosecond);

// Heap per agent once 200 agents have planned walks from the door to seats across offices
// of 30 and 100: an agent holds its corners, so its memory follows its walk, not the mesh.
void BM_AgentMemory(benchmark::State& state) {
  const int size = static_cast<int>(state.range(0));
  engine::NavMesh mesh;
  if (!mesh.Build(Office(size))) {
    state.SkipWithError("office did not build");
    return;
  }
  constexpr int kAgents = 200;
  std::mt19937 random(7);
  std::uniform_int_distribution<int> cell(1, size - 1);
  double bytesPerAgent = 0.0;
  for (auto _ : state) {
    const auto before = static_cast<double>(mallinfo2().uordblks);
    engine::NavCrowd crowd(mesh);
    for (int k = 0; k < kAgents; ++k)
      crowd.SetDestination(crowd.AddAgent({0.01f, 0.0f, 1.0f}, 1.5f, 0.1f), SeatOf(cell(random), cell(random)));
    crowd.Update(1.0f / 60.0f);
    bytesPerAgent = (static_cast<double>(mallinfo2().uordblks) - before) / kAgents;
  }
  state.counters["bytesPerAgent"] = bytesPerAgent;
  state.counters["polygons"] = mesh.PolygonCount();
}
BENCHMARK(BM_AgentMemory)->Arg(30)->Arg(100)->Unit(benchmark::kMillisecond)->Iterations(3);

// The same frames with DetourCrowd and its usual steering (avoidance, separation, path
// optimisation), which NavCrowd chose not to use.
void BM_DetourCrowdFrameForComparison(benchmark::State& state) {
  engine::NavMesh mesh;
  if (!mesh.Build(Office(30))) {
    state.SkipWithError("office did not build");
    return;
  }
  struct CrowdDeleter {
    void operator()(dtCrowd* crowd) const { dtFreeCrowd(crowd); }
  };
  const auto count = static_cast<int>(state.range(0));
  std::unique_ptr<dtCrowd, CrowdDeleter> crowd(dtAllocCrowd());
  crowd->init(count, 0.1f, const_cast<dtNavMesh*>(mesh.Detour()));
  crowd->getEditableFilter(0)->setAreaCost(0, mesh.Filter().getAreaCost(0));
  dtCrowdAgentParams params{};
  params.radius = 0.1f;
  params.height = 1.0f;
  params.maxAcceleration = 8.0f;
  params.maxSpeed = 1.5f;
  params.collisionQueryRange = 1.2f;
  params.pathOptimizationRange = 3.0f;
  params.separationWeight = 2.0f;
  params.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO |
                       DT_CROWD_OBSTACLE_AVOIDANCE | DT_CROWD_SEPARATION;
  params.obstacleAvoidanceType = 3;
  std::mt19937 random(7);
  std::uniform_int_distribution<int> cell(0, 29);
  std::vector<Vec3> targets(static_cast<size_t>(count));
  auto sendSomewhere = [&](int id) {
    Vec3 onMesh;
    const dtPolyRef polygon = mesh.NearestPolygon(SeatOf(cell(random), cell(random)), onMesh);
    targets[static_cast<size_t>(id)] = onMesh;
    const float target[3] = {onMesh.x, onMesh.y, onMesh.z};
    crowd->requestMoveTarget(id, polygon, target);
  };
  for (int k = 0; k < count; ++k) {
    const Vec3 start = SeatOf(cell(random), cell(random));
    const float position[3] = {start.x, start.y, start.z};
    sendSomewhere(crowd->addAgent(position, &params));
  }
  for (auto _ : state) {
    crowd->update(1.0f / 60.0f, nullptr);
    for (int id = 0; id < count; ++id) {
      const float* p = crowd->getAgent(id)->npos;
      const Vec3 t = targets[static_cast<size_t>(id)];
      if (std::hypot(p[0] - t.x, p[2] - t.z) < 0.1f) sendSomewhere(id);
    }
  }
  state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_DetourCrowdFrameForComparison)->Arg(20)->Arg(100)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
