/*
 * Hands most of a component's requests to the world of its scene object, which runs the routines,
 * delayed calls and updates and holds the time and random source. These calls go through owner_,
 * which starts null, so they work only once it has been set.
 */
#include "engine/Component.h"

#include "engine/SceneObject.h"
#include "engine/World.h"

namespace engine {

Transform& Component::transform() const { return owner_->transform; }
World& Component::world() const { return owner_->world(); }
const Time& Component::time() const { return owner_->world().time; }
Random& Component::random() const { return owner_->world().random; }

void Component::SetEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  // Stored before the world is told, so code run by RunEnable or RunDisable sees the new value,
  // and a nested call with that value returns at once.
  enabled_ = enabled;
  owner_->NoteTreeChange();
  if (enabled) {
    world().RunEnable(*this);
  } else {
    world().RunDisable(*this);
  }
}

// Differs from enabled_: an enabled component on an inactive object gives false.
bool Component::isActiveAndEnabled() const { return running_; }

RoutineHandle Component::StartRoutine(Routine routine) { return world().StartRoutine(*this, std::move(routine)); }
void Component::StopRoutine(RoutineHandle handle) { world().StopRoutine(handle); }
void Component::SleepUpdates() { world().SleepUpdates(*this); }
void Component::SleepUpdatesUntilNewStep() { world().SleepUpdatesUntilNewStep(*this); }
void Component::WakeUpdates() { world().WakeUpdates(*this); }
void Component::StopAllRoutines() { world().StopRoutinesOf(*this); }

InvokeHandle Component::Invoke(std::function<void()> fn, double seconds) {
  return world().Invoke(*this, std::move(fn), seconds);
}
void Component::CancelInvoke(InvokeHandle handle) { world().CancelInvoke(handle); }
bool Component::IsInvokePending(InvokeHandle handle) const { return world().IsInvokePending(handle); }

void Component::OnMessage(std::string name, std::function<void(std::string_view)> handler) {
  // Handlers are appended, so a second one for the same name joins the first instead of replacing
  // it.
  if (!messageHandlers_) messageHandlers_ = std::make_unique<MessageHandlers>();
  messageHandlers_->emplace_back(std::move(name), std::move(handler));
}

}  // namespace engine
