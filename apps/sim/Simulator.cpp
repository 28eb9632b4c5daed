#include "Simulator.h"

#include <chrono>
#include <filesystem>
#include <stdexcept>

#include "Policy.h"
#include "Trace.h"
#include "engine/World.h"
#include "engine/platform/Platform.h"
#include "game/audio/AudioManager.h"
#include "game/core/GameMetaManager.h"
#include "game/core/GameSession.h"
#include "game/core/GameView.h"
#include "game/core/InvariantChecker.h"
#include "game/core/TimeManager.h"
#include "game/employees/EmployeeController.h"
#include "game/employees/EmployeeManager.h"
#include "game/employees/behaviour/EmployeeStateController.h"
#include "game/hiring/CVManager.h"
#include "game/office/OfficeDesk.h"
#include "game/save/SaveFile.h"
#include "game/scenes/Scenes.h"
#include "game/ui/StandingOrderControls.h"

namespace cubiklo::sim {
namespace {

// A paused game that nobody resumes would spin forever.
constexpr std::uint64_t kMaxPausedFrames = 1'000'000;

// Subscribes to the events of the running game and writes them to the trace.
class GameWatcher {
 public:
  // Keeps plain pointers, and its handlers capture `this`, so the watcher must stay where it is
  // while subscribed. RunSimulation declares it after the world, the trace and the result, so it
  // is destroyed before them.
  GameWatcher(engine::World& world, Trace& trace, SimResult& result)
      : world_(&world), trace_(&trace), result_(&result) {}

  // Before the first frame: listens ahead of the HUD, so a candidate is traced before the
  // standing orders decide on it.
  void AttachEarly() {
    // The session is dereferenced unchecked, so the game scene must be loaded before this call.
    GameSession& game = *GameSession::Of(*world_);
    CVManager& cvs = game.Candidates();
    Keep(cvs.OnNewCVGenerated.Subscribe([this] { OnNewCV(); }));
    Keep(cvs.OnDecided.Subscribe([this](bool accepted) { trace_->Emit(accepted ? "CVAccepted" : "CVRejected"); }));
    EmployeeManager& roster = game.Roster();
    Keep(roster.OnHired.Subscribe(
        [this](EmployeeController* e, OfficeDesk* desk, int cost) { OnHired(e, desk, cost); }));
    Keep(roster.OnRequestDrawn.Subscribe([this](EmployeeController* e, int type, int value) {
      trace_->Emit("Request", Who(e).Str("type", type == 0 ? "PayRaise" : "Holidays").Int("value", value));
    }));
    Keep(roster.OnRequestAnswered.Subscribe([this](EmployeeController* e, bool accepted, int by) {
      // `by` is 0 for the player and 1 for a standing order; other values are traced as a timeout.
      trace_->Emit("RequestAnswered", Who(e)
                                          .Bool("accepted", accepted)
                                          .Str("by", by == 0   ? "player"
                                                     : by == 1 ? "standing"
                                                               : "timeout"));
    }));
    Keep(roster.OnHolidayStarted.Subscribe(
        [this](EmployeeController* e, int days) { trace_->Emit("HolidayStart", Who(e).Int("days", days)); }));
    Keep(roster.OnHolidayEnded.Subscribe([this](EmployeeController* e) { trace_->Emit("HolidayEnd", Who(e)); }));
    Keep(roster.OnProcrastinate.Subscribe([this](EmployeeController* e) { trace_->Emit("Procrastinate", Who(e)); }));
    Keep(roster.OnForcedToWork.Subscribe([this](EmployeeController* e) { trace_->Emit("ForcedToWork", Who(e)); }));
    Keep(roster.OnRage.Subscribe([this](EmployeeController* e, bool smash) {
      trace_->Emit("Rage", Who(e).Str("kind", smash ? "smash" : "window"));
    }));
    Keep(roster.OnJumped.Subscribe([this](EmployeeController* e) {
      ++result_->jumped;
      trace_->Emit("Jumped", Who(e));
    }));
    Keep(roster.OnEmployeeFired.Subscribe([this](EmployeeController* e) {
      ++result_->fired;
      trace_->Emit("Fired", Who(e));
    }));
    // The sound and the standing-order controls are looked up rather than assumed: where one is
    // absent, its events are simply not traced.
    if (auto* sound = world_->FindObjectOfType<AudioManager>()) {
      Keep(sound->OnSoundStarted.Subscribe(
          [this](AudioType kind) { trace_->Emit("Sound", JsonObject().Str("kind", AudioTypeName(kind))); }));
    }
    if (engine::SceneObject* canvas = world_->FindPath("Canvas")) {
      if (auto* orders = canvas->GetComponent<StandingOrderControls>()) {
        Keep(orders->OnGroupUnlocked.Subscribe([this](ControlGroup group) {
          trace_->Emit("Unlocked", JsonObject().Str("group", ControlGroupKey(group)));
        }));
      }
    }
  }

