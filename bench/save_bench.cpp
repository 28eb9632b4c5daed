// The save file of a run in progress at size 30 with 80 employees at work: its size in
// bytes, and the time to capture and write it (atomically, with its sync) and to read it
// back (parse and check).

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <memory>

#include "engine/World.h"
#include "game/core/GameSession.h"
#include "game/employees/EmployeeManager.h"
#include "game/save/SaveCapture.h"
#include "game/save/SaveCodec.h"
#include "game/save/SaveFile.h"
#include "game/scenes/Scenes.h"
#include "game/tuning/Tuning.h"

namespace {

constexpr int kEmployees = 80;

// A size-30 office, 80 employees hired on the first day and a day and a half played.
std::unique_ptr<engine::World> StaffedGame() {
  const cubiklo::Tuning tuning =
      cubiklo::LoadTuningFile(cubiklo::DefaultTuningPath(), {cubiklo::ParseOverride("GameStats.OfficeInitialSize=30"),
                                                             cubiklo::ParseOverride("GameStats.InitialMoney=20000")});
  auto world = std::make_unique<engine::World>();
  cubiklo::RegisterScenes(*world, std::make_shared<const cubiklo::Tuning>(tuning));
  world->LoadSceneNow(cubiklo::kGameSceneIndex);
  constexpr float kStep = 1.0f / 60.0f;
  int hired = 0;
  for (int frame = 0; frame < 60 * 15; ++frame) {
    while (hired < kEmployees && cubiklo::GameSession::Of(*world)->Roster().TryCreateNewEmployee(0, 1.0f)) ++hired;
    world->Tick(kStep);
  }
  return world;
}

std::filesystem::path SavePath() {
  return std::filesystem::temp_directory_path() / ("cubiklo-save-bench-" + std::to_string(::getpid()) + ".toml");
}

void BM_SaveWrite(benchmark::State& state) {
  const std::unique_ptr<engine::World> world = StaffedGame();
  const std::filesystem::path file = SavePath();
  for (auto _ : state) {
    const std::string error = cubiklo::SaveFile::Write(*world, file);
    if (!error.empty()) state.SkipWithError(error.c_str());
  }
  state.counters["bytes"] = static_cast<double>(std::filesystem::file_size(file));
  state.counters["employees"] = static_cast<double>(cubiklo::GameSession::Of(*world)->Roster().CurrentEmployees());
  std::filesystem::remove(file);
}
BENCHMARK(BM_SaveWrite)->Unit(benchmark::kMillisecond)->UseRealTime();

// Capture and encoding alone, without the disk.
void BM_SaveEncode(benchmark::State& state) {
  const std::unique_ptr<engine::World> world = StaffedGame();
  std::size_t bytes = 0;
  for (auto _ : state) {
    const std::optional<cubiklo::SavedRun> run = cubiklo::SaveCapture::Capture(*world);
    const std::string text = cubiklo::SaveCodec::Encode(*run);
    bytes = text.size();
    benchmark::DoNotOptimize(text.data());
  }
  state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_SaveEncode)->Unit(benchmark::kMillisecond);

// Writes the staffed game's save to `file` for a benchmark that reads it; false (and the
// benchmark skipped) when it cannot be written.
bool WriteStaffedSave(benchmark::State& state, const std::filesystem::path& file) {
  const std::unique_ptr<engine::World> world = StaffedGame();
  if (const std::string error = cubiklo::SaveFile::Write(*world, file); !error.empty()) {
    state.SkipWithError(error.c_str());
    return false;
  }
  return true;
}

void BM_SaveRead(benchmark::State& state) {
  const std::filesystem::path file = SavePath();
  if (!WriteStaffedSave(state, file)) return;
  for (auto _ : state) {
    const cubiklo::LoadedSave loaded = cubiklo::SaveFile::Read(file);
    if (!loaded.run) state.SkipWithError(loaded.error.c_str());
    benchmark::DoNotOptimize(loaded.run->money);
  }
  state.counters["bytes"] = static_cast<double>(std::filesystem::file_size(file));
  std::filesystem::remove(file);
}
BENCHMARK(BM_SaveRead)->Unit(benchmark::kMillisecond);

// What the menu's Continue button reads.
void BM_SaveSummary(benchmark::State& state) {
  const std::filesystem::path file = SavePath();
  if (!WriteStaffedSave(state, file)) return;
  for (auto _ : state) {
    const cubiklo::LoadedSummary summary = cubiklo::SaveFile::Summary(file);
    benchmark::DoNotOptimize(summary.summary);
  }
  std::filesystem::remove(file);
}
BENCHMARK(BM_SaveSummary)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
