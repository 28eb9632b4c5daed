#pragma once
// The employees' state graph as the designers write it ([StateGraph] in assets/tuning.toml):
// states by name, each with its actions and its transitions in order, and the start state.
// Names of actions and decisions are the class names (WorkingAction, RequestDecision, ...).

#include <string>
#include <vector>

namespace cubiklo {

struct StateGraph {
  struct TransitionData {
    std::string decision;
    std::string trueState;
    std::string falseState;  // empty: stay
  };
  struct StateData {
    std::string name;
    std::vector<std::string> actions;
    std::vector<TransitionData> transitions;
  };

  std::string startState;
  std::vector<StateData> states;

  [[nodiscard]] const StateData* Find(const std::string& name) const {
    for (const StateData& s : states) {
      if (s.name == name) return &s;
    }
    return nullptr;
  }
};

}  // namespace cubiklo