  // After the first frame: the day step has subscribed, so "DayPassed" sees its money.
  void AttachLate() {
    GameSession& game = *GameSession::Of(*world_);
    TimeManager& clock = *game.Clock();
    Keep(clock.OnDayPassed.Subscribe([this] { OnDayPassed(); }));
    Keep(clock.OnQuarterOpened.Subscribe(
        [this](int index) { trace_->Emit("QuarterOpened", JsonObject().Int("index", index)); }));
    Keep(clock.OnQuarterClosed.Subscribe([this](int index) {
      trace_->Emit("QuarterClosed", JsonObject().Int("index", index).Int("money", GameView(*world_).Money()));
    }));
    Keep(GameMetaManager::OnLoseGame.Subscribe([this] { OnLose(); }));
    OfficeManager& office = game.Office();
    Keep(office.OnExpansion.Subscribe([this, &office] {
      trace_->Emit("Expansion", JsonObject()
                                    .Int("size", office.CurrentSize())
                                    .Int("cost", office.PreviousExpandCost())
                                    .Int("money", GameView(*world_).Money()));
    }));
  }

  // A resumed run: what the watcher had seen of the saved one.
  void Resume(int negativeDays, bool paused) {
    // Without these two values a resumed run would trace old news again. With 2 negative days
    // saved, a count still at 2 is no rise and writes nothing, whereas starting from 0 it would
    // give a second "NegativeDay".
    negativeDays_ = negativeDays;
    paused_ = paused;
  }

  // Called after every frame and every policy action.
  void WatchPause() {
    // Writes a line only when the state differs from the last call. Looking both before and after
    // the tick catches a pause that the policy makes and the same tick lifts; a pause that begins
    // and ends inside one tick goes unseen.
    const bool paused = world_->time.timeScale == 0.0f;
    if (paused != paused_) trace_->Emit(paused ? "Paused" : "Resumed");
    paused_ = paused;
  }

 private:
  void Keep(engine::Subscription s) { subscriptions_.push_back(std::move(s)); }
  // Starts the object that the employee events extend with their own members; number 0 stands for
  // no employee.
  static JsonObject Who(const EmployeeController* e) {
    return JsonObject().Int("employee", e != nullptr ? e->Number() : 0);
  }

  void OnNewCV() {
    // The event carries no candidate, so it is read from the game's current state, and nothing is
    // traced if none is pending.
    const std::optional<CandidateState> cv = GameView(*world_).PendingCandidate();
    if (!cv) return;
    trace_->Emit("NewCV",
                 JsonObject().Str("name", cv->name).Num("happiness", cv->happiness).Int("moneyCost", cv->moneyCost));
  }
  // The hired employee's own values: a standing hire, or one of --staffed, is not the last
  // candidate shown.
  void OnHired(const EmployeeController* e, const OfficeDesk* desk, int cost) {
    ++result_->hired;
    const auto& desks = GameSession::Of(*world_)->Office().DeskList();
    const auto it = std::find(desks.begin(), desks.end(), desk);
    // The desk is traced by its place in the office's list, or -1 if it is not in there.
    const long index = it != desks.end() ? static_cast<long>(it - desks.begin()) : -1;
    const EmployeeStateController* state = e->GetEmployeeStateController();
    trace_->Emit(
        "Hired",
        Who(e).Int("desk", index).Int("moneyCost", cost).Num("happiness", state != nullptr ? state->Happiness : 0.0f));
  }
  // Traces the count only when it rises, but follows it down as well: after 2 falls to 0, the next
  // 1 is traced again. The day and the loss handlers both call this, and whichever comes second
  // for the same count finds no rise and adds nothing.
  void NoteNegativeDays() {
    const int count = GameView(*world_).DaysWithNegativeMoney();
    if (count > negativeDays_) trace_->Emit("NegativeDay", JsonObject().Int("count", count));
    negativeDays_ = count;
  }
  void OnDayPassed() {
    NoteNegativeDays();
    trace_->Emit("DayPassed", JsonObject().Int("money", GameView(*world_).Money()));
  }
  void OnLose() {
    NoteNegativeDays();
    // This does not break off the tick in progress. The step finishes, skips the save because of
    // this flag, and the next call of the step ends the run.
    result_->lost = true;
    result_->lostOnDay = GameView(*world_).Day();
    trace_->Emit("Lose");
  }

