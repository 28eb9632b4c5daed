/*
 * Reads the state graph from its table and checks it while reading, so that a bad name is reported
 * at the key that holds it. ReadStateGraph collects the state names and hands them down through
 * ReadState to ReadTransition, which checks targets against that set. Action and decision names
 * are checked against the same lookups that EmployeeStateGraph::Build uses, so a name accepted
 * here also resolves there.
 */
#include "game/employees/behaviour/StateGraphLoader.h"

#include <algorithm>
#include <set>

#include "game/employees/behaviour/EmployeeStateGraph.h"

namespace cubiklo {
namespace {

std::string Quoted(const std::string& name) { return "\"" + name + "\""; }

void RequireState(const TableReader& where, const std::set<std::string>& states, const std::string& key,
                  const std::string& name) {
  where.Require(states.contains(name), key, "unknown state " + Quoted(name));
}

StateGraph::TransitionData ReadTransition(const TableReader& state, const toml::table& table, std::size_t index,
                                          const std::set<std::string>& states) {
  // The reader's table name carries the position, counted from 0, so an error in the second
  // transition points to transitions[1].
  TableReader in(state.file(), state.table() + ".transitions[" + std::to_string(index) + "]", table);
  StateGraph::TransitionData t;
  t.decision = in.String("decision");
  in.Require(EmployeeStateGraph::FindDecision(t.decision) != nullptr, "decision",
             "unknown decision " + Quoted(t.decision));
  t.trueState = in.String("trueState");
  RequireState(in, states, "trueState", t.trueState);
  // Only falseState is optional: when absent it stays empty, but when written it must name a known
  // state.
  if (table.contains("falseState")) {
    t.falseState = in.String("falseState");
    RequireState(in, states, "falseState", t.falseState);
  }
  in.Finish();
  return t;
}

StateGraph::StateData ReadState(const TableReader& graph, const std::string& name, const toml::table& table,
                                const std::set<std::string>& states) {
  // The transitions are a list of tables, read straight from the table; every other key
  // goes through the reader, and unknown keys are refused here instead of by Finish().
  TableReader in(graph.file(), graph.table() + ".states." + name, table);
  StateGraph::StateData s;
  s.name = name;
  s.actions = in.StringList("actions", 0);
  for (const std::string& action : s.actions) {
    in.Require(EmployeeStateGraph::FindAction(action) != nullptr, "actions", "unknown action " + Quoted(action));
  }
  if (const toml::node* node = table.get("transitions")) {
    const toml::array* list = node->as_array();
    // Fail must not return here, because the list is dereferenced in the loop below.
    if (list == nullptr) in.Fail("transitions", "expected a list of tables");
    for (std::size_t i = 0; i < list->size(); ++i) {
      const toml::table* entry = (*list)[i].as_table();
      if (entry == nullptr) in.Fail("transitions", "entry " + std::to_string(i) + ": expected a table");
      s.transitions.push_back(ReadTransition(in, *entry, i, states));
    }
  }
  // Needed because transitions bypass the reader; a misspelt key such as "action" would otherwise
  // leave the state without its actions and give no error.
  for (const auto& [key, value] : table) {
    const std::string k(key.str());
    if (k != "actions" && k != "transitions") in.Fail(k, "unknown key");
  }
  return s;
}

}  // namespace

StateGraph ReadStateGraph(TableReader& in) {
  StateGraph graph;
  graph.startState = in.String("startState");
  const toml::table& statesTable = in.Table("states");
  // Names first: a transition may lead to a state written further down.
  std::set<std::string> names;
  for (const auto& [key, value] : statesTable) names.insert(std::string(key.str()));
  // States link by name, so the order in which the table yields them does not matter.
  for (const auto& [key, value] : statesTable) {
    const std::string name(key.str());
    const toml::table* table = value.as_table();
    if (table == nullptr) in.Fail("states." + name, "expected a table");
    graph.states.push_back(ReadState(in, name, *table, names));
  }
  RequireState(in, names, "startState", graph.startState);
  // Find cannot give null here: the check above has stopped on an unknown name, and graph.states
  // holds one entry for each name in the set. Keep this order, since start is dereferenced next.
  const StateGraph::StateData* start = graph.Find(graph.startState);
  const bool works = std::find(start->actions.begin(), start->actions.end(), "WorkingAction") != start->actions.end();
  in.Require(works, "startState", "state " + Quoted(graph.startState) + " has no WorkingAction");
  return graph;
}

}  // namespace cubiklo
