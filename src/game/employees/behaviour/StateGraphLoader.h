#pragma once
// Reads and checks the [StateGraph] table. A transition without trueState, a name that is
// no state, action or decision, and a start state without WorkingAction stop start-up with
// one TuningError line naming the file, the key and the reason.

#include "game/employees/behaviour/StateGraph.h"
#include "game/tuning/TableReader.h"

namespace cubiklo {

[[nodiscard]] StateGraph ReadStateGraph(TableReader& in);

}  // namespace cubiklo
