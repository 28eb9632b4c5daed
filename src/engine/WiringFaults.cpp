/*
 * Turns a missing component into a warning: ReportMissing gets the WiringFaults service of the
 * component's world, and Report logs the fault unless its list already holds the same object and
 * missing piece.
 */
#include "engine/WiringFaults.h"

#include <cxxabi.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <typeinfo>

#include "engine/Log.h"
#include "engine/World.h"

namespace engine {
namespace {

// The class name of a component without its namespaces ("Destroyable").
std::string ScriptName(const Component& who) {
  const char* mangled = typeid(who).name();
  int status = 0;
  // __cxa_demangle returns a malloc'ed buffer, so it has to be released with free, not delete.
  const std::unique_ptr<char, decltype(&std::free)> demangled(abi::__cxa_demangle(mangled, nullptr, nullptr, &status),
                                                              &std::free);
  std::string name = status == 0 && demangled != nullptr ? demangled.get() : mangled;
  // "engine::Button" becomes "Button"; a name without "::" is returned whole.
  const std::size_t colons = name.rfind("::");
  return colons == std::string::npos ? name : name.substr(colons + 2);
}

}  // namespace

bool WiringFaults::Report(const SceneObject& where, std::string_view missing, std::string_view neededBy) {
  // Faults of torn-down objects go: a later object at the same address is a new one.
  std::erase_if(reported_, [](const Fault& f) { return f.where.Get() == nullptr; });
  // neededBy is not compared: when two scripts miss the same piece on one object, only the first
  // is named in the log.
  const bool known = std::any_of(reported_.begin(), reported_.end(),
                                 [&](const Fault& f) { return f.where.Get() == &where && f.missing == missing; });
  if (known) return false;
  reported_.push_back({Ref<const SceneObject>(&where), std::string(missing)});
  LogWarning(std::string(kPrefix) + where.Path() + " lacks " + std::string(missing) + " (needed by " +
             std::string(neededBy) + ")");
  return true;
}

void ReportMissing(const Component& who, std::string_view missing) { ReportMissing(who, missing, who.gameObject()); }

void ReportMissing(const Component& who, std::string_view missing, const SceneObject& where) {
  who.world().Service<WiringFaults>().Report(where, missing, ScriptName(who));
}

}  // namespace engine
