#pragma once

namespace cubiklo {

class Decision;
class State;

// One edge of the state graph: trueState when the decision holds, falseState (if any)
// when it does not. The graph loader refuses a transition without trueState.
struct Transition {
  const Decision* decision = nullptr;
  const State* trueState = nullptr;
  const State* falseState = nullptr;  // none: stay
};

}  // namespace cubiklo
