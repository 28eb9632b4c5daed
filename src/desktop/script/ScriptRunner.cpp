/*
 * Steps through a parsed script with a cursor, next_, that moves on only when a command is done.
 * Advance gives the command under the cursor to Run, which starts it, or, while waiting_ is set,
 * to KeepWaiting, which asks again whether its wait is over. Commands other than the two waits
 * finish in the call that starts them, and a reason returned by the target goes through Fail to
 * the sink and the failure count. Mind the return values: true means done from Run and StartWait,
 * but still held from KeepWaiting and KeepWaitingForDays.
 */
#include "desktop/script/ScriptRunner.h"

#include <cstdio>

namespace cubiklo::desktop {
namespace {

std::string Seconds(double s) {
  char text[32] = {};
  std::snprintf(text, sizeof text, "%.2f", s);
  return text;
}

// Both clicks share a word because Argument tells them apart by quotes or '@'. There is no default
// case, so a compiler that checks switches can point out a new action left out here.
const char* Verb(ScriptAction action) {
  switch (action) {
    case ScriptAction::Wait:
      return "wait";
    case ScriptAction::ClickText:
    case ScriptAction::ClickPath:
      return "click";
    case ScriptAction::Key:
      return "key";
    case ScriptAction::Screenshot:
      return "screenshot";
    case ScriptAction::Dump:
      return "dump";
    case ScriptAction::CheckGlyphs:
      return "check-glyphs";
    case ScriptAction::Language:
      return "language";
    case ScriptAction::WaitDays:
      return "wait-days";
    case ScriptAction::Window:
      return "window";
    case ScriptAction::MoveWindow:
      return "move-window";
    case ScriptAction::Save:
      return "save";
    case ScriptAction::ClickRow:
      return "click-row";
    case ScriptAction::Quit:
      return "quit";
  }
  return "?";
}

// The argument as the script wrote it, more or less.
std::string Argument(const ScriptCommand& command) {
  switch (command.action) {
    case ScriptAction::Wait:
      return Seconds(command.seconds);
    case ScriptAction::ClickText:
      return "\"" + command.argument + "\"";
    case ScriptAction::ClickPath:
      return "@" + command.argument;
    case ScriptAction::Language:
    // The time limit is not shown: `wait-days 3 within 60` is noted as `wait-days 3`.
    case ScriptAction::WaitDays:
      return std::to_string(command.number);
    case ScriptAction::Window:
      return std::to_string(command.number) + " " + std::to_string(command.height);
    case ScriptAction::MoveWindow:
      return std::to_string(command.place[0]) + " " + std::to_string(command.place[1]) + " " +
             std::to_string(command.place[2]) + " " + std::to_string(command.place[3]);
    case ScriptAction::ClickRow:
      return std::to_string(command.number) + " " + command.argument;
    default:
      return command.argument;
  }
}

}  // namespace

// The target is kept as a plain pointer and not owned, so it has to outlive the runner.
ScriptRunner::ScriptRunner(Script script, ScriptTarget& target, Sink sink)
    : script_(std::move(script)), target_(&target), sink_(std::move(sink)) {
  // Calling an empty std::function throws, so the default goes in here and the other methods call
  // sink_ unchecked.
  if (!sink_) sink_ = [](const std::string& line) { std::fprintf(stderr, "%s\n", line.c_str()); };
}

// With `click`, `wait 1.5`, `key` and a first call at 10.0, the click runs and the wait starts in
// that call; the call that reaches 11.5 ends the wait and presses the key.
void ScriptRunner::Advance(double now) {
  while (!finished()) {
    const ScriptCommand& command = script_.commands()[next_];
    if (waiting_ ? KeepWaiting(command, now) : !Run(command, now)) return;
    ++next_;
  }
}

void ScriptRunner::Fail(int line, std::string_view reason) {
  ++failures_;
  sink_("script " + Script::Printable(script_.fileName()) + ":" + std::to_string(line) + ": " +
        Script::Printable(reason));
}

// A wait in progress counts as not run, since next_ still points at it: with 5 commands and next_
// at 3, the message says 2 commands. The cursor stays put, so a second call would count a second
// failure.
void ScriptRunner::CutShort(std::string_view why) {
  if (finished()) return;
  const std::size_t left = script_.commands().size() - next_;
  Fail(script_.commands()[next_].line, std::string(why) + " at this line; " +
                                           (left == 1 ? std::string("it") : std::to_string(left) + " commands") +
                                           " from here on did not run");
}

// Written before the command acts, so that a failure line comes after the command it belongs to.
void ScriptRunner::Note(const ScriptCommand& command, double now) {
  std::string text = "script " + Seconds(now) + "s: " + Verb(command.action);
  if (const std::string argument = Argument(command); !argument.empty()) text += " " + argument;
  sink_(Script::Printable(text));
}

bool ScriptRunner::Run(const ScriptCommand& command, double now) {
  Note(command, now);
  std::string failure;
  switch (command.action) {
    case ScriptAction::Wait:
    // The waits report their own failures and are the only commands that can hold the script.
    case ScriptAction::WaitDays:
      return StartWait(command, now);
    case ScriptAction::ClickText:
      failure = target_->ClickText(command.argument);
      break;
    case ScriptAction::ClickPath:
      failure = target_->ClickPath(command.argument);
      break;
    case ScriptAction::Key:
      failure = target_->PressKey(command.key, command.keyModifiers);
      break;
    case ScriptAction::Screenshot:
      failure = target_->Screenshot(command.argument, command.line);
      break;
    case ScriptAction::Dump:
      failure = target_->Dump(command.argument);
      break;
    case ScriptAction::CheckGlyphs:
      failure = target_->CheckGlyphs(command.argument);
      break;
    case ScriptAction::Language:
      failure = target_->SetLanguage(command.number);
      break;
    case ScriptAction::Window:
      failure = target_->ResizeWindow(command.number, command.height);
      break;
    case ScriptAction::MoveWindow:
      failure = target_->PlaceWindow(command.place);
      break;
    case ScriptAction::Save:
      failure = target_->SaveRun();
      break;
    case ScriptAction::ClickRow:
      failure = target_->ClickRow(command.number, command.argument);
      break;
    case ScriptAction::Quit:
      target_->Quit();
      break;
  }
  // A failed command is done all the same: it is counted and the next one runs.
  if (!failure.empty()) Fail(command.line, std::string(Verb(command.action)) + ": " + failure);
  return true;
}

bool ScriptRunner::StartWait(const ScriptCommand& command, double now) {
  if (command.action == ScriptAction::WaitDays) {
    const std::optional<int> days = target_->DaysPassed();
    if (!days && !target_->SceneLoading()) {
      Fail(command.line, "wait-days: no game is running");
      return true;
    }
    // Also clears the start day of an earlier wait-days. Empty here means a scene is loading, and
    // KeepWaitingForDays fills it in later.
    waitFromDay_ = days;
  }
  waiting_ = true;
  waitStartedAt_ = now;
  // Checked at once, so a wait of 0 seconds does not cost a frame.
  return !KeepWaiting(command, now);
}

bool ScriptRunner::KeepWaiting(const ScriptCommand& command, double now) {
  if (command.action == ScriptAction::WaitDays) return KeepWaitingForDays(command, now);
  // For a wait of 1.5 begun at 10.0, a clock of 11.4999995 already ends it; without the slack it
  // would last one frame more.
  if (now - waitStartedAt_ + kClockSlack < command.seconds) return true;
  waiting_ = false;
  return false;
}

bool ScriptRunner::KeepWaitingForDays(const ScriptCommand& command, double now) {
  const std::optional<int> days = target_->DaysPassed();
  // The game the click started has come up: its days count from now.
  if (!waitFromDay_ && days) waitFromDay_ = days;
  // waitFromDay_ has a value whenever days has one, by the line above. From day 4, a wait for 3
  // days ends at day 7. Tested before the time limit, so days reached in the limit's last frame
  // still count as success.
  if (days && *days - *waitFromDay_ >= command.number) {
    waiting_ = false;
    return false;
  }
  // No day count after a start day was known means the game is gone, even if another scene is
  // loading. Without a start day, only a loading scene keeps the wait alive.
  if (!days && (waitFromDay_ || !target_->SceneLoading())) {
    waiting_ = false;
    Fail(command.line, waitFromDay_
                           ? "wait-days: the game ended while waiting (from day " + std::to_string(*waitFromDay_) + ")"
                           : "wait-days: the game did not start");
    return false;
  }
  // The limit runs from the start of the command, loading included: with 60 s and a load of 10 s,
  // 50 s are left for the days.
  if (now - waitStartedAt_ + kClockSlack >= command.seconds) {
    waiting_ = false;
    Fail(command.line, days ? "wait-days " + std::to_string(command.number) + ": still day " + std::to_string(*days) +
                                  " (from day " + std::to_string(*waitFromDay_) + ") after " +
                                  Seconds(command.seconds) + " s"
                            : "wait-days: the game had not started after " + Seconds(command.seconds) + " s");
    return false;
  }
  return true;
}

}  // namespace cubiklo::desktop
