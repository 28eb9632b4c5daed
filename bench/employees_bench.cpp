// The whole game logic of one frame with a full office: behaviour, movement, agents,
// request UIs, tweeners and the HUD, for 81 to 9,801 employees walking between their desks
// and idle spots (a new walk every 2 to 8 seconds each).

#include <benchmark/benchmark.h>
#include <malloc.h>
#include <time.h>

#include <algorithm>
#include <chrono>
#include <memory>

#include "Simulator.h"
#include "engine/World.h"
#include "engine/navigation/NavMeshAgent.h"
#include "game/core/GameMetaManager.h"
#include "game/core/GameView.h"
#include "game/employees/EmployeeController.h"
#include "game/employees/EmployeeManager.h"
#include "game/scenes/Scenes.h"
#include "game/tuning/Tuning.h"

namespace {

using cubiklo::GameMetaManager;

// Heap in use right now, in kilobytes (the freed memory of an earlier run does not count).
long HeapInUseKb() { return static_cast<long>(mallinfo2().uordblks / 1024); }

double WallSeconds() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

double ThreadCpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// The largest office a game may start with; bigger ones grow from it.
constexpr int kLargestStart = 60;

cubiklo::Tuning BusyOffice(int size) {
  std::vector<cubiklo::TuningOverride> o;
  for (const char* text : {"GameStats.InitialMoney=100000000", "OfficeStats.officeDailyCost=[0]",
                           "OfficeStats.officeExpansionMoneyTarget=[2000000000]",
                           "EmployeeAIStats.minProcrastinateTime=2", "EmployeeAIStats.maxProcrastinateTime=8",
                           "EmployeeAIStats.minRequestTime=30", "EmployeeAIStats.maxRequestTime=60",
                           "EmployeeStats.minInitialHappiness=0.9", "EmployeeStats.maxInitialHappiness=1.0"}) {
    o.push_back(cubiklo::ParseOverride(text));
  }
  o.push_back(cubiklo::ParseOverride("GameStats.OfficeInitialSize=" + std::to_string(std::min(size, kLargestStart))));
  return cubiklo::LoadTuningFile(cubiklo::DefaultTuningPath(), o);
}

void BM_GameFrameWithEmployees(benchmark::State& state) {
  const int size = static_cast<int>(state.range(0));
  engine::World world;
  cubiklo::RegisterScenes(world, std::make_shared<const cubiklo::Tuning>(BusyOffice(size)));
  world.LoadSceneNow(cubiklo::kGameSceneIndex);
  const float dt = 1.0f / 60.0f;
  // Let the office assemble (its last band takes 0.2 s a cell) and its walkable surface be
  // built, then fill every desk.
  const int assembly = static_cast<int>(60.0 * (0.2 * size + 8.0));
  world.Tick(dt);
  for (int grown = kLargestStart; grown < size; ++grown) GameMetaManager::Office().TryExpand();
  for (int i = 0; i < assembly; ++i) world.Tick(dt);
  cubiklo::ManagementSettings* root = &GameMetaManager::Settings();
  root->workLevel = 1;  // standing orders answer the requests
  root->isAutoRise = true;
  root->riseMoney = 1000;
  const long before = HeapInUseKb();
  while (GameMetaManager::Employee().TryCreateNewEmployee(0, 1.0f)) {
  }
  for (int i = 0; i < 60 * 10; ++i) world.Tick(dt);  // everybody has walked in and started
  const int employees = GameMetaManager::Employee().CurrentEmployees();
  // How many walk at a given moment: walks are longer in a bigger office, so a larger share
  // of the people is on the move, and a walking employee costs more than a seated one.
  double walkingFrames = 0.0;
  double frames = 0.0;
  for (auto _ : state) {
    world.Tick(dt);
    if (static_cast<int>(frames++) % 60 == 0) {
      for (const cubiklo::EmployeeController* e : GameMetaManager::Employee().EmployeeList()) {
        const engine::NavMeshAgent* agent = e->gameObject().GetComponent<engine::NavMeshAgent>();
        if (agent != nullptr && agent->velocity().Length() > 0.0f) walkingFrames += 60.0;
      }
    }
  }
  state.counters["walking"] = frames > 0 ? walkingFrames / frames : 0.0;
  state.counters["employees"] = employees;
  state.counters["components"] = static_cast<double>(world.ComponentCount());
  state.counters["updating"] = static_cast<double>(world.UpdatingComponentCount());
  state.counters["listed"] = static_cast<double>(world.UpdateListSize());
  state.counters["kbPerEmployee"] = employees > 0 ? static_cast<double>(HeapInUseKb() - before) / employees : 0.0;
}
BENCHMARK(BM_GameFrameWithEmployees)
    ->Arg(10)
    ->Arg(20)
    ->Arg(30)
    ->Arg(50)
    ->Arg(100)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2.0);

