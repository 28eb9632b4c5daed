#pragma once
// The world runs the scenes of one game session on a single thread.
//
// Order of one `Tick(dt)`; the game relies on it:
//   1. Clock: dt is clamped to `maxDeltaTime` (a laptop waking from sleep must not simulate an
//      hour in one frame), scaled by `time.timeScale` (which `timeControl` owns), and added to
//      the clocks.
//   1b. Frame-start steppers added with `AddFrameStart` (wake what sleeps through its Update).
//   2. Start: every component that is enabled and active and has not started gets `Start`,
//      in the order it was enabled; components enabled by a `Start` start in the same phase.
//   3. Update: every started, enabled and active component in creation order, but for those
//      sleeping (Component::SleepUpdates) until something wakes them. Components created
//      during this phase have their Start and first Update in the next frame.
//   4. Systems: steppers added with `AddSystem` (navigation agents move here).
//   5. Routines that are due resume, in the order they were started; then delayed calls that
//      are due run, in the order they were made. Nothing started in this phase resumes in it.
//   6. Teardown of destroyed objects (OnDisable, OnDestroy, then memory), then a queued scene
//      load (the old scene is torn down and its scene services end, every pause request is
//      released, the new scene is built and awoken; its Starts run next frame).

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/ComponentIndex.h"
#include "engine/Prefs.h"
#include "engine/Random.h"
#include "engine/Routine.h"
#include "engine/SceneObject.h"
#include "engine/Time.h"
#include "engine/TimeControl.h"

namespace engine {

class World;

// An object template: a function that fills in a fresh root object.
using Template = std::function<void(SceneObject& root)>;

class Scene {
 public:
  Scene(World& world, int index, std::string name) : world_(&world), index_(index), name_(std::move(name)) {}
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  [[nodiscard]] int index() const { return index_; }
  [[nodiscard]] const std::string& name() const { return name_; }
  [[nodiscard]] World& world() const { return *world_; }
  [[nodiscard]] const std::vector<std::unique_ptr<SceneObject>>& roots() const { return roots_; }

  // A new root object. Inside a scene builder it awakes with the scene; later at once.
  SceneObject& CreateObject(std::string name);

 private:
  friend class World;
  friend class SceneObject;
  World* world_;
  int index_;
  std::string name_;
  std::vector<std::unique_ptr<SceneObject>> roots_;
  bool live_ = false;
};

using SceneBuilder = std::function<void(Scene&)>;

struct WorldConfig {
  std::uint64_t seed = 1;
  float maxDeltaTime = 0.1f;
};

class World {
 public:
  explicit World(WorldConfig config = {}, std::unique_ptr<Prefs> prefs = nullptr);
  ~World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  void Tick(float dt);

  Time time;
  TimeControl timeControl{time};
  Random random;
  [[nodiscard]] Prefs& prefs() { return *prefs_; }
  [[nodiscard]] const WorldConfig& config() const { return config_; }

  // Scenes by index and name; loading happens at the end of the frame.
  void RegisterScene(int index, std::string name, SceneBuilder builder);
  void LoadScene(int index);
  void LoadScene(std::string_view name);
  // Loads the queued scene immediately; for start-up and tests, never from a component.
  void LoadSceneNow(int index);
  [[nodiscard]] Scene* activeScene() const { return active_.get(); }
  [[nodiscard]] Scene& persistentScene() const { return *persistent_; }
  [[nodiscard]] bool IsSceneLoadQueued() const { return pendingLoad_ >= 0; }
  // Keeps a root object alive across scene loads.
  void DontDestroyOnLoad(SceneObject& root);

  // Clones a template under `parent` (or as a root of the active scene) and awakes it.
  SceneObject& Instantiate(const Template& tmpl, SceneObject* parent = nullptr, std::string name = {});
  // Deferred to the end of the frame; the object and its subtree are torn down together.
  void Destroy(SceneObject& object);
  void Destroy(Component& component);

  // Look-ups across the loaded scenes (the active one, then the persistent one).
  [[nodiscard]] SceneObject* FindObject(std::string_view name, bool includeInactive = false) const;
  [[nodiscard]] SceneObject* FindWithTag(std::string_view tag) const;
  // The same searches, for objects that are the only ones of their name or tag (the main
  // camera, a store of panels): what was found is kept and given again, without a search,
  // as long as it lives, keeps that name or tag and (unless inactive ones are asked for)
  // stays active.
  [[nodiscard]] SceneObject* FindWithTagKept(std::string_view tag);
  [[nodiscard]] SceneObject* FindObjectKept(std::string_view name, bool includeInactive = false);
  // Finds by path from a root: "Canvas/HUD/money".
  [[nodiscard]] SceneObject* FindPath(std::string_view path) const;
  template <class T>
  [[nodiscard]] T* FindObjectOfType(bool includeInactive = false) const {
    T* found = nullptr;
    ForEachRoot([&](SceneObject& root) {
      if (found == nullptr) found = root.GetComponentInChildren<T>(includeInactive);
    });
    return found;
  }
  void ForEachRoot(const std::function<void(SceneObject&)>& fn) const;

