#pragma once
// Base of every behaviour attached to a scene object.
//
// Lifecycle hooks, in the order they fire for one component:
//   Awake      once, when its object is first live and active in the hierarchy
//              (at instantiation, at scene load, or at the first activation of an inactive object);
//   OnEnable   after Awake, and whenever it becomes enabled and active again;
//   Start      once, before its first Update, in the frame loop's start phase;
//   Update     every frame while enabled and active; per-frame work is opt-in: a component
//              that does not override Update leaves the update list after its first frame
//              (an override must not call the base Update);
//   OnDisable  when it stops being enabled and active (also before teardown);
//   OnDestroy  once, at teardown (only for components that had their Awake).

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/Object.h"
#include "engine/Routine.h"

namespace engine {

class SceneObject;
class Transform;
class World;
struct Time;
class Random;

class Component : public Object {
 public:
  Component() = default;
  ~Component() override = default;

  [[nodiscard]] SceneObject& gameObject() const { return *owner_; }
  [[nodiscard]] Transform& transform() const;
  [[nodiscard]] World& world() const;
  [[nodiscard]] const Time& time() const;
  [[nodiscard]] Random& random() const;

  [[nodiscard]] bool enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  [[nodiscard]] bool isActiveAndEnabled() const;

  // Staged routines owned by this component (see Routine.h for the exact contract).
  RoutineHandle StartRoutine(Routine routine);
  void StopRoutine(RoutineHandle handle);
  void StopAllRoutines();

  // Calls `fn` once after `seconds` of scaled game time; the handle cancels it.
  InvokeHandle Invoke(std::function<void()> fn, double seconds);
  void CancelInvoke(InvokeHandle handle);
  [[nodiscard]] bool IsInvokePending(InvokeHandle handle) const;

  // Named messages sent to this component's object (`SceneObject::SendMessage`).
  void OnMessage(std::string name, std::function<void(std::string_view)> handler);

  // Update again from the next update phase that has not passed it yet (at once if the
  // frame's update phase is still before it). For whoever knows that a sleeping component
  // has work again.
  void WakeUpdates();

 protected:
  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void Update() { updates_ = false; }
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  // Per-frame work that can wait: no Update until WakeUpdates, or until the component is
  // switched off and on again (waking early costs one Update and must be harmless).
  void SleepUpdates();
  // The same, and woken on the first frame whose frame time differs from this one's.
  void SleepUpdatesUntilNewStep();

 private:
  friend class SceneObject;
  friend class World;

  using MessageHandlers = std::vector<std::pair<std::string, std::function<void(std::string_view)>>>;

  // The flags come first, where they fill the end of the base: an employee alone carries
  // some fifty components.
  bool updates_ = true;  // false once it is known not to need Update
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool startQueued_ = false;
  bool running_ = false;  // enabled, active and awoken: OnEnable has fired without OnDisable
  bool destroyed_ = false;
  std::uint32_t updateSlot_ = 0;  // index in the world's update list, in creation order
  SceneObject* owner_ = nullptr;
  // Routines and delayed calls of this component still pending in the world: stopping or
  // cancelling those of a component that has none costs nothing (switching panels off and
  // tearing a scene down do it for every component).
  std::uint32_t liveRoutines_ = 0;
  std::uint32_t pendingInvokes_ = 0;
  // Made by the first handler: few components take messages.
  std::unique_ptr<MessageHandlers> messageHandlers_;
};

}  // namespace engine
