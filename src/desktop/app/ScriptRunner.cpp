/*
 * Plays a parsed script against a target, driven by the caller's clock. Advance walks the commands
 * from next_ and passes those that are due to Run, which logs the command, calls the target and
 * turns a non-empty answer into a counted failure. A wait can span several calls: StartWait
 * records the day and time, and later Advance calls poll KeepWaiting until it lets the script go
 * on. A failure is reported but does not stop the script.
 */
#include "desktop/app/ScriptRunner.h"

#include <cstdio>

namespace cubiklo::desktop {
namespace {

std::string Seconds(double s) {
  char text[32] = {};
  std::snprintf(text, sizeof text, "%.2f", s);
  return text;
}

const char* Verb(ScriptAction action) {
  switch (action) {
    case ScriptAction::Click:
      return "click";
    case ScriptAction::Key:
      return "key";
    case ScriptAction::Screenshot:
      return "screenshot";
    case ScriptAction::Dump:
      return "dump";
    case ScriptAction::Language:
      return "language";
    case ScriptAction::WaitDays:
      return "wait-days";
    case ScriptAction::Quit:
      return "quit";
  }
  return "?";
}

}  // namespace

// The target is kept as a plain pointer, so it must outlive the runner.
ScriptRunner::ScriptRunner(Script script, ScriptTarget& target, Sink sink)
    : script_(std::move(script)), target_(&target), sink_(std::move(sink)) {
  if (!sink_) sink_ = [](const std::string& line) { std::fprintf(stderr, "%s\n", line.c_str()); };
}

// Runs as many commands as are due in one call. With commands at 1.0, 1.2 and 2.0 and `now` at
// 1.5, the first two run and the third stops the loop.
void ScriptRunner::Advance(double now) {
  while (!finished()) {
    const ScriptCommand& command = script_.commands()[next_];
    // A wait in progress was already logged and started, so it is polled here; going through Run
    // again would reset its starting day and time.
    if (waiting_) {
      if (KeepWaiting(command, now)) return;
    } else {
      if (command.at > now) return;
      if (!Run(command, now)) return;
    }
    ++next_;
  }
}

void ScriptRunner::Fail(int line, std::string_view reason) {
  ++failures_;
  sink_("script " + script_.fileName() + ":" + std::to_string(line) + ": " + std::string(reason));
}

void ScriptRunner::Note(const ScriptCommand& command, double now) {
  std::string text = "script " + Seconds(now) + "s: " + Verb(command.action);
  if (!command.argument.empty()) text += " " + command.argument;
  if (command.action == ScriptAction::Language || command.action == ScriptAction::WaitDays) {
    text += " " + std::to_string(command.number);
  }
  sink_(text);
}

bool ScriptRunner::Run(const ScriptCommand& command, double now) {
  Note(command, now);
  std::string failure;
  switch (command.action) {
    case ScriptAction::Click:
      failure = target_->Click(command.argument);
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
    case ScriptAction::Language:
      failure = target_->SetLanguage(command.number);
      break;
    case ScriptAction::WaitDays:
      return StartWait(command, now);
    case ScriptAction::Quit:
      target_->Quit();
      break;
  }
  if (!failure.empty()) Fail(command.line, std::string(Verb(command.action)) + ": " + failure);
  return true;
}

bool ScriptRunner::StartWait(const ScriptCommand& command, double now) {
  const std::optional<int> days = target_->DaysPassed();
  if (!days) {
    Fail(command.line, "wait-days: no game is running");
    return true;
  }
  waiting_ = true;
  waitStartedAt_ = now;
  waitFromDay_ = *days;
  // The condition is checked at once, so a wait that is already satisfied does not cost a frame.
  return !KeepWaiting(command, now);
}

bool ScriptRunner::KeepWaiting(const ScriptCommand& command, double now) {
  const std::optional<int> days = target_->DaysPassed();
  // The day count is tested before the timeout, so a wait that meets both at once succeeds.
  // Starting from day 10, a wait of 3 ends at day 13.
  if (days && *days - waitFromDay_ >= command.number) {
    waiting_ = false;
    return false;
  }
  if (!days) {
    waiting_ = false;
    Fail(command.line, "wait-days: the game ended while waiting (from day " + std::to_string(waitFromDay_) + ")");
    return false;
  }
  // Measured from the start of the wait, not from the command's own time: a 60 s limit on a wait
  // begun at 5.5 expires at 65.5.
  if (now - waitStartedAt_ >= command.timeoutSeconds) {
    waiting_ = false;
    Fail(command.line, "wait-days " + std::to_string(command.number) + ": still day " + std::to_string(*days) +
                           " (from day " + std::to_string(waitFromDay_) + ") after " + Seconds(command.timeoutSeconds) +
                           " s");
    return false;
  }
  return true;
}

}  // namespace cubiklo::desktop