  // Sends a named message to the first active object with that name.
  bool SendMessage(std::string_view objectName, std::string_view message, std::string_view argument = {});

  // A stepper run every frame in the systems phase; remove with the returned id.
  std::uint64_t AddSystem(std::function<void(float dt)> step);
  // A stepper run every frame right after the clock, before Start and Update (what it
  // wakes updates in this frame); removed with RemoveSystem as well.
  std::uint64_t AddFrameStart(std::function<void(float dt)> step);
  void RemoveSystem(std::uint64_t id);

  // A world-wide subsystem (navigation, for instance), made on first use from `World&`
  // and kept until the world goes.
  template <class T>
  [[nodiscard]] T& Service() {
    auto& slot = services_[std::type_index(typeid(T))];
    if (!slot) slot = std::shared_ptr<void>(std::make_shared<T>(*this));
    return *static_cast<T*>(slot.get());
  }
  template <class T>
  [[nodiscard]] T* FindService() const {
    const auto it = services_.find(std::type_index(typeid(T)));
    return it != services_.end() ? static_cast<T*>(it->second.get()) : nullptr;
  }
  // A subsystem of the active scene, made on first use from `World&`; it ends right after
  // that scene has been torn down (every component of the scene is gone by then), or with
  // the world.
  template <class T>
  [[nodiscard]] T& SceneService() {
    auto& slot = sceneServices_[std::type_index(typeid(T))];
    if (!slot) slot = std::shared_ptr<void>(std::make_shared<T>(*this));
    return *static_cast<T*>(slot.get());
  }
  template <class T>
  [[nodiscard]] T* FindSceneService() const {
    const auto it = sceneServices_.find(std::type_index(typeid(T)));
    return it != sceneServices_.end() ? static_cast<T*>(it->second.get()) : nullptr;
  }

  // When a waiting routine or a delayed call is due, in the clock its wait counts (game or
  // real seconds); none once it has ended. Setting it is for restoring a saved game, whose
  // waits must end at the very moment they would have ended.
  [[nodiscard]] std::optional<double> WakeTime(RoutineHandle handle) const;
  bool SetWakeTime(RoutineHandle handle, double wakeTime);
  [[nodiscard]] std::optional<double> DueTime(InvokeHandle handle) const;
  bool SetDueTime(InvokeHandle handle, double dueTime);

  // The last frame in whose routine phase this routine has had its turn (been resumed or
  // passed over as not due): this frame once the phase has reached it, else the frame
  // before. A routine that sleeps through frames it could have run replays them up to here.
  [[nodiscard]] std::uint64_t LastTurn(RoutineHandle handle) const;
  // Ends a `Wait::FramesOrNewStep` of this routine early: it resumes at its next turn.
  void Hurry(RoutineHandle handle);
  // The last frame whose update phase has reached this component's place in the update
  // list (whether it ran or slept there): this frame once the phase has passed it, else the
  // frame before. A component that sleeps through frames it could replay replays up to here.
  [[nodiscard]] std::uint64_t UpdatedThrough(const Component& c) const;
  // Whether this frame's scaled frame time differs from the last one's.
  [[nodiscard]] bool FrameTimeChanged() const { return stepChangedFrame_ == time.frameCount; }

  [[nodiscard]] std::size_t RoutineCount() const;
  [[nodiscard]] std::size_t ComponentCount() const { return liveComponents_; }
  // Components that still get Update every frame (the rest have no per-frame work).
  [[nodiscard]] std::size_t UpdatingComponentCount() const;
  [[nodiscard]] std::size_t UpdateListSize() const { return updateOrder_.size(); }

  // Changes whenever an object or a component is added or removed, switched on or off, or
  // an object moves to another parent: what a host found in the scene holds until then.
  // Each object keeps the same for its own subtree (SceneObject::treeRevision).
  [[nodiscard]] std::uint64_t structureRevision() const { return structureRevision_; }
  // Never shared by two worlds of one process, even one made where another was.
  [[nodiscard]] std::uint64_t id() const { return id_; }

  // The live components of type T, kept from now on; the first call for a type gathers
  // those already there.
  template <class T>
  [[nodiscard]] const ComponentIndex& Index() {
    for (const auto& index : indexes_) {
      if (index->type() == std::type_index(typeid(T))) return *index;
    }
    return AddIndex(typeid(T), [](const Component& c) { return dynamic_cast<const T*>(&c) != nullptr; });
  }

 private:
  friend class SceneObject;
  friend class Component;
  friend class Scene;

