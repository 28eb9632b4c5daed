#pragma once
// Plays a parsed script against the running game on the frame loop. Each frame the app
// calls Advance with the script clock (the world's unscaled time, before this frame's tick);
// commands run in order, as many as are ready, until a wait holds the rest: `wait` until the
// clock has moved on by its seconds, `wait-days` until its days have passed or its time limit
// ran out; a `wait-days` while the game is still loading (right after the click on PLAY)
// waits for it to start. Failures are written as "script FILE:LINE: reason", control
// characters escaped, and counted; the run goes on, and the app exits non-zero at the end.

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "desktop/script/Script.h"
#include "desktop/script/ScriptTarget.h"

namespace cubiklo::desktop {

class ScriptRunner {
 public:
  using Sink = std::function<void(const std::string&)>;

  // A float frame step summed in a double clock falls a hair short of round numbers.
  static constexpr double kClockSlack = 1e-6;

  // `sink` receives every line the runner writes (default: stderr).
  ScriptRunner(Script script, ScriptTarget& target, Sink sink = {});

  void Advance(double now);
  // A failure found outside the runner (a screenshot that could not be written).
  void Fail(int line, std::string_view reason);
  // The run ends before the script does (`why`: "the window was closed"): a failure at the
  // line reached, saying how much did not run. Nothing when the script had finished.
  void CutShort(std::string_view why);

  [[nodiscard]] bool finished() const { return next_ >= script_.commands().size(); }
  [[nodiscard]] int failures() const { return failures_; }
  [[nodiscard]] bool waiting() const { return waiting_; }

 private:
  // True when the command is done and the next one may run.
  bool Run(const ScriptCommand& command, double now);
  bool StartWait(const ScriptCommand& command, double now);
  bool KeepWaiting(const ScriptCommand& command, double now);
  bool KeepWaitingForDays(const ScriptCommand& command, double now);
  void Note(const ScriptCommand& command, double now);

  Script script_;
  ScriptTarget* target_;
  Sink sink_;
  std::size_t next_ = 0;
  int failures_ = 0;
  bool waiting_ = false;
  double waitStartedAt_ = 0.0;
  std::optional<int> waitFromDay_;  // empty while the game is still loading
};

}  // namespace cubiklo::desktop
