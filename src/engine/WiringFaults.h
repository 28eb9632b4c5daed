#pragma once
// Wiring faults: a scene or template that lacks a component (or a wired object) one of its
// scripts needs. The script still carries on without it, but the fault is logged as one
// warning line naming the object, what it lacks and who needs it, once per object and
// missing piece:
//
//   wiring fault: Canvas/HUD/money lacks Text (needed by languageKey)
//
// A world keeps the faults it has reported as a service (see World::Service).
//
// Not every absence is a fault; these stay silent where they are checked: no game root (the
// menu's backdrop office runs the office scripts without a game), an employee's UI torn down
// in the frame it leaves, decoration such as particles, and an office without idle spots,
// windows or a door yet (employees stay at their desks or leave on the spot).

#include <string>
#include <string_view>
#include <vector>

#include "engine/Object.h"
#include "engine/SceneObject.h"

namespace engine {

class World;

class WiringFaults {
 public:
  static constexpr std::string_view kPrefix = "wiring fault: ";

  explicit WiringFaults(World& /*world*/) {}

  // Logs the fault unless it was logged before for this object; true when it logged.
  bool Report(const SceneObject& where, std::string_view missing, std::string_view neededBy);
  [[nodiscard]] std::size_t count() const { return reported_.size(); }

 private:
  struct Fault {
    Ref<const SceneObject> where;
    std::string missing;
  };
  std::vector<Fault> reported_;
};

// `who` needs `missing` on `where` (its own object unless told otherwise).
void ReportMissing(const Component& who, std::string_view missing);
void ReportMissing(const Component& who, std::string_view missing, const SceneObject& where);

// The component of type T on `who`'s object, reporting a fault when there is none.
template <class T>
T* RequireComponent(const Component& who, std::string_view name) {
  T* found = who.gameObject().GetComponent<T>();
  if (found == nullptr) ReportMissing(who, name);
  return found;
}

}  // namespace engine
