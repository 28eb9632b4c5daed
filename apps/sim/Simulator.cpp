#include "Simulator.h"

#include <chrono>
#include <filesystem>
#include <stdexcept>

#include "Json.h"
#include "Policy.h"
#include "Trace.h"
#include "engine/World.h"
#include "game/core/GameMetaManager.h"
#include "game/core/TimeManager.h"
#include "game/scenes/Scenes.h"

namespace cubiklo::sim {
namespace {

// A paused game that nobody resumes would spin forever.
constexpr std::uint64_t kMaxPausedFrames = 1'000'000;

// Subscribes to the events of the running game and writes them to the trace.
class GameWatcher {
 public:
  GameWatcher(Trace& trace, SimResult& result) : trace_(&trace), result_(&result) {}

  void Attach() {
    TimeManager& clock = GameMetaManager::Time();
    subscriptions_.push_back(clock.OnDayPassed.Subscribe([this] { OnDayPassed(); }));
    subscriptions_.push_back(clock.OnQuarterOpened.Subscribe([this](int index) {
      trace_->Emit("QuarterOpened", JsonObject().Int("index", index));
    }));
    subscriptions_.push_back(clock.OnQuarterClosed.Subscribe([this](int index) {
      trace_->Emit("QuarterClosed", JsonObject().Int("index", index).Int("money", GameMetaManager::Money().CurrentMoney()));
    }));
    subscriptions_.push_back(GameMetaManager::OnLoseGame.Subscribe([this] { OnLose(); }));
    OfficeManager& office = GameMetaManager::Office();
    subscriptions_.push_back(office.OnExpansion.Subscribe([this, &office] {
      trace_->Emit("Expansion", JsonObject()
                                    .Int("size", office.CurrentSize())
                                    .Int("cost", office.PreviousExpandCost())
                                    .Int("money", GameMetaManager::Money().CurrentMoney()));
    }));
  }

 private:
  void NoteNegativeDays() {
    const int count = GameMetaManager::DaysWithNegativeMoney();
    if (count > negativeDays_) trace_->Emit("NegativeDay", JsonObject().Int("count", count));
    negativeDays_ = count;
  }
  void OnDayPassed() {
    NoteNegativeDays();
    trace_->Emit("DayPassed", JsonObject().Int("money", GameMetaManager::Money().CurrentMoney()));
  }
  void OnLose() {
    NoteNegativeDays();
    result_->lost = true;
    result_->lostOnDay = GameMetaManager::Time().DaysPassed();
    trace_->Emit("Lose");
  }

  Trace* trace_;
  SimResult* result_;
  int negativeDays_ = 0;
  std::vector<engine::Subscription> subscriptions_;
};

std::unique_ptr<engine::Prefs> MakePrefs(const std::string& dir) {
  if (dir.empty()) return std::make_unique<engine::MemoryPrefs>();
  return std::make_unique<engine::FilePrefs>(std::filesystem::path(dir) / "prefs.txt");
}

}  // namespace

std::string SimResult::ToJson() const {
  const double rate = wallSeconds > 0.0 ? gameSeconds / wallSeconds : 0.0;
  JsonObject o;
  o.Int("seed", static_cast<long long>(seed)).Str("policy", policy).Int("days", days).Bool("lost", lost);
  lostOnDay ? o.Int("lostOnDay", *lostOnDay) : o.Null("lostOnDay");
  o.Int("money", money);
  officeSize ? o.Int("officeSize", *officeSize) : o.Null("officeSize");
  o.Int("employees", employees).Num("gameSeconds", gameSeconds).Num("wallSeconds", wallSeconds, 6);
  o.Num("simSecondsPerWallSecond", rate, 1);
  if (stalled) o.Bool("stalled", true);
  return o.str();
}

SimResult RunSimulation(const SimOptions& options, const Tuning& tuning) {
  std::unique_ptr<Policy> policy = MakePolicy(options.policy);
  if (!policy) throw std::runtime_error("--policy " + options.policy + ": unknown policy");

  SimResult result;
  result.seed = options.seed;
  result.policy = options.policy;

  const auto step = static_cast<float>(options.dt);
  engine::WorldConfig config;
  config.seed = options.seed;
  config.maxDeltaTime = std::max(config.maxDeltaTime, step);
  engine::World world(config, MakePrefs(options.prefsDir));
  RegisterScenes(world, std::make_shared<const Tuning>(tuning));
  Trace trace(world, options.tracePath);
  GameWatcher watcher(trace, result);

  const auto wallStart = std::chrono::steady_clock::now();
  world.LoadSceneNow(kGameSceneIndex);
  // The first frame runs every Start; the watcher then listens after the game's own handlers.
  world.Tick(step);
  watcher.Attach();

  std::uint64_t pausedFrames = 0;
  while (!result.lost && GameMetaManager::Time().DaysPassed() < options.days) {
    policy->Act(world);
    world.Tick(step);
    pausedFrames = world.time.timeScale == 0.0f ? pausedFrames + 1 : 0;
    if (pausedFrames > kMaxPausedFrames) {
      result.stalled = true;
      break;
    }
  }
  result.wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();

  result.days = GameMetaManager::Time().DaysPassed();
  result.money = GameMetaManager::Money().CurrentMoney();
  result.officeSize = GameMetaManager::Office().CurrentSize();
  result.employees = GameMetaManager::EmployeeCount();
  result.gameSeconds = world.time.time;
  return result;
}

}  // namespace cubiklo::sim
