#pragma once
// The behaviour machine built from the designers' graph: it owns the states, and every
// state points at the one shared instance of each action and decision kind. Employees keep
// the graph alive through a shared pointer, so a state never outlives its graph.

#include <memory>
#include <string_view>
#include <vector>

#include "game/employees/behaviour/State.h"
#include "game/employees/behaviour/StateGraph.h"

namespace cubiklo {

class Action;
class Decision;

class EmployeeStateGraph {
 public:
  // Names that the graph does not know are skipped; the loader has refused them already.
  [[nodiscard]] static std::shared_ptr<const EmployeeStateGraph> Build(const StateGraph& data);

  // The shared instances by class name; nullptr for an unknown name.
  [[nodiscard]] static const Action* FindAction(std::string_view name);
  [[nodiscard]] static const Decision* FindDecision(std::string_view name);

  [[nodiscard]] const State* StartState() const { return start_; }
  [[nodiscard]] const State* Find(std::string_view name) const;
  [[nodiscard]] const std::vector<std::unique_ptr<State>>& States() const { return states_; }

 private:
  std::vector<std::unique_ptr<State>> states_;
  const State* start_ = nullptr;
};

}  // namespace cubiklo
