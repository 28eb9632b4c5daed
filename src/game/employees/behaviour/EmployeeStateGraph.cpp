/*
 * Turns the designers' named states into linked objects that the behaviour machine can run. Build
 * creates the states first, then resolves the names of actions, decisions and target states into
 * pointers. Action and decision pointers lead to function-local statics shared by every graph,
 * while state pointers lead into the graph's own list and are valid only as long as it lives.
 */
#include "game/employees/behaviour/EmployeeStateGraph.h"

#include "game/employees/behaviour/LeaveAction.h"
#include "game/employees/behaviour/LeaveDecision.h"
#include "game/employees/behaviour/ProcrastinateAction.h"
#include "game/employees/behaviour/ProcrastinateDecision.h"
#include "game/employees/behaviour/RequestAction.h"
#include "game/employees/behaviour/RequestDecision.h"
#include "game/employees/behaviour/WorkAgainDecision.h"
#include "game/employees/behaviour/WorkingAction.h"

namespace cubiklo {

const Action* EmployeeStateGraph::FindAction(std::string_view name) {
  static const WorkingAction working;
  static const ProcrastinateAction procrastinate;
  static const RequestAction request;
  static const LeaveAction leave;
  if (name == "WorkingAction") return &working;
  if (name == "ProcrastinateAction") return &procrastinate;
  if (name == "RequestAction") return &request;
  if (name == "LeaveAction") return &leave;
  return nullptr;
}

const Decision* EmployeeStateGraph::FindDecision(std::string_view name) {
  static const RequestDecision request;
  static const ProcrastinateDecision procrastinate;
  static const WorkAgainDecision workAgain;
  static const LeaveDecision leave;
  if (name == "RequestDecision") return &request;
  if (name == "ProcrastinateDecision") return &procrastinate;
  if (name == "WorkAgainDecision") return &workAgain;
  if (name == "LeaveDecision") return &leave;
  return nullptr;
}

const State* EmployeeStateGraph::Find(std::string_view name) const {
  // On duplicate names the first state in the list wins.
  for (const auto& state : states_) {
    if (state->name() == name) return state.get();
  }
  return nullptr;
}

std::shared_ptr<const EmployeeStateGraph> EmployeeStateGraph::Build(const StateGraph& data) {
  auto graph = std::make_shared<EmployeeStateGraph>();
  // Every state exists before the first transition is linked, so a transition may point to a later
  // state or to its own. The unique_ptr keeps a state's address fixed while the vector grows.
  for (const StateGraph::StateData& s : data.states) graph->states_.push_back(std::make_unique<State>(s.name));
  for (std::size_t i = 0; i < data.states.size(); ++i) {
    const StateGraph::StateData& s = data.states[i];
    State& state = *graph->states_[i];
    for (const std::string& name : s.actions) {
      if (const Action* action = FindAction(name)) state.actions.push_back(action);
    }
    for (const StateGraph::TransitionData& t : s.transitions) {
      Transition transition{FindDecision(t.decision), graph->Find(t.trueState), graph->Find(t.falseState)};
      // Without a decision or a trueState the whole transition is dropped; an unresolved
      // falseState stays null, which means stay.
      if (transition.decision == nullptr || transition.trueState == nullptr) continue;
      state.transitions.push_back(transition);
    }
  }
  graph->start_ = graph->Find(data.startState);
  return graph;
}

}  // namespace cubiklo