  engine::World* world_;
  Trace* trace_;
  SimResult* result_;
  int negativeDays_ = 0;
  bool paused_ = false;
  std::vector<engine::Subscription> subscriptions_;
};

// The phone host, as far as the simulator needs it: a rewarded video is "watched" three
// seconds of real time after it was asked for, then the host calls back by name.
class SimHost final : public engine::HostBridge {
 public:
  explicit SimHost(engine::World& world) : world_(&world) {}
  void CallStatic(const std::string&, const std::string& method, const std::vector<std::string>& args) override {
    // Calls to other methods, or with fewer than two arguments, are ignored. The first argument
    // names the object to call back and the second the message. A video asked for at 10.0 is
    // answered by the first Deliver at 13.0 or later.
    if (method == "showVideo" && args.size() >= 2) due_.push_back({world_->time.unscaledTime + 3.0, args[0], args[1]});
  }
  void Deliver() {
    for (std::size_t i = 0; i < due_.size();) {
      if (world_->time.unscaledTime < due_[i].at) {
        ++i;
        continue;
      }
      // The reply is copied and taken off the list before it is sent, since its receiver may ask
      // for another video and so add to due_ during the call. The index stays put because the next
      // entry has moved into this place.
      const Reply reply = due_[i];
      due_.erase(due_.begin() + static_cast<long>(i));
      world_->SendMessage(reply.object, reply.message);
    }
  }

