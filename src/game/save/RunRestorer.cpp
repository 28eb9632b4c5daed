/*
 * Writes a saved run into the live objects of the scene, mostly by setting their private fields
 * directly so that the usual checks and charges of play are bypassed. Start takes the run from its
 * slot and works in order of dependence: the clock on which waits are measured, the economy, the
 * office lists, and then the employees, whose desks and targets are indices into those lists. A
 * routine or delayed call is recreated by starting it normally and then moving its wake or due
 * time to the saved moment. The conversions here mirror those of SaveCapture, so the two have to
 * change together.
 */
#include "game/save/RunRestorer.h"

#include <algorithm>
#include <string>

#include "engine/World.h"
#include "engine/animation/Animator.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/platform/Platform.h"
#include "engine/rendering/MeshRenderer.h"
#include "game/audio/AudioManager.h"
#include "game/core/GameMetaManager.h"
#include "game/core/GameSession.h"
#include "game/core/MoneyManager.h"
#include "game/core/PauseRequests.h"
#include "game/core/TimeManager.h"
#include "game/employees/Destroyable.h"
#include "game/employees/EmployeeController.h"
#include "game/employees/EmployeeManager.h"
#include "game/employees/EmployeeMovementController.h"
#include "game/employees/NavMeshController.h"
#include "game/employees/behaviour/EmployeeStateController.h"
#include "game/employees/behaviour/EmployeeStateGraph.h"
#include "game/hiring/CVManager.h"
#include "game/office/IdlePoint.h"
#include "game/office/OfficeDesk.h"
#include "game/office/OfficeGenerator.h"
#include "game/office/OfficeManager.h"
#include "game/office/WindowPoint.h"
#include "game/save/SaveCapture.h"
#include "game/ui/CandidatePanel.h"
#include "game/ui/EmployeeCanvas2.h"
#include "game/ui/EmployeeUIController.h"
#include "game/ui/HudDisplay.h"
#include "game/ui/StandingOrderControls.h"

