/*
 * Copies a running game into a SavedRun that no longer depends on live objects. Capture gathers
 * the clock, economy, office and sounds, and calls EmployeeOf for each employee. Whatever exists
 * only as a pointer is turned into something that can be found again: a fixture into its cell or
 * list index, a behaviour state into its name, an arrival function into an enum value, and a
 * waiting routine into the moment it wakes. Employees are tied to their bubbles and routines by
 * number.
 */
#include "game/save/SaveCapture.h"

#include <algorithm>
#include <array>

#include "engine/World.h"
#include "engine/animation/Animator.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/platform/Platform.h"
#include "engine/rendering/MeshRenderer.h"
#include "game/audio/AudioManager.h"
#include "game/core/GameSession.h"
#include "game/core/MoneyManager.h"
#include "game/core/PauseRequests.h"
#include "game/core/TimeManager.h"
#include "game/employees/EmployeeController.h"
#include "game/employees/EmployeeManager.h"
#include "game/employees/EmployeeMovementController.h"
#include "game/employees/NavMeshController.h"
#include "game/employees/behaviour/EmployeeStateController.h"
#include "game/employees/behaviour/State.h"
#include "game/hiring/CVManager.h"
#include "game/office/IdlePoint.h"
#include "game/office/OfficeDesk.h"
#include "game/office/OfficeGenerator.h"
#include "game/office/OfficeManager.h"
#include "game/office/WindowPoint.h"
#include "game/ui/EmployeeCanvas2.h"
#include "game/ui/EmployeeUIController.h"