// Plays the simulation once per iteration; counts game days per second, returns the staff left.
int RunDays(benchmark::State& state, const cubiklo::sim::SimOptions& options, const cubiklo::Tuning& tuning) {
  double days = 0.0;
  int employees = 0;
  for (auto _ : state) {
    const cubiklo::sim::SimResult r = cubiklo::sim::RunSimulation(options, tuning);
    days += r.days;
    employees = r.employees;
  }
  state.counters["days_per_second"] = benchmark::Counter(days, benchmark::Counter::kIsRate);
  return employees;
}

// The attentive player at office size 10 with every desk taken (the office kept from
// growing): game days per wall second.
void BM_AttentiveSimulation(benchmark::State& state) {
  std::vector<cubiklo::TuningOverride> o;
  for (const char* text :
       {"GameStats.OfficeInitialSize=10", "GameStats.InitialMoney=20000",
        "OfficeStats.officeExpansionMoneyTarget=[2000000000]", "EmployeeCVGenerationStats.DaysBeforeFirstCV=0",
        "EmployeeCVGenerationStats.MinDaysForNextCV=0", "EmployeeCVGenerationStats.MaxDaysForNextCV=0"}) {
    o.push_back(cubiklo::ParseOverride(text));
  }
  const cubiklo::Tuning tuning = cubiklo::LoadTuningFile(cubiklo::DefaultTuningPath(), o);
  cubiklo::sim::SimOptions options;
  options.policy = "attentive";
  options.staffed = true;
  options.days = static_cast<int>(state.range(0));
  // The head count over the run: people leave (rage, the window) and are hired again.
  double headCount = 0.0;
  double frames = 0.0;
  options.beforeFrame = [&](engine::World&) {
    headCount += GameMetaManager::Employee().CurrentEmployees();
    frames += 1.0;
  };
  const int employees = RunDays(state, options, tuning);
  state.counters["employees_on_average"] = frames > 0.0 ? headCount / frames : 0.0;
  state.counters["employees_at_end"] = employees;
}
BENCHMARK(BM_AttentiveSimulation)->Arg(30)->Arg(120)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

// The attentive player in an office of the given size with every desk taken from the first
// day (the office kept from growing), for the given number of days: game days per second.
void BM_StaffedOffice(benchmark::State& state) {
  std::vector<cubiklo::TuningOverride> o;
  for (const char* text : {"GameStats.InitialMoney=20000", "OfficeStats.officeExpansionMoneyTarget=[2000000000]"}) {
    o.push_back(cubiklo::ParseOverride(text));
  }
  o.push_back(cubiklo::ParseOverride("GameStats.OfficeInitialSize=" + std::to_string(state.range(0))));
  const cubiklo::Tuning tuning = cubiklo::LoadTuningFile(cubiklo::DefaultTuningPath(), o);
  cubiklo::sim::SimOptions options;
  options.policy = "attentive";
  options.staffed = true;
  options.days = static_cast<int>(state.range(1));
  // The whole run includes building the office and hiring everybody on day 0; from the first
  // frame of day 1 on it is the full office alone. Counted in this thread's processor time
  // as well, which a machine shared with other work disturbs far less than the wall clock.
  double wallFrom = 0.0;
  double cpuFrom = 0.0;
  int lastDay = 0;
  options.beforeFrame = [&](engine::World& world) {
    const int day = cubiklo::GameView(world).Day();
    if (day == 1 && lastDay == 0) {
      wallFrom = WallSeconds();
      cpuFrom = ThreadCpuSeconds();
    }
    lastDay = day;
  };
  const double wallStart = WallSeconds();
  const int employees = RunDays(state, options, tuning);
  state.counters["employees_at_end"] = employees;
  if (lastDay >= 1) {
    const double days = options.days - 1;
    state.counters["staffed_days_per_second"] = days / (WallSeconds() - wallFrom);
    state.counters["staffed_days_per_cpu_second"] = days / (ThreadCpuSeconds() - cpuFrom);
    state.counters["seconds_to_day_1"] = wallFrom - wallStart;
  }
}
BENCHMARK(BM_StaffedOffice)->Args({30, 6})->Args({60, 3})->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