namespace cubiklo {
namespace {

engine::Vec3 ToVec(const SavedVec3& v) { return {v.x, v.y, v.z}; }
engine::Quat ToQuat(const SavedQuat& q) { return {q.x, q.y, q.z, q.w}; }

// Reorders `list` to the saved order of cells; entries the save does not name keep their
// place after the named ones.
template <class T>
void Reorder(std::vector<T*>& list, const std::vector<SavedCell>& order) {
  std::vector<T*> sorted;
  // Matches are taken out of this copy as they are found, so one item cannot be placed twice, and
  // what remains at the end is the unnamed rest. With items A, B, C and a saved order of C, A, the
  // result is C, A, B.
  std::vector<T*> rest = list;
  for (const SavedCell& cell : order) {
    const auto it = std::find_if(rest.begin(), rest.end(), [&](T* item) { return SaveCapture::CellOf(*item) == cell; });
    // A saved cell with no item on it is skipped, and the later ones move up.
    if (it == rest.end()) continue;
    sorted.push_back(*it);
    rest.erase(it);
  }
  sorted.insert(sorted.end(), rest.begin(), rest.end());
  list = std::move(sorted);
}

// Saved indices use -1 for no place, which comes back as nullptr just as an index past the end
// does.
template <class T>
T* At(const std::vector<T*>& list, int index) {
  return index >= 0 && index < static_cast<int>(list.size()) ? list[static_cast<std::size_t>(index)] : nullptr;
}

}  // namespace

const SavedRun* SavedRunSlot::Pending(const engine::World& world) {
  const SavedRunSlot* slot = world.FindService<SavedRunSlot>();
  // This only looks at the run, which stays in the slot until Start takes it. The pointer leads
  // into the slot's own storage and must not be kept beyond that moment.
  return slot != nullptr && slot->run_ ? &*slot->run_ : nullptr;
}

void RunRestorer::Start() {
  SavedRunSlot* slot = world().FindService<SavedRunSlot>();
  if (slot == nullptr || GameSession::Of(world()) == nullptr) return;
  // Both are taken out before any work begins, so the slot is empty afterwards and the same run
  // cannot be restored twice. A callback left without a run is dropped.
  std::optional<SavedRun> run = slot->Take();
  std::function<void()> onReady = slot->TakeOnReady();
  if (!run) return;
  // The wake and due times set further down are absolute moments on this clock, so it has to be
  // right first.
  RestoreClock(*run);
  RestoreEconomy(*run);
  // The lists must be back in their saved order before any employee is made, or a saved desk or
  // window index would pick a different one.
  RestoreOffice(*run);
  // The callback runs with clock, money and office in place, but before the saved employees are
  // made.
  if (onReady) onReady();
  for (const SavedEmployee& employee : run->employees) RestoreEmployee(employee);
  // The request list in its saved order.
  EmployeeManager& roster = GameSession::Of(world())->Roster();
  for (const int number : run->bubbleOrder) {
    for (EmployeeController* employee : roster.EmployeeList()) {
      if (employee->Number() != number) continue;
      EmployeeCanvas2* bubble = employee->employeeCanvas2();
      if (bubble == nullptr) continue;
      const std::string text = std::to_string(employee->RequestValue);
      // Only holidays are told apart here; every other request on the list is shown as a pay
      // raise.
      if (employee->NextRequest == RequestType::Holidays) {
        bubble->EnableHolidays(text);
      } else {
        bubble->EnablePayRaise(text);
      }
    }
  }
  // The routines after the day counter's, in the order they were started.
  for (EmployeeController* employee : roster.EmployeeList()) {
    for (const SavedEmployee& saved : run->employees) {
      if (saved.number != employee->Number()) continue;
      employee->transitions_ = employee->StartRoutine(employee->TransitionRoutine(false));
      // This replaces the wait the new routine would otherwise begin with. With the clock at 100.0
      // and a saved check at 100.3, the employee waits the remaining 0.3 seconds and not a whole
      // interval.
      world().SetWakeTime(employee->transitions_, saved.nextCheckAt);
    }
  }
  GameSession& game = *GameSession::Of(world());
  // The generator is called directly and not through TryExpand, so no price is taken a second time
  // and OnExpansion is not raised.
  if (run->growingNow && game.HasOffice()) game.Office().officeGenerator->ExpandOffice();
  RestoreSounds(*run);
  world().random.SetState(run->random);
  game.Candidates().nameRandom_.SetState(run->nameRandom);
  static_cast<void>(world().timeControl.SetSpeed(run->speed));
  if (HudDisplay* hud = world().FindObjectOfType<HudDisplay>()) hud->ShowFigures();
}

void RunRestorer::RestoreClock(const SavedRun& run) {
  engine::Time& clock = world().time;
  clock.time = run.time;
  clock.unscaledTime = run.unscaledTime;
  clock.frameCount = run.frameCount;
  TimeManager* days = GameSession::Of(world())->Clock();
  if (days == nullptr) return;
  days->DaysPassed_ = run.day;
  days->index_ = run.quarterlyEvent;
  // A counter already running on this component has to stop first, or two of them would count the
  // days.
  days->StopAllRoutines();
  days->dayCounter_ = days->StartRoutine(days->DaysCounter(static_cast<double>(days->gameStats.DayDurationInSeconds)));
  // The counter is given the ordinary day length, and only its current wait is moved to the saved
  // moment, so a day that was partly over does not begin afresh.
  world().SetWakeTime(days->dayCounter_, run.nextDayAt);
  if (run.quarterlyOpen) days->ShowRandomEvent(run.quarterlyEvent);
  if (run.quarterlyPauseAt) {
    // The zero delay serves only to create the pending call; the next line moves it to the moment
    // it was due. Without that move the pause would come at once.
    days->pause_.Open(*days, 0.0);
    world().SetDueTime(days->pause_.PendingCall(), *run.quarterlyPauseAt);
  }
  // The hold is restored apart from the panel, because a save can fall between the opening of the
  // panel and the pause that follows it.
  if (run.quarterlyPaused) world().timeControl.Hold(pause::kQuarterlyPanel);
}

void RunRestorer::RestoreEconomy(const SavedRun& run) {
  GameSession& game = *GameSession::Of(world());
  MoneyManager& money = game.Money();
  // The figures are written straight into the fields, which raises no event while only some are in
  // place. OnMoneyChanged is raised once, at the end of this method.
  money.CurrentMoney_ = run.money;
  money.InitialMoney_ = run.initialMoney;
  money.TotalChange_ = run.totalChange;
  game.negativeDays_ = run.negativeDays;
  game.settings_ = run.settings;
  game.unlocks_ = run.unlocks;
  CVManager& cvs = game.Candidates();
  cvs.daysForNextCV = run.daysForNextCandidate;
  cvs.firstCVGenerated = run.firstCandidateDrawn;
  // Cleared first, so that a candidate drawn while the scene was starting does not outlive a save
  // that has none.
  cvs.PendingCV_.reset();
  if (run.candidate) {
    EmployeeCV cv;
    cv.Name_ = run.candidate->name;
    cv.Happiness_ = run.candidate->happiness;
    cv.MoneyCost_ = run.candidate->moneyCost;
    cvs.PendingCV_ = std::move(cv);
  }
  if (engine::SceneObject* canvas = world().FindPath("Canvas")) {
    if (auto* orders = canvas->GetComponent<StandingOrderControls>()) {
      orders->ShowUnlocked(run.unlocks, run.settings);
      if (run.candidate && orders->candidatePanel) orders->candidatePanel->ShowPending();
    }
  }
  // Showing the controls wrote nothing that the save does not say.
  game.settings_ = run.settings;
  money.OnMoneyChanged.Raise();
}

void RunRestorer::RestoreOffice(const SavedRun& run) {
  GameSession& game = *GameSession::Of(world());
  if (!game.HasOffice()) return;
  OfficeManager& office = game.Office();
  office.PreviousExpandCost_ = run.previousExpandCost;
  OfficeGenerator& generator = *office.officeGenerator;
  // The generator's own lists are reordered in place, and the office's getters return these same
  // lists. Their order matters in play: GetEmptyDesk takes the first free desk, and a random draw
  // picks by index.
  Reorder(generator.deskList, run.desks);
  Reorder(generator.idleList, run.idleSpots);
  Reorder(generator.windowList, run.windows);
  for (std::size_t i = 0; i < generator.deskList.size(); ++i) {
    // Flags and desks are matched by position, which is why this follows the reordering. With
    // three saved flags and four desks, the fourth desk is free.
    generator.deskList[i]->Filled = i < run.desksFilled.size() && run.desksFilled[i];
  }
}

void RunRestorer::RestoreEmployee(const SavedEmployee& saved) {
  GameSession& game = *GameSession::Of(world());
  if (!game.HasOffice()) return;
  OfficeManager& office = game.Office();
  // An employee saved without a desk has index -1, so the roster is handed nullptr.
  OfficeDesk* desk = At(office.DeskList(), saved.desk);
  EmployeeManager& roster = game.Roster();
  EmployeeController* employee = roster.RestoreEmployee(desk, saved.number, saved.model);
  if (employee == nullptr) return;
  if (EmployeeStateController* machine = employee->GetEmployeeStateController()) {
    if (machine->stateGraph) {
      // States are saved by name. A name the graph does not know leaves the machine in the state
      // it already had, and a known one is assigned directly, without going through a transition.
      if (const State* state = machine->stateGraph->Find(saved.state)) machine->currentState = state;
    }
    machine->Happiness = saved.happiness;
    machine->LastActionTime = saved.lastActionTime;
    machine->NextProcrastinationTime = saved.nextProcrastinationTime;
    machine->NextRequestTime = saved.nextRequestTime;
    machine->ForceWork = saved.forceWork;
  }
  employee->NextRequest = static_cast<RequestType>(saved.request);
  employee->RequestValue = saved.requestValue;
  employee->holidayEnd = saved.holidayDaysLeft;
  employee->releasing = saved.releasing;
  employee->raging = saved.raging;
  employee->fired_ = saved.fired;
  employee->timeSinceLastGeneration = saved.sinceLastMoney;
  RestoreBody(*employee, saved);
  if (EmployeeUIController* ui = employee->GetEmployeeUIController()) {
    const std::string text = std::to_string(saved.requestValue);
    // The saved sign is the request kind plus 1, the same shift that EmployeeOf applies; both
    // sides have to keep it.
    if (saved.headSign == 1 + static_cast<int>(RequestType::PayRaise)) ui->EnablePayRaise("$" + text);
    if (saved.headSign == 1 + static_cast<int>(RequestType::Holidays)) ui->EnableHolidays(text);
    if (saved.forceWorkShown) ui->EnableForceWork();
    if (saved.fireShown) ui->EnableFire();
  }
  if (saved.releasing) {
    // No answer may undo a rage.
    employee->uiAnswerSubscription_.Unsubscribe();
    employee->bubbleAnswerSubscription_.Unsubscribe();
  }
  // The save holds only the number of days left, so the daily check for the end of the leave has
  // to be subscribed anew. The event is raised first, with true, to tell its listeners that the
  // employee is away.
  if (saved.holidayDaysLeft > 0) {
    employee->OnHolidayTaked.Raise(true);
    employee->holidaySubscription_ =
        GameMetaManager::Time().OnDayPassed.Subscribe([employee] { employee->CheckEndOfHolidays(); });
  }
  if (!saved.onRoster) {
    // Fired and on the way out: off the roster, without its request UIs.
    employee->removed_ = true;
    roster.ReleaseEmployee(employee);
    if (EmployeeUIController* ui = employee->GetEmployeeUIController()) world().Destroy(ui->gameObject());
    employee->bubbleAnswerSubscription_.Unsubscribe();
    if (EmployeeCanvas2* bubble = employee->madeBubble()) world().Destroy(bubble->gameObject());
  }
}

void RunRestorer::RestoreBody(EmployeeController& employee, const SavedEmployee& saved) {
  employee.transform().SetPosition(ToVec(saved.position));
  employee.transform().SetRotation(ToQuat(saved.rotation));
  if (auto* renderer = employee.gameObject().GetComponentInChildren<engine::MeshRenderer>()) {
    renderer->visible = saved.visible;
  }
  EmployeeMovementController* movement = employee.GetEmployeeMovementController();
  if (movement == nullptr || GameMetaManager::Instance() == nullptr) return;
  OfficeManager& office = GameMetaManager::Office();
  engine::SceneObject* target = nullptr;
  // Only idle spots and windows carry an index; the desk is the employee's own and the door is
  // found by name. If the object cannot be found, the target stays null.
  switch (saved.target) {
    case SavedPlace::None:
      break;
    case SavedPlace::Desk:
      if (OfficeDesk* desk = movement->personalOfficeDesk.Get()) target = &desk->Transform().gameObject();
      break;
    case SavedPlace::Idle:
      if (IdlePoint* idle = At(office.IdleList(), saved.targetIndex)) target = &idle->gameObject();
      break;
    case SavedPlace::Window:
      if (WindowPoint* window = At(office.WindowList(), saved.targetIndex)) target = &window->gameObject();
      break;
    case SavedPlace::Door:
      target = world().FindObject("out");
      break;
  }
  movement->SetTarget(target);
  movement->windowPoint_ = At(office.WindowList(), saved.window);
  movement->jumpStarted_ = saved.jumpStarted;
  movement->Speed = saved.walkSpeed;
  if (saved.screamShown) movement->showAhh();
  if (saved.screamAt) {
    // The call is made with no delay just to obtain its handle, and is then moved to the saved
    // moment. Keeping the handle in ahhCall_ lets a later save read the due time again.
    movement->ahhCall_ = movement->Invoke([movement] { movement->showAhh(); }, 0.0);
    world().SetDueTime(movement->ahhCall_, *saved.screamAt);
  }
  NavMeshController* nav = movement->navMeshController.Get();
  if (nav == nullptr) return;
  nav->snapped_ = saved.snapped;
  SaveCapture::SetArrival(*movement, saved.arrival);
  // The callback below captures this copy, so a later change of arrival_ does not alter what the
  // present walk does when it ends.
  const EmployeeMovementController::Arrival arrival = movement->arrival_;
  engine::SceneObject* headingFor = nullptr;
  // The agent may head elsewhere than Target (a rage moves Target on): the walk's own
  // destination names the object it heads for through the arrival.
  if (arrival != nullptr) {
    // A walk saved without a place of its own falls back on the target. One saved with a place
    // whose object is not found, such as an idle index past the end, gets null instead and does
    // not fall back.
    headingFor = saved.navTargetPlace == SavedPlace::None ? target : nullptr;
    switch (saved.navTargetPlace) {
      case SavedPlace::None:
        break;
      case SavedPlace::Desk:
        if (OfficeDesk* desk = movement->personalOfficeDesk.Get()) headingFor = &desk->Transform().gameObject();
        break;
      case SavedPlace::Idle:
        if (IdlePoint* idle = At(office.IdleList(), saved.navTargetIndex)) headingFor = &idle->gameObject();
        break;
      case SavedPlace::Window:
        if (WindowPoint* window = At(office.WindowList(), saved.navTargetIndex)) headingFor = &window->gameObject();
        break;
      case SavedPlace::Door:
        headingFor = world().FindObject("out");
        break;
    }
    nav->target_ = headingFor;
    nav->NavigateFinishedCallback = [movement, arrival] { (movement->*arrival)(); };
  }
  if (engine::NavMeshAgent* agent = employee.gameObject().GetComponent<engine::NavMeshAgent>()) {
    nav->agent_ = agent;
    agent->updateRotation = false;
    // The walk is copied member by member, the reverse of WalkOf in the capture. A member added to
    // only one of the two would be lost between saving and restoring.
    engine::NavCrowd::AgentState walk;
    const SavedWalk& w = saved.walk;
    walk.position = ToVec(w.position);
    walk.velocity = ToVec(w.velocity);
    walk.destination = ToVec(w.destination);
    walk.speed = w.speed;
    walk.remaining = w.remaining;
    walk.stopped = w.stopped;
    walk.hasDestination = w.hasDestination;
    walk.pending = w.pending;
    walk.hasPath = w.hasPath;
    walk.arrived = w.arrived;
    walk.onMesh = w.onMesh;
    walk.standsOnPolygon = w.standsOnPolygon;
    for (const SavedVec3& c : w.corners) walk.corners.push_back(ToVec(c));
    walk.lengthsAfter = w.lengthsAfter;
    walk.nextCorner = static_cast<std::size_t>(w.nextCorner);
    agent->SetWalkState(walk);
  }
  // Only the disabled case needs a call; a controller saved as enabled is left as it was made.
  if (!saved.walking) nav->SetEnabled(false);
  if (auto* animator = employee.gameObject().GetComponentInChildren<engine::Animator>()) {
    // The values are matched by position, so their order must not change. Both animations and the
    // fade between them are given, which lets a half-finished cross-fade carry on from where it
    // was.
    animator->SetPose({saved.animation, saved.animationTime, saved.previousAnimation, saved.previousAnimationTime,
                       saved.fadeTime, saved.fadeLength, saved.animationEntered});
  }
}

void RunRestorer::RestoreSounds(const SavedRun& run) {
  engine::AudioDevice& device = world().Service<engine::Platform>().audio();
  // The end times of the sounds are moments on the audio clock, so they mean nothing unless both
  // the device and the save have one.
  if (!device.Clock() || !run.audioClock) return;
  // The clock is set before any sound is started, because PlayUntil is given moments on the saved
  // clock.
  device.SetClock(*run.audioClock);
  auto* sound = world().FindObjectOfType<AudioManager>();
  if (sound == nullptr) return;
  for (std::size_t kind = 0; kind < sound->_audios.size(); ++kind) {
    if (sound->_audios[kind].audioClips.empty()) continue;
    engine::AudioSource* source = sound->_audios[kind].audioClips.front().Get();
    // Looping sources are left as they are; only sounds that end by themselves are matched with
    // the save.
    if (source == nullptr || source->loop) continue;
    // Sounds are matched by the name of their kind and not by its number, so a save does not
    // depend on the order of the kinds.
    const std::string name(AudioTypeName(static_cast<AudioType>(kind)));
    const auto saved =
        std::find_if(run.sounds.begin(), run.sounds.end(), [&](const SavedSound& s) { return s.kind == name; });
    if (saved == run.sounds.end()) {
      // A kind missing from the save had no end time to record, so a sound of it started along
      // with the scene is cut off.
      source->Stop();
    } else {
      device.PlayUntil(source->channel(), source->clip, saved->endsAt);
    }
  }
}

}  // namespace cubiklo