 private:
  struct Reply {
    double at;
    std::string object;
    std::string message;
  };
  engine::World* world_;
  std::vector<Reply> due_;
};

// The summary's counts go on in a resumed run from where the saved one left them.
void RememberCounts(const SimResult& result, Policy::Memory& memory) {
  // These share one map with the policy's own values, so the "sim." prefix has to stay distinct
  // from its "policy." keys.
  memory["sim.hired"] = result.hired;
  memory["sim.fired"] = result.fired;
  memory["sim.jumped"] = result.jumped;
}

void RecallCounts(const Policy::Memory& memory, SimResult& result) {
  const auto count = [&memory](const char* key) {
    const auto it = memory.find(key);
    // A save without this key counts from 0.
    return it != memory.end() ? static_cast<int>(it->second) : 0;
  };
  result.hired = count("sim.hired");
  result.fired = count("sim.fired");
  result.jumped = count("sim.jumped");
}

std::unique_ptr<engine::Prefs> MakePrefs(const std::string& dir) {
  if (dir.empty()) return std::make_unique<engine::MemoryPrefs>();
  return std::make_unique<engine::FilePrefs>(std::filesystem::path(dir) / "prefs.txt");
}

}  // namespace

std::string SimResult::ToJson() const {
  // A run too short to measure reports a rate of 0 instead of dividing by zero; 3600 game seconds
  // in 2 wall seconds give 1800.
  const double rate = wallSeconds > 0.0 ? gameSeconds / wallSeconds : 0.0;
  JsonObject o;
  // The seed goes through Raw because Int takes a long long, which cannot hold the upper half of
  // the unsigned 64-bit range.
  o.Raw("seed", std::to_string(seed)).Str("policy", policy).Int("days", days).Bool("lost", lost);
  // An unset value is written as null, so a loss on day 0 stays distinct from no loss. "stalled"
  // and "violation", in contrast, are left out unless they apply.
  lostOnDay ? o.Int("lostOnDay", *lostOnDay) : o.Null("lostOnDay");
  o.Int("money", money);
  officeSize ? o.Int("officeSize", *officeSize) : o.Null("officeSize");
  o.Int("employees", employees)
      .Int("hired", hired)
      .Int("fired", fired)
      .Int("jumped", jumped)
      .Num("gameSeconds", gameSeconds)
      .Num("wallSeconds", wallSeconds, 6);
  o.Num("simSecondsPerWallSecond", rate, 1);
  if (stalled) o.Bool("stalled", true);
  if (!violation.empty()) o.Str("violation", violation);
  return o.str();
}

// The same base and seed give the same tuning. All values come from one generator in turn, so
// adding, removing or moving a draw changes what the later ones get for every seed.
Tuning RandomTuning(const Tuning& base, std::uint64_t seed) {
  engine::Random r(seed * 7919 + 17);
  Tuning t = base;
  auto scale = [&r](int v, float lo, float hi, int min) {
    // The cast drops the fraction before the lower limit applies: 15 times 0.5 gives 7.
    return std::max(min, static_cast<int>(static_cast<float>(v) * r.Range(lo, hi)));
  };
  auto scaleList = [&](std::vector<int>& list, float lo, float hi) {
    // One factor serves the whole list, so rising prices stay in rising order: 100 and 250 at 0.5
    // become 50 and 125.
    const float f = r.Range(lo, hi);
    for (int& v : list) v = std::max(0, static_cast<int>(static_cast<float>(v) * f));
  };
  t.gameStats.DayDurationInSeconds = r.Range(2, 16);
  t.gameStats.InitialMoney = scale(base.gameStats.InitialMoney, 0.0f, 4.0f, -50);
  t.gameStats.MaxDaysWithNegativeMoney = r.Range(0, 8);
  t.gameStats.OfficeInitialSize = r.Range(1, 8);
  scaleList(t.officeStats.officeExpansionPrices, 0.3f, 2.0f);
  scaleList(t.officeStats.officeExpansionMoneyTarget, 0.3f, 2.0f);
  scaleList(t.officeStats.officeDailyCost, 0.0f, 2.0f);
  EmployeeStats& e = t.employeeStats;
  e.MoneyGenerated = r.Range(0, 6);
  e.MoneyLostRage = r.Range(0, 15);
  e.MoneyLostFly = r.Range(0, 100);
  e.HolidayTime = r.Range(1, 8);
  e.MinPayRaise = r.Range(0, 40);
  // The upper bound is drawn as an addition to the lower one, so it cannot fall below it. The
  // request, procrastination and CV ranges further down are built the same way, and the happiness
  // range starts its second draw at the first.
  e.MaxPayRaise = e.MinPayRaise + r.Range(0, 60);
  e.minInitialHappiness = r.Range(0.0f, 1.0f);
  e.maxInitialHappiness = r.Range(e.minInitialHappiness, 1.0f);
  e.moneyFactor = r.Range(0.0f, 300.0f);
  e.payRaiseProbability = r.Range(0.0f, 1.0f);
  EmployeeAIStats& ai = t.employeeAIStats;
  ai.minRequestTime = r.Range(0.5f, 40.0f);
  ai.maxRequestTime = ai.minRequestTime + r.Range(0.0f, 60.0f);
  ai.minProcrastinateTime = r.Range(0.5f, 60.0f);
  ai.maxProcrastinateTime = ai.minProcrastinateTime + r.Range(0.0f, 60.0f);
  ai.requestAcceptedHappiness = r.Range(0.0f, 1.0f);
  ai.requestDeniedHappiness = r.Range(0.0f, 1.0f);
  EmployeeCVGenerationStats& cv = t.cvGenerationStats;
  cv.DaysBeforeFirstCV = r.Range(0, 5);
  cv.MinDaysForNextCV = r.Range(0, 4);
  cv.MaxDaysForNextCV = cv.MinDaysForNextCV + r.Range(0, 5);
  return t;
}

SimResult RunSimulation(const SimOptions& options, const Tuning& tuning) {
  std::unique_ptr<Policy> policy = MakePolicy(options.policy);
  if (!policy) throw std::runtime_error("--policy " + options.policy + ": unknown policy");

  SimResult result;
  result.seed = options.seed;
  result.policy = options.policy;

  const auto frameStep = static_cast<float>(options.dt);
  engine::WorldConfig config;
  config.seed = options.seed;
  // Raises the world's limit on a frame's time to at least one step, so a large --dt does not
  // exceed it.
  config.maxDeltaTime = std::max(config.maxDeltaTime, frameStep);
  engine::World world(config, MakePrefs(options.prefsDir));
  RegisterScenes(world, std::make_shared<const Tuning>(tuning));
  Trace trace(world, options.tracePath);
  GameWatcher watcher(world, trace, result);
  auto host = std::make_unique<SimHost>(world);
  // Ownership moves to the platform service on the next line, so this plain pointer is what the
  // loop uses to deliver replies.
  SimHost* hostView = host.get();
  world.Service<engine::Platform>().SetHost(std::move(host));

  const auto wallStart = std::chrono::steady_clock::now();
  if (options.resume) {
    // The first frame of a resumed run takes no time: it puts the saved game in place, and the
    // rest of the watcher listens where it listened in the saved run.
    policy->Recall(options.resume->host);
    RecallCounts(options.resume->host, result);
    // Set before the game starts and the first tick runs, so that the watcher compares the first
    // things it sees with the saved state.
    watcher.Resume(options.resume->negativeDays, options.resume->quarterlyPaused);
    SaveFile::StartGame(
        world, *options.resume, [&watcher] { watcher.AttachLate(); }, true);
  } else {
    world.LoadSceneNow(kGameSceneIndex);
  }
  // With --check the loop below does the checking: the debug build's own checker would only
  // repeat it every frame.
  if (options.check) {
    if (engine::SceneObject* checker = world.FindObject("InvariantChecker")) checker->SetActive(false);
  }
  // Needs the scene that either branch above has loaded, and must come before the first tick so
  // that nothing in that tick is missed.
  watcher.AttachEarly();
  if (options.resume) {
    world.Tick(SaveFile::kResumeStep);
  } else {
    // The first frame runs every Start; the rest of the watcher listens after the game's own handlers.
    world.Tick(frameStep);
    watcher.AttachLate();
  }

  // Past the first frame: the HUD's speed tiers start every run at speed 1.
  if (!world.timeControl.SetSpeed(options.speed)) {
    throw std::runtime_error("--speed " + std::to_string(options.speed) + ": not a speed from 1 to 3");
  }
  // Counts paused steps in a row; one unpaused step sets it back to 0.
  std::uint64_t pausedFrames = 0;
  bool saved = false;
  int staffedHires = 0;
  // One step of the game; false once the run is over.
  const auto step = [&]() {
    // Checked before anything moves, so a limit of 0 days, or a resumed game already at the limit,
    // takes no further step.
    if (result.lost || GameView(world).Day() >= options.days) return false;
    if (options.stopRequested) {
      if (const int signal = options.stopRequested(); signal != 0) {
        result.stoppedBySignal = signal;
        return false;
      }
    }
    if (!trace.error().empty()) return false;
    if (options.staffed && GameView(world).Day() == 0) {
      // Hires until the game refuses or the limit is reached, with a limit of 0 meaning none. The
      // count lasts across steps, so with a limit of 5 later steps on day 0 only fill up what is
      // still lacking.
      while ((options.staffLimit == 0 || staffedHires < options.staffLimit) &&
             GameSession::Of(world)->Roster().TryCreateNewEmployee(0, 1.0f)) {
        ++staffedHires;
      }
    }
    // The player and the optional hook act first, so this very tick plays out what they did, and
    // the pause check after them traces a pause before the events of the tick.
    policy->Act(world);
    if (options.beforeFrame) options.beforeFrame(world);
    watcher.WatchPause();
    hostView->Deliver();
    world.Tick(frameStep);
    watcher.WatchPause();
    if (options.check) {
      // Only the first broken rule is reported. Returning here also skips the save below, so a
      // state that failed the check is not written out.
      if (const std::vector<std::string> broken = InvariantChecker::Check(world); !broken.empty()) {
        result.violation = broken.front();
        return false;
      }
    }
    // Saves once, at the end of the first step that has reached the day. With both the day limit
    // and the save day at 10, the step that reaches day 10 still saves, and the next call ends the
    // run.
    if (!options.savePath.empty() && !saved && GameView(world).Day() >= options.saveOnDay && !result.lost) {
      saved = true;
      // The policy's memory and the summary counts travel in the save together, which is where a
      // resumed run recalls them from.
      Policy::Memory memory;
      policy->Remember(memory);
      RememberCounts(result, memory);
      if (std::string error = SaveFile::Write(world, options.savePath, memory); !error.empty()) {
        result.writeError = "--save " + error;
        return false;
      }
    }
    pausedFrames = world.time.timeScale == 0.0f ? pausedFrames + 1 : 0;
    if (pausedFrames > kMaxPausedFrames) {
      result.stalled = true;
      return false;
    }
    return true;
  };
  // A frame takes as many steps as the speed asks for when it begins, as the desktop's does.
  for (bool running = true; running;) {
    // Read once per frame, so a speed changed during a step counts from the next frame. If the run
    // ends in the second of three steps, the third is not taken.
    const int steps = world.timeControl.StepsPerFrame();
    for (int i = 0; i < steps && running; ++i) running = step();
  }
  // Covers loading the scene and the first frame as well as the loop, but not closing the trace.
  result.wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();

  // Each way of ending the loop leads here, so a stopped, stalled or failed run still reports the
  // state it reached.
  const GameView game(world);
  result.days = game.Day();
  result.money = game.Money();
  result.officeSize = game.OfficeSize();
  result.employees = game.EmployeeCount();
  result.gameSeconds = world.time.time;
  const std::string traceError = trace.Close();
  // A failed save takes precedence over a trace error, since only one message is kept.
  if (result.writeError.empty()) result.writeError = traceError;
  return result;
}

}  // namespace cubiklo::sim