namespace cubiklo {
namespace {

SavedVec3 FromVec(const engine::Vec3& v) { return {v.x, v.y, v.z}; }
SavedQuat FromQuat(const engine::Quat& q) { return {q.x, q.y, q.z, q.w}; }

// A fixture is known by its cell, since its address means nothing in a rebuilt office. The order
// of the result is part of the save, because desks are handed out and spots are drawn by their
// place in the list.
template <class T>
std::vector<SavedCell> Cells(const std::vector<T*>& list) {
  std::vector<SavedCell> cells;
  cells.reserve(list.size());
  for (const T* item : list) cells.push_back(SaveCapture::CellOf(*item));
  return cells;
}

// Compares the object that owns the component and not the component itself. A null object matches
// nothing and gives -1.
template <class T>
int IndexOfObject(const std::vector<T*>& list, const engine::SceneObject* object) {
  for (std::size_t i = 0; i < list.size(); ++i) {
    if (&list[i]->gameObject() == object) return static_cast<int>(i);
  }
  return -1;
}

bool Shown(const engine::Ref<engine::SceneObject>& object) { return object && object->activeSelf(); }

// The kind of place `object` is, and its index among the office's spots or windows.
std::pair<SavedPlace, int> PlaceOf(const engine::World& world, const OfficeManager& office,
                                   const EmployeeMovementController& movement, const engine::SceneObject* object) {
  if (object == nullptr) return {SavedPlace::None, -1};
  // Only the employee's own desk counts, so no index is needed to find it again.
  if (const OfficeDesk* desk = movement.personalOfficeDesk.Get();
      desk != nullptr && &desk->Transform().gameObject() == object)
    return {SavedPlace::Desk, -1};
  if (const int idle = IndexOfObject(office.IdleList(), object); idle >= 0) return {SavedPlace::Idle, idle};
  if (const int window = IndexOfObject(office.WindowList(), object); window >= 0) return {SavedPlace::Window, window};
  if (object == world.FindObject("out")) return {SavedPlace::Door, -1};
  // An object that is none of these is saved in the same way as having no target.
  return {SavedPlace::None, -1};
}

// Walks are stored as plain values, corners included, and RestoreBody copies the same members
// back.
SavedWalk WalkOf(const engine::NavCrowd::AgentState& state) {
  SavedWalk walk;
  walk.onMesh = state.onMesh;
  walk.stopped = state.stopped;
  walk.hasDestination = state.hasDestination;
  walk.pending = state.pending;
  walk.hasPath = state.hasPath;
  walk.arrived = state.arrived;
  walk.standsOnPolygon = state.standsOnPolygon;
  walk.speed = state.speed;
  walk.remaining = state.remaining;
  walk.position = FromVec(state.position);
  walk.velocity = FromVec(state.velocity);
  walk.destination = FromVec(state.destination);
  for (const engine::Vec3& c : state.corners) walk.corners.push_back(FromVec(c));
  walk.lengthsAfter = state.lengthsAfter;
  walk.nextCorner = static_cast<int>(state.nextCorner);
  return walk;
}

}  // namespace

const SaveCapture::ArrivalTable& SaveCapture::Arrivals() {
  using M = EmployeeMovementController;
  // A pointer to a member function has no value that could be written to a save, so this one table
  // translates in both directions. A new arrival function needs a row here and a higher count;
  // without it, ArrivalOf reports None and the restored walk ends without its action.
  static const std::array<std::pair<void (M::*)(), SavedArrival>, 9> arrivals = {{
      {&M::Work, SavedArrival::Work},
      {&M::Idle, SavedArrival::Idle},
      {&M::Idle2, SavedArrival::Idle2},
      {&M::Idle3, SavedArrival::Idle3},
      {&M::DestroyAnim, SavedArrival::Smash},
      {&M::JumpAnim, SavedArrival::Jump},
      {&M::Disable, SavedArrival::Away},
      {&M::Destroy, SavedArrival::Leave},
      {&M::GoToRandom, SavedArrival::Wander},
  }};
  return arrivals;
}

SavedArrival SaveCapture::ArrivalOf(const EmployeeMovementController& movement) {
  for (const auto& [pointer, kind] : Arrivals()) {
    if (movement.arrival_ == pointer) return kind;
  }
  // Reached both when no arrival is set and when the one set has no row.
  return SavedArrival::None;
}

void SaveCapture::SetArrival(EmployeeMovementController& movement, SavedArrival arrival) {
  // Cleared first, so that None, which has no row, leaves the movement without an arrival.
  movement.arrival_ = nullptr;
  for (const auto& [pointer, kind] : Arrivals()) {
    if (kind == arrival) movement.arrival_ = pointer;
  }
}

std::optional<SavedRun> SaveCapture::Capture(engine::World& world) {
  GameSession* game = GameSession::Of(world);
  // A run is saved only while there is an office to return to and the game is not lost; otherwise
  // the caller gets no run at all.
  if (game == nullptr || game->Root() == nullptr || !game->HasOffice() || game->Lost()) return std::nullopt;
  TimeManager* days = game->Clock();
  if (days == nullptr) return std::nullopt;
  SavedRun run;
  run.time = world.time.time;
  run.unscaledTime = world.time.unscaledTime;
  run.frameCount = world.time.frameCount;
  run.speed = world.timeControl.Speed();
  run.random = world.random.State();
  run.nameRandom = game->Candidates().nameRandom_.State();

  run.day = days->DaysPassed_;
  // A counter with no wake time is recorded as due now, so after a restore it runs at once and
  // does not wait for a moment that was never set.
  run.nextDayAt = world.WakeTime(days->dayCounter_).value_or(world.time.time);
  run.quarterlyEvent = days->index_;
  run.quarterlyOpen = days->QuarterlyPanelOpen();
  // The open panel, the pause still to come and the pause in force are three separate facts. Just
  // after the panel opens, a due time can exist while nothing is held yet.
  run.quarterlyPauseAt = world.DueTime(days->pause_.PendingCall());
  run.quarterlyPaused = world.timeControl.Holds(pause::kQuarterlyPanel);

  const MoneyManager& money = game->Money();
  run.money = money.CurrentMoney_;
  run.initialMoney = money.InitialMoney_;
  run.totalChange = money.TotalChange_;
  run.negativeDays = game->negativeDays_;

  const OfficeManager& office = game->Office();
  const OfficeGenerator& generator = *office.officeGenerator;
  run.officeSize = generator.CurrentSize();
  run.previousExpandCost = office.PreviousExpandCost_;
  // Only a step that began in the current frame is repeated after a restore. For one begun in
  // frame 500 and saved in frame 503 this is false, even if its routines are still placing pieces.
  run.growingNow = generator.RunningGenerationCoroutines() > 0 && generator.LastGrowthFrame() == world.time.frameCount;
  run.desks = Cells(generator.DeskList());
  // One flag for each desk, in the same order as run.desks; the restorer depends on the two lists
  // running in parallel.
  for (const OfficeDesk* desk : generator.DeskList()) run.desksFilled.push_back(desk->Filled);
  run.idleSpots = Cells(generator.IdleList());
  run.windows = Cells(generator.WindowList());

  const CVManager& cvs = game->Candidates();
  run.daysForNextCandidate = cvs.daysForNextCV;
  run.firstCandidateDrawn = cvs.firstCVGenerated;
  if (const EmployeeCV* cv = cvs.PendingCV())
    run.candidate = SavedCandidate{cv->Name(), cv->Happiness(), cv->MoneyCost()};
  run.hired = game->Roster().hired_;
  run.settings = game->Settings();
  run.unlocks = game->Unlocked();

  std::vector<EmployeeController*> everybody;
  // The whole scene is searched and not just the roster, because an employee already removed from
  // the roster may still be on the way out.
  world.ForEachRoot([&](engine::SceneObject& root) { root.GetComponentsInChildren(everybody, true); });
  // The restorer tells employees apart by number, so those still at 0 cannot be saved.
  std::erase_if(everybody, [](const EmployeeController* e) { return e->Number() == 0; });
  // The restorer makes the employees in this order, so ascending numbers keep the sequence in
  // which they first came.
  std::sort(everybody.begin(), everybody.end(),
            [](const EmployeeController* a, const EmployeeController* b) { return a->Number() < b->Number(); });
  for (const EmployeeController* e : everybody) run.employees.push_back(EmployeeOf(world, *game, *e));

  // The order of the requests is the order of the children in this list. Each bubble is traced to
  // its employee by comparing it with the one that employee made, and a child without a bubble is
  // passed over.
  if (const engine::SceneObject* list = world.FindObject("showUnified", true)) {
    for (std::size_t i = 0; i < list->childCount(); ++i) {
      const auto* bubble = list->child(i).GetComponent<EmployeeCanvas2>();
      for (const EmployeeController* e : everybody) {
        if (bubble != nullptr && e->madeBubble() == bubble) run.bubbleOrder.push_back(e->Number());
      }
    }
  }

  const engine::AudioDevice& device = world.Service<engine::Platform>().audio();
  run.audioClock = device.Clock();
  if (const auto* sound = world.FindObjectOfType<AudioManager>(); sound != nullptr && run.audioClock) {
    for (std::size_t kind = 0; kind < sound->_audios.size(); ++kind) {
      if (sound->_audios[kind].audioClips.empty()) continue;
      // The source of the first clip stands for the whole kind, here and in RestoreSounds alike.
      const engine::AudioSource* source = sound->_audios[kind].audioClips.front().Get();
      if (source == nullptr) continue;
      // A source without an end time adds no entry, and the restorer then stops that kind unless
      // it loops.
      if (const std::optional<double> end = device.EndsAt(source->channel())) {
        run.sounds.push_back({std::string(AudioTypeName(static_cast<AudioType>(kind))), *end});
      }
    }
  }
  return run;
}

SavedEmployee SaveCapture::EmployeeOf(const engine::World& world, const GameSession& game,
                                      const EmployeeController& e) {
  SavedEmployee s;
  s.number = e.Number();
  s.model = e.modelIndex;
  s.onRoster = !e.removed_;
  const OfficeManager& office = game.Office();
  const auto& desks = office.DeskList();
  const auto desk = std::find(desks.begin(), desks.end(), e.PersonalOfficeDesk());
  // A desk that is not in the list, or no desk at all, becomes -1.
  s.desk = desk != desks.end() ? static_cast<int>(desk - desks.begin()) : -1;
  if (const EmployeeStateController* machine = e.GetEmployeeStateController()) {
    s.state = machine->currentState != nullptr ? machine->currentState->name() : std::string{};
    s.happiness = machine->Happiness;
    s.lastActionTime = machine->LastActionTime;
    s.nextProcrastinationTime = machine->NextProcrastinationTime;
    s.nextRequestTime = machine->NextRequestTime;
    s.forceWork = machine->ForceWork;
  }
  s.request = static_cast<int>(e.NextRequest);
  s.requestValue = e.RequestValue;
  s.holidayDaysLeft = e.holidayEnd;
  s.releasing = e.releasing;
  s.raging = e.raging;
  s.fired = e.fired_;
  s.sinceLastMoney = e.timeSinceLastGeneration;
  // As with the day counter, a routine with no wake time is recorded as due now.
  s.nextCheckAt = world.WakeTime(e.transitions_).value_or(world.time.time);
  s.position = FromVec(e.transform().position());
  s.rotation = FromQuat(e.transform().rotation());
  if (const auto* renderer = e.gameObject().GetComponentInChildren<engine::MeshRenderer>(true))
    s.visible = renderer->visible;
  if (const EmployeeMovementController* movement = e.GetEmployeeMovementController()) {
    // The movement's target and the navigation target further down are stored separately, since a
    // rage can change the first while the walk still leads to the second.
    std::tie(s.target, s.targetIndex) = PlaceOf(world, office, *movement, movement->Target_.Get());
    s.window =
        IndexOfObject(office.WindowList(), movement->windowPoint_ ? &movement->windowPoint_->gameObject() : nullptr);
    s.arrival = ArrivalOf(*movement);
    s.jumpStarted = movement->jumpStarted_;
    s.walkSpeed = movement->Speed;
    s.screamShown = movement->ahh && movement->ahh->activeSelf();
    s.screamAt = world.DueTime(movement->ahhCall_);
    if (const NavMeshController* nav = movement->navMeshController.Get()) {
      s.walking = nav->enabled();
      s.snapped = nav->snapped_;
      std::tie(s.navTargetPlace, s.navTargetIndex) = PlaceOf(world, office, *movement, nav->target_.Get());
    }
  }
  if (const auto* agent = e.gameObject().GetComponent<engine::NavMeshAgent>()) {
    // Without a walk state from the agent, the saved walk keeps its default values.
    if (const auto walk = agent->WalkState()) s.walk = WalkOf(*walk);
  }
  if (const auto* animator = e.gameObject().GetComponentInChildren<engine::Animator>(true)) {
    // The pose holds the current and the previous animation with their times. If it is taken 0.1
    // seconds into a fade of 0.25, the remaining 0.15 can still be played after a restore.
    const engine::Animator::Pose pose = animator->pose();
    s.animation = pose.state;
    s.animationTime = pose.time;
    s.previousAnimation = pose.previous;
    s.previousAnimationTime = pose.previousTime;
    s.fadeTime = pose.fadeTime;
    s.fadeLength = pose.fadeLength;
    s.animationEntered = pose.entered;
  }
  if (const EmployeeUIController* ui = e.GetEmployeeUIController()) {
    if (Shown(ui->payRaise)) s.headSign = 1 + static_cast<int>(RequestType::PayRaise);
    // Tested last, so the holiday sign wins if both are active. The added 1 keeps a request whose
    // enum value is 0 from being stored as 0.
    if (Shown(ui->holidays)) s.headSign = 1 + static_cast<int>(RequestType::Holidays);
    s.forceWorkShown = Shown(ui->forceWork);
    s.fireShown = Shown(ui->fire);
  }
  if (const EmployeeCanvas2* bubble = e.madeBubble()) s.bubbleShown = bubble->InList();
  return s;
}

}  // namespace cubiklo
