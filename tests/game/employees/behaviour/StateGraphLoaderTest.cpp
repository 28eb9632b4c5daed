// The designers' state graph: the shipped one, and every way a broken one is refused.

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "game/employees/behaviour/EmployeeStateGraph.h"
#include "game/employees/behaviour/LeaveAction.h"
#include "game/employees/behaviour/RequestAction.h"
#include "game/employees/behaviour/StateGraphLoader.h"
#include "game/employees/behaviour/WorkingAction.h"
#include "game/tuning/Tuning.h"
#include "support/ShippedTuning.h"

namespace cubiklo {
namespace {

using testsupport::Replaced;
using testsupport::ShippedText;

TEST(StateGraphLoaderTest, TheShippedGraphHasTheStatesTheGameReliesOn) {
  const Tuning tuning = LoadTuningFile(DefaultTuningPath());
  const auto graph = EmployeeStateGraph::Build(tuning.stateGraph);
  const State* start = graph->StartState();
  ASSERT_NE(start, nullptr);
  // The sizes are asserted rather than expected because the lines after them index into the
  // vectors, and an assertion ends the test before an access out of range.
  ASSERT_EQ(start->actions.size(), 1u);
  EXPECT_NE(dynamic_cast<const WorkingAction*>(start->actions[0]), nullptr);
  const State* request = graph->Find("request");
  const State* leaving = graph->Find("leaving");
  const State* procrastinate = graph->Find("procrastinate");
  ASSERT_TRUE(request && leaving && procrastinate);
  // Order matters: the request comes before the urge to procrastinate, and going back to
  // work is tried before leaving.
  ASSERT_EQ(start->transitions.size(), 2u);
  // Decisions and states are compared by address, not by name. This works because looking up a
  // name gives the same object that the transitions point to.
  EXPECT_EQ(start->transitions[0].decision, EmployeeStateGraph::FindDecision("RequestDecision"));
  EXPECT_EQ(start->transitions[0].trueState, request);
  EXPECT_EQ(start->transitions[1].decision, EmployeeStateGraph::FindDecision("ProcrastinateDecision"));
  EXPECT_EQ(start->transitions[1].trueState, procrastinate);
  ASSERT_EQ(request->transitions.size(), 2u);
  EXPECT_EQ(request->transitions[0].decision, EmployeeStateGraph::FindDecision("WorkAgainDecision"));
  EXPECT_EQ(request->transitions[0].trueState, start);
  EXPECT_EQ(request->transitions[1].decision, EmployeeStateGraph::FindDecision("LeaveDecision"));
  EXPECT_EQ(request->transitions[1].trueState, leaving);
  EXPECT_NE(dynamic_cast<const RequestAction*>(request->actions.at(0)), nullptr);
  EXPECT_NE(dynamic_cast<const LeaveAction*>(leaving->actions.at(0)), nullptr);
  EXPECT_TRUE(procrastinate->Procrastinates());
  EXPECT_FALSE(start->Procrastinates());
  // A transition back into the same state would be no way out of procrastination, so every target
  // has to be a different state.
  for (const Transition& t : procrastinate->transitions) EXPECT_NE(t.trueState, procrastinate);
  // Leaving is final: with no transitions, the machine cannot move on from this state by a
  // decision.
  EXPECT_TRUE(leaving->transitions.empty());
}

TEST(StateGraphLoaderTest, AFalseStateIsOptionalAndRead) {
  // The graph is made by editing the shipped text, so the searched line has to match the shipped
  // file character for character, spaces included.
  const std::string text =
      Replaced(ShippedText(), R"({ decision = "ProcrastinateDecision", trueState = "procrastinate" })",
               R"({ decision = "ProcrastinateDecision", trueState = "procrastinate", falseState = "start" })");
  const auto graph = EmployeeStateGraph::Build(LoadTuningText(text, "tuning.toml").stateGraph);
  // The name is resolved to the very state object the graph starts in. The first transition names
  // no false state and keeps a null pointer, which code following it must expect.
  EXPECT_EQ(graph->StartState()->transitions[1].falseState, graph->StartState());
  EXPECT_EQ(graph->StartState()->transitions[0].falseState, nullptr);
}

TEST(StateGraphLoaderTest, BrokenGraphsStopWithOneLineNamingFileKeyAndReason) {
  struct Case {
    const char* from;
    const char* to;
    const char* message;
  };
  // Each row replaces one piece of the shipped text and gives the full message: source, dotted
  // key, reason. Transition indices count from zero, so the procrastination entry is
  // transitions[1]. A search text may be only the end of a line, as in the row with "limbo". The
  // row with the colour key uses an ordinary string for its replacement, because \n in a raw
  // string would not be a line break.
  const Case cases[] = {
      {R"({ decision = "RequestDecision", trueState = "request" })", R"({ decision = "RequestDecision" })",
       "tuning.toml: StateGraph.states.start.transitions[0].trueState: missing"},
      {R"({ decision = "RequestDecision", trueState = "request" })",
       R"({ decision = "RequestDecision", trueState = "nowhere" })",
       "tuning.toml: StateGraph.states.start.transitions[0].trueState: unknown state \"nowhere\""},
      {R"(trueState = "procrastinate" })", R"(trueState = "procrastinate", falseState = "limbo" })",
       "tuning.toml: StateGraph.states.start.transitions[1].falseState: unknown state \"limbo\""},
      {R"({ decision = "LeaveDecision", trueState = "leaving" })",
       R"({ decision = "CoinFlipDecision", trueState = "leaving" })",
       "tuning.toml: StateGraph.states.request.transitions[1].decision: unknown decision \"CoinFlipDecision\""},
      {R"(actions = ["LeaveAction"])", R"(actions = ["LeaveAction", "DanceAction"])",
       "tuning.toml: StateGraph.states.leaving.actions: unknown action \"DanceAction\""},
      {R"(startState = "start")", R"(startState = "request")",
       "tuning.toml: StateGraph.startState: state \"request\" has no WorkingAction"},
      {R"(startState = "start")", R"(startState = "lobby")",
       "tuning.toml: StateGraph.startState: unknown state \"lobby\""},
      {R"(actions = ["LeaveAction"])", "actions = [\"LeaveAction\"]\ncolour = \"red\"",
       "tuning.toml: StateGraph.states.leaving.colour: unknown key"},
      {R"({ decision = "RequestDecision", trueState = "request" })",
       R"({ decision = "RequestDecision", trueState = "request", odds = 2 })",
       "tuning.toml: StateGraph.states.start.transitions[0].odds: unknown key"},
      {R"(startState = "start")", "", "tuning.toml: StateGraph.startState: missing"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.to);
    // Every row starts again from the unchanged shipped text, so only one thing is wrong at a time
    // and the message cannot come from an earlier row.
    const std::string text = Replaced(ShippedText(), c.from, c.to);
    try {
      (void)LoadTuningText(text, "tuning.toml");
      // Reaching this line means nothing was thrown. Without it, a broken graph that loads quietly
      // would pass the test. The error is due from loading the text, before any graph is built.
      ADD_FAILURE() << "accepted";
    } catch (const TuningError& e) {
      // The whole message is compared, so an additional line or a second reported problem would
      // fail too.
      EXPECT_EQ(std::string(e.what()), c.message);
    }
  }
}

TEST(StateGraphLoaderTest, TheStartStateCanBeOverriddenFromTheCommandLineButMustStillWork) {
  try {
    (void)LoadTuningFile(DefaultTuningPath(), {ParseOverride("StateGraph.startState=\"procrastinate\"")});
    ADD_FAILURE() << "accepted";
  } catch (const TuningError& e) {
    // A value given as an override is reported under "--set" instead of the file name, so the user
    // looks in the right place. The state "procrastinate" does exist, so this reaches the rule
    // about the start state and not the lookup of unknown names.
    EXPECT_EQ(std::string(e.what()), "--set StateGraph.startState: state \"procrastinate\" has no WorkingAction");
  }
}

}  // namespace
}  // namespace cubiklo