  struct RoutineSlot {
    std::uint64_t id = 0;
    Component* owner = nullptr;
    Routine::Handle handle{};
    double wakeTime = 0.0;        // scaled or unscaled, by the wait's kind
    std::uint64_t wakeFrame = 0;  // for a wait on frames
    WaitKind kind = WaitKind::None;
    std::uint64_t startedFrame = 0;
    bool running = false;
    bool stopped = false;
  };
  struct InvokeSlot {
    std::uint64_t id = 0;
    Component* owner = nullptr;
    std::function<void()> fn;
    double dueTime = 0.0;
    std::uint64_t madeFrame = 0;
    bool cancelled = false;
  };
  struct System {
    std::uint64_t id;
    std::function<void(float)> step;
  };

  const ComponentIndex& AddIndex(std::type_index type, ComponentIndex::Matcher matches);
  static void KeepFound(std::vector<std::pair<std::string, Ref<SceneObject>>>& kept, std::string_view key,
                        SceneObject& found);
  void NoteRootsChanged() { ++structureRevision_; }

  // Lifecycle plumbing.
  void Awaken(SceneObject& object);
  void RunEnable(Component& c);
  void RunDisable(Component& c);
  void Register(Component& c);
  void TearDown(SceneObject& object);
  void TearDownComponent(Component& c);
  void RunStarts();
  void RunUpdates();
  void RunRoutines();
  void RunInvokes();
  void RunDestroys();
  void RunSceneLoad();
  void UnloadScene(Scene& scene);
  void EndSceneServices();

  // Routines.
  RoutineHandle StartRoutine(Component& owner, Routine routine);
  void StopRoutine(RoutineHandle handle);
  void StopRoutinesOf(const Component& owner);
  void Resume(std::size_t slotIndex);
  void Park(RoutineSlot& slot);
  InvokeHandle Invoke(Component& owner, std::function<void()> fn, double seconds);
  void CancelInvoke(InvokeHandle handle);
  void CancelInvokesOf(const Component& owner);
  [[nodiscard]] bool IsInvokePending(InvokeHandle handle) const;

  WorldConfig config_;
  std::unique_ptr<Prefs> prefs_;
  std::map<int, std::pair<std::string, SceneBuilder>> scenes_;
  std::unique_ptr<Scene> active_;
  std::unique_ptr<Scene> persistent_;
  int pendingLoad_ = -1;

  std::vector<Component*> updateOrder_;  // creation order; torn-down entries become null
  // One bit per entry of updateOrder_: started, enabled and active. The frame loop visits
  // the set bits only, so components of switched-off objects (most of the list) cost
  // nothing per frame.
  std::vector<std::uint64_t> readyBits_;
  void SetReady(Component& c, bool ready);
  void SleepUpdates(Component& c);
  void SleepUpdatesUntilNewStep(Component& c);
  void WakeUpdates(Component& c);
  void SetReadyBit(std::size_t slot, bool ready);
  [[nodiscard]] bool ReadyBit(std::size_t slot) const { return (readyBits_[slot / 64] >> (slot % 64) & 1U) != 0; }
  std::vector<Component*> pendingStarts_;
  std::vector<Ref<SceneObject>> pendingDestroy_;
  std::vector<Ref<Component>> pendingComponentDestroy_;
  std::vector<RoutineSlot> routines_;
  std::vector<InvokeSlot> invokes_;
  std::vector<System> systems_;
  std::vector<System> frameStarts_;
  std::unordered_map<std::type_index, std::shared_ptr<void>> services_;
  std::unordered_map<std::type_index, std::shared_ptr<void>> sceneServices_;
  std::vector<std::unique_ptr<ComponentIndex>> indexes_;
  std::vector<std::pair<std::string, Ref<SceneObject>>> keptByTag_;
  std::vector<std::pair<std::string, Ref<SceneObject>>> keptByName_;
  std::vector<std::pair<std::string, Ref<SceneObject>>> keptByNameAny_;
  std::uint64_t structureRevision_ = 0;
  std::uint64_t id_;
  std::uint64_t nextRoutineId_ = 1;
  std::uint64_t nextInvokeId_ = 1;
  std::uint64_t nextSystemId_ = 1;
  std::size_t liveComponents_ = 0;
  std::size_t nullUpdateEntries_ = 0;
  // The last frame whose scaled frame time differed from the one before (waits on frames
  // end there), and that frame time.
  std::uint64_t stepChangedFrame_ = 0;
  float lastDeltaTime_ = 0.0f;
  // The frame of the routine phase running or last run, and the routine whose turn it is
  // (the largest id once the phase is over).
  std::uint64_t routinePhaseFrame_ = 0;
  std::uint64_t routineCursor_ = 0;
  // The slot of the routine running right now (the innermost one), none outside a step.
  static constexpr std::size_t kNoneRunning = static_cast<std::size_t>(-1);
  std::size_t runningSlot_ = kNoneRunning;
  // The frame of the update phase running or last run, and the slot being updated (the
  // largest once the phase is over); what sleeps until the frame time changes.
  std::uint64_t updatePhaseFrame_ = 0;
  std::size_t updateCursor_ = 0;
  std::vector<Ref<Component>> stepSleepers_;
  bool routinesDirty_ = false;
  bool invokesDirty_ = false;
};

}  // namespace engine
