/*
 * Drives a world frame by frame: Tick advances the clocks, then runs frame starts, first Start
 * calls, updates, systems, routines, delayed calls, queued destroys and a pending scene load, in
 * that order. Instantiate and RunSceneLoad complete a tree and mark it live before Awaken runs its
 * hooks, while Destroy and LoadScene only queue work for the end of the tick. Callbacks can change
 * the lists that are being walked, so the update, routine and delayed-call lists have entries
 * emptied or marked in place and are compacted later.
 */
#include "engine/World.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <cstdio>
#include <utility>

#include "engine/Log.h"

namespace engine {
namespace {

// Frame times are floats; sums of them may fall a hair short of a wait's end.
constexpr double kTimeTolerance = 1e-5;
// The largest 32-bit value, so the test updateSlot_ < updateOrder_.size() fails for a component
// that has no slot.
constexpr std::uint32_t kNoSlot = static_cast<std::uint32_t>(-1);

// Atomic, so worlds created on different threads still get different ids; the first id is 1.
std::uint64_t NextWorldId() {
  static std::atomic<std::uint64_t> next{1};
  return next++;
}

// Sets no flag itself: it lists the tree with parents before children, and the callers then set
// live_ or scene_ on the whole list.
void MarkLiveTree(SceneObject& object, std::vector<SceneObject*>& order) {
  order.push_back(&object);
  for (std::size_t i = 0; i < object.childCount(); ++i) MarkLiveTree(object.child(i), order);
}

}  // namespace

// The process ends here, so an exception inside a routine never reaches Resume or the frame loop.
void Routine::promise_type::unhandled_exception() noexcept {
  LogError("a routine threw an exception");
  std::terminate();
}

// The object takes over the scene's live flag. While a scene builder runs that flag is still
// false, and RunSceneLoad marks and awakens the objects afterwards.
SceneObject& Scene::CreateObject(std::string objectName) {
  auto object = std::make_unique<SceneObject>(*world_, this, std::move(objectName));
  SceneObject& ref = *object;
  ref.live_ = live_;
  roots_.push_back(std::move(object));
  world_->NoteRootsChanged();
  return ref;
}

World::World(WorldConfig config, std::unique_ptr<Prefs> prefs)
    : random(config.seed),
      config_(config),
      prefs_(prefs ? std::move(prefs) : std::make_unique<MemoryPrefs>()),
      active_(std::make_unique<Scene>(*this, -1, "")),
      persistent_(std::make_unique<Scene>(*this, -1, "DontDestroyOnLoad")),
      id_(NextWorldId()) {
  active_->live_ = true;
  persistent_->live_ = true;
}

// The general services are cleared last, so OnDestroy hooks in both scenes run while they still
// exist. Scene services end between the two scenes, as they do on a scene load.
World::~World() {
  UnloadScene(*active_);
  EndSceneServices();
  UnloadScene(*persistent_);
  for (auto& slot : routines_) {
    if (slot.handle) slot.handle.destroy();
  }
  routines_.clear();
  services_.clear();
}

// ---------------------------------------------------------------------------------------
// Frame loop

void World::Tick(float dt) {
  // With a maxDeltaTime of 0.1, a hitch of 0.5 s moves the clocks by 0.1 s, and a negative dt
  // counts as 0. maxDeltaTime must not be negative, since std::clamp needs its bounds in order.
  const float clamped = std::clamp(dt, 0.0f, config_.maxDeltaTime);
  time.unscaledDeltaTime = clamped;
  time.deltaTime = clamped * std::max(0.0f, static_cast<float>(time.timeScale));
  time.unscaledTime += clamped;
  time.time += time.deltaTime;
  ++time.frameCount;
  // Pausing and resuming count as a change too, as the step goes to 0 and back. RunRoutines uses
  // the noted frame to end waits counted in frames early.
  if (time.deltaTime != lastDeltaTime_) {
    stepChangedFrame_ = time.frameCount;
    lastDeltaTime_ = time.deltaTime;
  }

  if (FrameTimeChanged() && !stepSleepers_.empty()) {
    // The entries are Refs, so a component torn down while it slept is skipped. One listed twice
    // just gets its bit set twice.
    const std::vector<Ref<Component>> waking = std::move(stepSleepers_);
    stepSleepers_.clear();
    for (const Ref<Component>& c : waking) {
      if (Component* alive = c.Get()) WakeUpdates(*alive);
    }
  }
  for (std::size_t i = 0; i < frameStarts_.size(); ++i) {
    if (frameStarts_[i].step) frameStarts_[i].step(time.deltaTime);
  }
  std::erase_if(frameStarts_, [](const System& s) { return !s.step; });
  RunStarts();
  RunUpdates();
  for (std::size_t i = 0; i < systems_.size(); ++i) {
    if (systems_[i].step) systems_[i].step(time.deltaTime);
  }
  std::erase_if(systems_, [](const System& s) { return !s.step; });
  RunRoutines();
  RunInvokes();
  // Destroy() only queues, so an object destroyed earlier in the tick stays usable until here. The
  // scene load follows when no phase is walking its list any more.
  RunDestroys();
  RunSceneLoad();
}

void World::RunStarts() {
  // A Start that enables further components fills pendingStarts_ again; the loop takes them in the
  // same frame, so they have started before RunUpdates.
  while (!pendingStarts_.empty()) {
    std::vector<Component*> batch;
    batch.swap(pendingStarts_);
    for (Component* c : batch) {
      if (c == nullptr) continue;
      // Cleared before the checks below, so that a component skipped for being disabled can be
      // queued again by RunEnable.
      c->startQueued_ = false;
      if (c->destroyed_ || c->started_) continue;
      // Disabled again before its first frame: it starts when next enabled.
      if (!c->running_) continue;
      // Set before the call: if Start switches the component off and on, RunEnable sees it as
      // started and does not queue it a second time.
      c->started_ = true;
      c->Start();
      // running_ is read after Start, which may have disabled the component.
      SetReady(*c, c->running_);
    }
  }
}

std::size_t World::UpdatingComponentCount() const {
  std::size_t count = 0;
  for (const std::uint64_t word : readyBits_) count += static_cast<std::size_t>(std::popcount(word));
  return count;
}

// One bit per slot, 64 to a word: slot 130 is bit 2 of word 2. The slot must lie within
// readyBits_, which the callers check or know.
void World::SetReadyBit(std::size_t slot, bool ready) {
  const std::uint64_t bit = std::uint64_t{1} << (slot % 64);
  if (ready) {
    readyBits_[slot / 64] |= bit;
  } else {
    readyBits_[slot / 64] &= ~bit;
  }
}

void World::SetReady(Component& c, bool ready) {
  if (c.updateSlot_ < updateOrder_.size()) SetReadyBit(c.updateSlot_, ready && c.updates_);
}

// Clears the ready bit only; the component keeps its slot and stays running. WakeUpdates ends the
// sleep, and so does disabling and enabling the component.
void World::SleepUpdates(Component& c) {
  if (c.updateSlot_ < updateOrder_.size()) SetReadyBit(c.updateSlot_, false);
}

void World::SleepUpdatesUntilNewStep(Component& c) {
  SleepUpdates(c);
  stepSleepers_.emplace_back(c);
}

void World::WakeUpdates(Component& c) { SetReady(c, c.running_ && c.started_); }

// Gives the last frame in which the update phase has gone past this component's slot, whether or
// not it was updated. With the cursor on slot 5 in frame 10, slot 3 gives 10 and slot 8 gives 9.
std::uint64_t World::UpdatedThrough(const Component& c) const {
  const bool passed = updatePhaseFrame_ == time.frameCount && c.updateSlot_ <= updateCursor_;
  return passed ? time.frameCount : time.frameCount - 1;
}

void World::RunUpdates() {
  // Components listed during this phase wait for the next frame.
  const std::size_t count = updateOrder_.size();
  // Rounded up: 130 entries take 3 words, and 128 take 2.
  const std::size_t words = (count + 63) / 64;
  updatePhaseFrame_ = time.frameCount;
  for (std::size_t w = 0; w < words; ++w) {
    // Masks off slots beyond count in the last word. With 130 entries, 130 % 64 is 2, so the mask
    // is binary 11; a count that fills its last word gets the full mask.
    const std::uint64_t inRange =
        w + 1 < words || count % 64 == 0 ? ~std::uint64_t{0} : (std::uint64_t{1} << (count % 64)) - 1;
    // The word is read again after every update: an update may switch others on or off.
    std::uint64_t pending = readyBits_[w] & inRange;
    while (pending != 0) {
      const int bit = std::countr_zero(pending);
      const std::size_t i = w * 64 + static_cast<std::size_t>(bit);
      updateCursor_ = i;
      Component* c = updateOrder_[i];
      if (c != nullptr && c->running_ && c->started_) {
        c->Update();
        // A component without per-frame work costs nothing from now on.
        if (!c->updates_ && updateOrder_[i] == c) {
          // The entry is emptied, not erased, because the other components' slots must not shift
          // during the walk. Without a slot, later calls to SetReady for this component do
          // nothing.
          updateOrder_[i] = nullptr;
          SetReadyBit(i, false);
          c->updateSlot_ = kNoSlot;
          ++nullUpdateEntries_;
        }
      }
      // Keeps only the bits above the current one: after bit 5, bits 6 to 63. A component switched
      // on during the phase is therefore updated this frame if its slot lies ahead, and next frame
      // if it lies behind. Bit 63 is handled apart because shifting a 64-bit value by 64 is
      // undefined.
      const std::uint64_t later = bit == 63 ? 0 : ~std::uint64_t{0} << (bit + 1);
      pending = readyBits_[w] & inRange & later;
    }
  }
  // The largest value, so that for the rest of the frame UpdatedThrough sees each slot as passed.
  updateCursor_ = static_cast<std::size_t>(-1);
}

void World::RunRoutines() {
  const std::uint64_t frame = time.frameCount;
  // Fixed before the walk: a routine started by another one has already run its first step in
  // StartRoutine and is not visited again this frame.
  const std::size_t count = routines_.size();
  routinePhaseFrame_ = frame;
  for (std::size_t i = 0; i < count; ++i) {
    const RoutineSlot& slot = routines_[i];
    routineCursor_ = slot.id;
    // startedFrame is the frame of the last step, so a routine that already ran this frame, for
    // instance when an Update started it, waits for a later one.
    if (slot.stopped || !slot.handle || frame <= slot.startedFrame) continue;
    bool due = false;
    switch (slot.kind) {
      case WaitKind::Seconds:
        // A wait ending at 2.0 is due at 1.999995, as the gap of 0.000005 is within the tolerance.
        due = time.time + kTimeTolerance >= slot.wakeTime;
        break;
      case WaitKind::RealSeconds:
        due = time.unscaledTime + kTimeTolerance >= slot.wakeTime;
        break;
      case WaitKind::Frames:
        // A wait of 30 frames parked in frame 10 ends in frame 40, but if the step length changes
        // in frame 15 it ends there.
        due = frame >= slot.wakeFrame || stepChangedFrame_ > slot.startedFrame;
        break;
      case WaitKind::NextFrame:
      case WaitKind::None:
        due = true;
        break;
    }
    // Resume may grow routines_ and move its slots, so the slot reference must not be used after
    // this call.
    if (due) Resume(i);
  }
  routineCursor_ = static_cast<std::uint64_t>(-1);
  // Stopped slots go only after the walk, because Resume and runningSlot_ address slots by index.
  if (routinesDirty_) {
    std::erase_if(routines_, [](const RoutineSlot& s) { return s.stopped; });
    routinesDirty_ = false;
  }
}

void World::RunInvokes() {
  const std::uint64_t frame = time.frameCount;
  const std::size_t count = invokes_.size();
  for (std::size_t i = 0; i < count; ++i) {
    InvokeSlot& slot = invokes_[i];
    // The frame check makes a call with a delay of 0 wait for a later frame than the one it was
    // made in.
    if (slot.cancelled || frame <= slot.madeFrame || time.time + kTimeTolerance < slot.dueTime) continue;
    // Take the call out first: it may make more delayed calls and grow the list.
    std::function<void()> fn = std::move(slot.fn);
    // The slot is closed and the owner's count lowered before the call runs, so if the call tears
    // down its owner, CancelInvokesOf does not count it again.
    slot.cancelled = true;
    --slot.owner->pendingInvokes_;
    invokesDirty_ = true;
    fn();
  }
  if (invokesDirty_) {
    std::erase_if(invokes_, [](const InvokeSlot& s) { return s.cancelled; });
    invokesDirty_ = false;
  }
}

void World::RunDestroys() {
  // OnDestroy hooks may queue more objects or components, so this repeats until both queues are
  // empty.
  while (!pendingDestroy_.empty() || !pendingComponentDestroy_.empty()) {
    std::vector<Ref<Component>> components;
    components.swap(pendingComponentDestroy_);
    for (const Ref<Component>& ref : components) {
      Component* c = ref.Get();
      if (c == nullptr) continue;
      SceneObject& owner = c->gameObject();
      // The hooks run while the component is still in its object's list; only the EraseIf below
      // frees it.
      TearDownComponent(*c);
      owner.NoteTreeChange();
      owner.components_.EraseIf([c](const auto& owned) { return owned.get() == c; });
    }

    std::vector<Ref<SceneObject>> batch;
    batch.swap(pendingDestroy_);
    std::vector<SceneObject*> objects;
    for (const Ref<SceneObject>& ref : batch) {
      if (SceneObject* o = ref.Get(); o != nullptr && !o->tornDown_) objects.push_back(o);
    }
    // Tear everything down before freeing anything, and free only the topmost objects:
    // an object queued together with one of its ancestors goes with that ancestor.
    std::vector<SceneObject*> topmost;
    for (SceneObject* o : objects) {
      const bool ancestorQueued = std::any_of(
          objects.begin(), objects.end(), [o](SceneObject* other) { return other != o && o->IsDescendantOf(*other); });
      if (!ancestorQueued) topmost.push_back(o);
    }
    for (SceneObject* o : topmost) TearDown(*o);
    for (SceneObject* o : topmost) {
      if (o->parent_ != nullptr) {
        o->parent_->DetachChild(*o);  // freed here
      } else {
        auto& roots = o->scene_->roots_;
        std::erase_if(roots, [o](const auto& r) { return r.get() == o; });
        NoteRootsChanged();
      }
    }
  }
  // Compacts only when more than 256 entries are empty and they make up over a quarter of the
  // list: 300 empty ones out of 1000 qualify, 300 out of 2000 do not. The remaining components
  // keep their relative update order.
  if (nullUpdateEntries_ > 256 && nullUpdateEntries_ * 4 > updateOrder_.size()) {
    std::erase(updateOrder_, nullptr);
    readyBits_.assign((updateOrder_.size() + 63) / 64, 0);
    for (std::size_t i = 0; i < updateOrder_.size(); ++i) {
      Component* c = updateOrder_[i];
      c->updateSlot_ = static_cast<std::uint32_t>(i);
      // The bits are rebuilt from the component's flags, not carried over, so one that was put to
      // sleep is ready again after a compaction.
      SetReadyBit(i, c->running_ && c->started_ && c->updates_);
    }
    nullUpdateEntries_ = 0;
  }
}

// ---------------------------------------------------------------------------------------
// Lifecycle

void World::Register(Component& c) {
  // The slot is the index in updateOrder_, so components update in the order they were registered.
  // The new bit is clear until SetReady sets it; the 65th entry adds a second word.
  c.updateSlot_ = static_cast<std::uint32_t>(updateOrder_.size());
  updateOrder_.push_back(&c);
  if (updateOrder_.size() > readyBits_.size() * 64) readyBits_.push_back(0);
  ++liveComponents_;
  for (const auto& index : indexes_) index->Offer(c);
}

// A new index is first filled from the trees of both scenes, inactive objects included. From then
// on Register offers it new components and TearDownComponent removes them.
const ComponentIndex& World::AddIndex(std::type_index type, ComponentIndex::Matcher matches) {
  auto& index = *indexes_.emplace_back(std::make_unique<ComponentIndex>(type, matches));
  const std::function<void(SceneObject&)> gather = [&](SceneObject& o) {
    for (const auto& c : o.components_) {
      if (!c->destroyed_) index.Offer(*c);
    }
    for (const auto& child : o.children_) gather(*child);
  };
  ForEachRoot(gather);
  return index;
}

// Handles this object's own components only; callers go through the tree themselves. Sizes are
// read on each pass because Awake may add components, and awoken_ keeps Awake to one call per
// component.
void World::Awaken(SceneObject& object) {
  if (!object.live_ || !object.activeInHierarchy_ || object.tornDown_) return;
  for (std::size_t i = 0; i < object.components_.size(); ++i) {
    Component& c = *object.components_[i];
    if (c.destroyed_) continue;
    if (!c.awoken_) {
      c.awoken_ = true;
      c.Awake();
    }
    // Awake may have switched the object off again.
    if (!object.activeInHierarchy_) return;
    RunEnable(c);
  }
}

void World::RunEnable(Component& c) {
  SceneObject& o = c.gameObject();
  if (c.running_ || !c.awoken_ || !c.enabled_ || c.destroyed_ || !o.activeInHierarchy_ || !o.live_) return;
  c.running_ = true;
  // Set before OnEnable, so that an OnEnable that puts the component to sleep has the last word.
  if (c.started_) SetReady(c, true);
  c.OnEnable();
  // OnEnable may have disabled the component again, hence the second look at running_.
  // startQueued_ prevents a double entry when it is toggled before its Start.
  if (!c.started_ && !c.startQueued_ && c.running_) {
    c.startQueued_ = true;
    pendingStarts_.push_back(&c);
  }
}

// started_ stays set, so a component that has started does not get a second Start when it is
// enabled again.
void World::RunDisable(Component& c) {
  if (!c.running_) return;
  c.running_ = false;
  SetReady(c, false);
  c.OnDisable();
}

// The order matters: OnDisable, then its routines and delayed calls end, then OnDestroy, which
// runs only if Awake did. The component is marked destroyed after its hooks, and a repeated call
// returns at once.
void World::TearDownComponent(Component& c) {
  if (c.destroyed_) return;
  RunDisable(c);
  StopRoutinesOf(c);
  CancelInvokesOf(c);
  if (c.awoken_) c.OnDestroy();
  c.destroyed_ = true;
  c.MarkTornDown();
  c.messageHandlers_.reset();
  if (c.updateSlot_ != kNoSlot) {
    updateOrder_[c.updateSlot_] = nullptr;
    SetReadyBit(c.updateSlot_, false);
    c.updateSlot_ = kNoSlot;
    ++nullUpdateEntries_;
  }
  // The queue entry is replaced by nullptr, which RunStarts skips; otherwise it would point to a
  // freed component.
  if (c.startQueued_) std::replace(pendingStarts_.begin(), pendingStarts_.end(), &c, static_cast<Component*>(nullptr));
  --liveComponents_;
  for (const auto& index : indexes_) index->Remove(c);
}

// An object is disabled before its children are torn down, and gets its OnDestroy after theirs.
// Nothing is freed here: the callers do that once the whole tree is done.
void World::TearDown(SceneObject& object) {
  if (object.tornDown_) return;
  object.tornDown_ = true;
  for (std::size_t i = 0; i < object.components_.size(); ++i) {
    RunDisable(*object.components_[i]);
    StopRoutinesOf(*object.components_[i]);
  }
  for (std::size_t i = 0; i < object.children_.size(); ++i) TearDown(*object.children_[i]);
  for (std::size_t i = 0; i < object.components_.size(); ++i) TearDownComponent(*object.components_[i]);
  object.MarkTornDown();
}

void World::Destroy(SceneObject& object) {
  if (object.destroyQueued_ || object.tornDown_) return;
  object.destroyQueued_ = true;
  pendingDestroy_.emplace_back(&object);
}

void World::Destroy(Component& component) {
  if (component.destroyed_) return;
  for (const auto& queued : pendingComponentDestroy_) {
    if (queued == &component) return;
  }
  pendingComponentDestroy_.emplace_back(&component);
}

// Without a parent the object joins the active scene. If its destination is not live yet, as
// during a scene build, no hooks run here and RunSceneLoad awakens it later.
SceneObject& World::Instantiate(const Template& tmpl, SceneObject* parent, std::string name) {
  Scene* scene = parent != nullptr ? parent->scene_ : active_.get();
  auto object = std::make_unique<SceneObject>(*this, scene, std::move(name));
  SceneObject& root = *object;
  // The template assembles the tree first; lifecycle hooks run once it is complete.
  tmpl(root);
  if (parent != nullptr) {
    root.parent_ = parent;
    root.transform.ParentChanged();
    parent->children_.push_back(std::move(object));
    parent->NoteTreeChange();
  } else {
    scene->roots_.push_back(std::move(object));
    NoteRootsChanged();
  }
  std::vector<SceneObject*> order;
  MarkLiveTree(root, order);
  // Set the active flags of the whole tree from its new place before anything wakes up.
  root.ResetActiveFlags(parent == nullptr || parent->activeInHierarchy_);
  const bool destinationLive = parent != nullptr ? parent->live_ : scene->live_;
  if (destinationLive) {
    for (SceneObject* o : order) o->live_ = true;
    // Held as Refs because a hook may tear down objects further along the list; those are then
    // skipped.
    for (const Ref<SceneObject>& o : std::vector<Ref<SceneObject>>(order.begin(), order.end())) {
      if (o) Awaken(*o.Get());
    }
  }
  return root;
}

// ---------------------------------------------------------------------------------------
// Scenes

void World::RegisterScene(int index, std::string name, SceneBuilder builder) {
  scenes_[index] = {std::move(name), std::move(builder)};
}

// Only notes the request; the last valid one before the load wins. An unknown index leaves an
// earlier request in place.
void World::LoadScene(int index) {
  if (!scenes_.contains(index)) {
    LogWarning("no scene with index " + std::to_string(index));
    return;
  }
  pendingLoad_ = index;
}

void World::LoadScene(std::string_view name) {
  for (const auto& [index, entry] : scenes_) {
    if (entry.first == name) {
      pendingLoad_ = index;
      return;
    }
  }
  LogWarning("no scene named " + std::string(name));
}

// Frees the active scene's objects before it returns, so it must not be called from one of their
// hooks.
void World::LoadSceneNow(int index) {
  LoadScene(index);
  RunDestroys();
  RunSceneLoad();
}

void World::RunSceneLoad() {
  if (pendingLoad_ < 0) return;
  // Taken out before any hook or builder runs, so a LoadScene called by one of them is kept for
  // the next RunSceneLoad.
  const int index = std::exchange(pendingLoad_, -1);
  UnloadScene(*active_);
  EndSceneServices();
  // Released before the builder runs, so a pause requested while the new scene is built stays
  // held.
  timeControl.ReleaseAll();
  const auto& [name, builder] = scenes_.at(index);
  active_ = std::make_unique<Scene>(*this, index, name);
  NoteRootsChanged();
  builder(*active_);
  active_->live_ = true;
  std::vector<SceneObject*> order;
  for (std::size_t i = 0; i < active_->roots_.size(); ++i) MarkLiveTree(*active_->roots_[i], order);
  for (SceneObject* o : order) o->live_ = true;
  for (const Ref<SceneObject>& o : std::vector<Ref<SceneObject>>(order.begin(), order.end())) {
    if (o) Awaken(*o.Get());
  }
}

void World::UnloadScene(Scene& scene) {
  // All trees are torn down before the first is freed, so hooks can still reach objects under
  // other roots.
  for (std::size_t i = 0; i < scene.roots_.size(); ++i) TearDown(*scene.roots_[i]);
  scene.roots_.clear();
  NoteRootsChanged();
  RunDestroys();
}

void World::EndSceneServices() {
  // Moved out first: a service's destructor may look for the others.
  auto ending = std::move(sceneServices_);
  sceneServices_.clear();
  ending.clear();
}

void World::DontDestroyOnLoad(SceneObject& object) {
  if (object.scene_ == persistent_.get()) return;
  // Only roots change scenes, so a child leaves its parent first. The object itself stays at the
  // same address, and its hooks do not run again.
  if (object.parent_ != nullptr) object.SetParent(nullptr);
  auto& roots = object.scene_->roots_;
  const auto it = std::find_if(roots.begin(), roots.end(), [&](const auto& r) { return r.get() == &object; });
  if (it == roots.end()) return;
  std::unique_ptr<SceneObject> owned = std::move(*it);
  roots.erase(it);
  std::vector<SceneObject*> order;
  MarkLiveTree(*owned, order);
  for (SceneObject* o : order) o->scene_ = persistent_.get();
  persistent_->roots_.push_back(std::move(owned));
  NoteRootsChanged();
}

// Visits the active scene before the persistent one, so a match in the active scene wins in the
// searches below. The callback cannot stop the walk, which is why they test whether something was
// found already.
void World::ForEachRoot(const std::function<void(SceneObject&)>& fn) const {
  for (const Scene* scene : {active_.get(), persistent_.get()}) {
    for (std::size_t i = 0; i < scene->roots_.size(); ++i) {
      if (!scene->roots_[i]->tornDown_) fn(*scene->roots_[i]);
    }
  }
}

namespace {
// Depth first, an object before its children. Unless includeInactive is set, an inactive object
// hides its whole subtree.
SceneObject* FindInTree(SceneObject& o, const std::function<bool(const SceneObject&)>& match, bool includeInactive) {
  if (!includeInactive && !o.activeInHierarchy()) return nullptr;
  if (match(o)) return &o;
  for (std::size_t i = 0; i < o.childCount(); ++i) {
    if (SceneObject* found = FindInTree(o.child(i), match, includeInactive)) return found;
  }
  return nullptr;
}
}  // namespace

SceneObject* World::FindObject(std::string_view name, bool includeInactive) const {
  SceneObject* found = nullptr;
  ForEachRoot([&](SceneObject& root) {
    if (found == nullptr)
      found = FindInTree(
          root, [&](const SceneObject& o) { return o.name == name; }, includeInactive);
  });
  return found;
}

SceneObject* World::FindWithTag(std::string_view tag) const {
  SceneObject* found = nullptr;
  ForEachRoot([&](SceneObject& root) {
    if (found == nullptr)
      found = FindInTree(
          root, [&](const SceneObject& o) { return o.tag == tag; }, false);
  });
  return found;
}

// A kept object is used only while it exists, still has the tag and is active; otherwise a full
// search replaces it. As long as it qualifies it is returned, even if a fresh search would now
// meet another object first.
SceneObject* World::FindWithTagKept(std::string_view tag) {
  for (const auto& [keptTag, object] : keptByTag_) {
    if (keptTag == tag && object && object->tag == tag && object->activeInHierarchy()) return object.Get();
  }
  SceneObject* found = FindWithTag(tag);
  if (found != nullptr) KeepFound(keptByTag_, tag, *found);
  return found;
}

SceneObject* World::FindObjectKept(std::string_view name, bool includeInactive) {
  // Two lists, because the same name can lead to an inactive object in one kind of search and to
  // an active one in the other.
  auto& kept = includeInactive ? keptByNameAny_ : keptByName_;
  for (const auto& [keptName, object] : kept) {
    if (keptName == name && object && object->name == name && (includeInactive || object->activeInHierarchy()))
      return object.Get();
  }
  SceneObject* found = FindObject(name, includeInactive);
  if (found != nullptr) KeepFound(kept, name, *found);
  return found;
}

void World::KeepFound(std::vector<std::pair<std::string, Ref<SceneObject>>>& kept, std::string_view key,
                      SceneObject& found) {
  for (auto& [keptKey, object] : kept) {
    if (keptKey == key) {
      object = &found;
      return;
    }
  }
  kept.emplace_back(std::string(key), Ref<SceneObject>(&found));
}

SceneObject* World::FindPath(std::string_view path) const {
  const std::size_t slash = path.find('/');
  const std::string_view rootName = path.substr(0, slash);
  SceneObject* found = nullptr;
  ForEachRoot([&](SceneObject& root) {
    // "Canvas/HUD/money" looks for a root "Canvas" and then for "HUD/money" below it. If that
    // fails, another root with the same name is tried.
    if (found != nullptr || root.name != rootName) return;
    found = slash == std::string_view::npos ? &root : root.Find(path.substr(slash + 1));
  });
  return found;
}

// True means the target was found, not that anything on it handled the message.
bool World::SendMessage(std::string_view objectName, std::string_view message, std::string_view argument) {
  SceneObject* target = FindObject(objectName);
  if (target == nullptr) return false;
  target->SendMessage(message, argument);
  return true;
}

std::uint64_t World::AddSystem(std::function<void(float)> step) {
  // Both lists draw on one counter, so RemoveSystem can find an entry by id without being told
  // which list it is in.
  const std::uint64_t id = nextSystemId_++;
  systems_.push_back({id, std::move(step)});
  return id;
}

std::uint64_t World::AddFrameStart(std::function<void(float)> step) {
  const std::uint64_t id = nextSystemId_++;
  frameStarts_.push_back({id, std::move(step)});
  return id;
}

void World::RemoveSystem(std::uint64_t id) {
  for (auto* list : {&systems_, &frameStarts_}) {
    for (auto& s : *list) {
      if (s.id == id) s.step = nullptr;  // erased after its phase
    }
  }
}

// ---------------------------------------------------------------------------------------
// Routines and delayed calls

RoutineHandle World::StartRoutine(Component& owner, Routine routine) {
  // From here the world owns the coroutine frame, and each path has to destroy it once.
  Routine::Handle h = routine.Release();
  if (!h) return {};
  if (owner.destroyed_ || !owner.gameObject().activeInHierarchy()) {
    // Like any routine of an inactive object, it never runs.
    h.destroy();
    return {};
  }
  RoutineSlot slot;
  slot.id = nextRoutineId_++;
  slot.owner = &owner;
  slot.handle = h;
  ++owner.liveRoutines_;
  routines_.push_back(slot);
  const RoutineHandle handle{slot.id};
  // The first step runs at once, up to the first wait, so the routine may already be over when the
  // caller gets the handle.
  Resume(routines_.size() - 1);
  return handle;
}

void World::Resume(std::size_t slotIndex) {
  routines_[slotIndex].running = true;
  const Routine::Handle h = routines_[slotIndex].handle;
  // Saved and restored because steps nest: a routine that starts another one is again the running
  // one when the inner step returns.
  const std::size_t outer = std::exchange(runningSlot_, slotIndex);
  h.resume();
  runningSlot_ = outer;
  // The list may have grown during the step; the index is still valid.
  RoutineSlot& slot = routines_[slotIndex];
  slot.running = false;
  if (h.done() || slot.stopped) {
    h.destroy();
    slot.handle = {};
    // If the routine was stopped during its step, whoever stopped it has already lowered the
    // owner's count.
    if (!slot.stopped) --slot.owner->liveRoutines_;
    slot.stopped = true;
    routinesDirty_ = true;
    return;
  }
  Park(slot);
}

// Copies the wait the routine asked for into its slot. Seconds become an absolute time on the
// matching clock and frames an absolute number: 5 frames asked for in frame 100 give 105.
void World::Park(RoutineSlot& slot) {
  auto& promise = slot.handle.promise();
  slot.kind = promise.wait;
  slot.startedFrame = time.frameCount;
  switch (promise.wait) {
    case WaitKind::Seconds:
      slot.wakeTime = time.time + promise.seconds;
      break;
    case WaitKind::RealSeconds:
      slot.wakeTime = time.unscaledTime + promise.seconds;
      break;
    case WaitKind::Frames:
      slot.wakeTime = 0.0;
      slot.wakeFrame = time.frameCount + promise.frames;
      break;
    case WaitKind::NextFrame:
    case WaitKind::None:
      slot.wakeTime = 0.0;
      break;
  }
  // Reset so that a later suspension that sets no wait resumes in the next frame and does not
  // repeat this one.
  promise.wait = WaitKind::None;
}

void World::StopRoutine(RoutineHandle handle) {
  if (!handle.Valid()) return;
  for (auto& slot : routines_) {
    if (slot.id != handle.id || slot.stopped) continue;
    slot.stopped = true;
    --slot.owner->liveRoutines_;
    routinesDirty_ = true;
    // A routine that is running right now is discarded when its step returns.
    if (!slot.running && slot.handle) {
      slot.handle.destroy();
      slot.handle = {};
    }
  }
}

void World::StopRoutinesOf(const Component& owner) {
  // A routine that switches its own object off (a tween at the end of its pass) is found
  // without a search; with it the owner's last one, often.
  if (runningSlot_ != kNoneRunning && owner.liveRoutines_ > 0) {
    RoutineSlot& slot = routines_[runningSlot_];
    if (slot.owner == &owner && !slot.stopped) {
      // Its coroutine frame is still executing and cannot be destroyed here; Resume does that when
      // the step returns.
      slot.stopped = true;
      --slot.owner->liveRoutines_;
      routinesDirty_ = true;
    }
  }
  // From the newest: a component that stops its own routines (a panel switching itself off
  // at the end of its animation) mostly started them lately, and the search ends with the
  // last one it has.
  for (std::size_t i = routines_.size(); i > 0 && owner.liveRoutines_ > 0; --i) {
    RoutineSlot& slot = routines_[i - 1];
    if (slot.owner != &owner || slot.stopped) continue;
    slot.stopped = true;
    --slot.owner->liveRoutines_;
    routinesDirty_ = true;
    if (!slot.running && slot.handle) {
      slot.handle.destroy();
      slot.handle = {};
    }
  }
}

// The time is on the clock of the wait, game time for Seconds and real time for RealSeconds. Waits
// by frame and stopped routines give nullopt.
std::optional<double> World::WakeTime(RoutineHandle handle) const {
  for (const auto& slot : routines_) {
    if (slot.id == handle.id && !slot.stopped) {
      if (slot.kind == WaitKind::Seconds || slot.kind == WaitKind::RealSeconds) return slot.wakeTime;
      return std::nullopt;
    }
  }
  return std::nullopt;
}

// wakeTime is absolute, on the same clock WakeTime reports. It holds for the current wait only, as
// the next Park overwrites it.
bool World::SetWakeTime(RoutineHandle handle, double wakeTime) {
  for (auto& slot : routines_) {
    if (slot.id != handle.id || slot.stopped) continue;
    if (slot.kind != WaitKind::Seconds && slot.kind != WaitKind::RealSeconds) return false;
    slot.wakeTime = wakeTime;
    return true;
  }
  return false;
}

std::optional<double> World::DueTime(InvokeHandle handle) const {
  for (const auto& slot : invokes_) {
    if (slot.id == handle.id && !slot.cancelled) return slot.dueTime;
  }
  return std::nullopt;
}

bool World::SetDueTime(InvokeHandle handle, double dueTime) {
  for (auto& slot : invokes_) {
    if (slot.id != handle.id || slot.cancelled) continue;
    slot.dueTime = dueTime;
    return true;
  }
  return false;
}

std::uint64_t World::LastTurn(RoutineHandle handle) const {
  // Ids grow with each start and erasing keeps the order, so comparing ids shows whether the
  // routine phase has gone past this one.
  const bool passed = routinePhaseFrame_ == time.frameCount && handle.id <= routineCursor_;
  return passed ? time.frameCount : time.frameCount - 1;
}

void World::Hurry(RoutineHandle handle) {
  for (std::size_t i = routines_.size(); i > 0; --i) {
    RoutineSlot& slot = routines_[i - 1];
    if (slot.id != handle.id) continue;
    // Makes the wait due at the next chance, though RunRoutines still allows no second step in the
    // same frame. Waits in seconds are left alone.
    if (slot.kind == WaitKind::Frames) slot.wakeFrame = 0;
    return;
  }
}

std::size_t World::RoutineCount() const {
  return static_cast<std::size_t>(
      std::count_if(routines_.begin(), routines_.end(), [](const auto& s) { return !s.stopped; }));
}

InvokeHandle World::Invoke(Component& owner, std::function<void()> fn, double seconds) {
  InvokeSlot slot;
  slot.id = nextInvokeId_++;
  slot.owner = &owner;
  slot.fn = std::move(fn);
  // Due in game time, so a delayed call does not come closer while the game is paused.
  slot.dueTime = time.time + seconds;
  slot.madeFrame = time.frameCount;
  ++owner.pendingInvokes_;
  invokes_.push_back(std::move(slot));
  return {invokes_.back().id};
}

void World::CancelInvoke(InvokeHandle handle) {
  for (auto& slot : invokes_) {
    if (slot.id == handle.id && !slot.cancelled) {
      slot.cancelled = true;
      --slot.owner->pendingInvokes_;
      // Frees what the call captured right away; the slot itself stays until RunInvokes, which may
      // be walking the list now.
      slot.fn = nullptr;
      invokesDirty_ = true;
    }
  }
}

void World::CancelInvokesOf(const Component& owner) {
  if (owner.pendingInvokes_ == 0) return;
  for (auto& slot : invokes_) {
    if (slot.owner == &owner && !slot.cancelled) {
      slot.cancelled = true;
      --slot.owner->pendingInvokes_;
      slot.fn = nullptr;
      invokesDirty_ = true;
    }
  }
}

// Already false while the call itself runs, because RunInvokes closes the slot first.
bool World::IsInvokePending(InvokeHandle handle) const {
  return std::any_of(invokes_.begin(), invokes_.end(),
                     [&](const InvokeSlot& s) { return s.id == handle.id && !s.cancelled; });
}

}  // namespace engine
