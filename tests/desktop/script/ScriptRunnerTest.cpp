/*
 * Parses short scripts, steps a ScriptRunner through chosen clock values and checks which calls
 * reach its target, at which step, and what is reported. Advance takes the clock as an absolute
 * number of seconds, so no test has to sleep. FakeTarget logs each call in done and answers with
 * an empty string for success or with a failure text the test has set. The fixture's Start joins
 * the parts and keeps the error lines. A failed command is counted and reported with its script
 * line, and the run goes on; waits spread a script over several Advance calls.
 */
#include <gtest/gtest.h>

#include <array>

#include "desktop/script/ScriptRunner.h"

namespace cubiklo::desktop {
namespace {

// Records what the runner asked for; days and failures are set by the test.
class FakeTarget final : public ScriptTarget {
 public:
  // The returned string is the error, and an empty one means success. The three click commands
  // share clickFailure, so setting it makes each of them fail.
  std::string ClickText(const std::string& label) override { return Record("click \"" + label + "\"", clickFailure); }
  std::string ClickPath(const std::string& path) override { return Record("click @" + path, clickFailure); }
  // The second argument is not logged, so done cannot tell which value the runner passed for it.
  std::string PressKey(std::int32_t key, std::uint16_t) override { return Record("key " + std::to_string(key), {}); }
  std::string Screenshot(const std::string& name, int) override { return Record("screenshot " + name, {}); }
  std::string Dump(const std::string& name) override { return Record("dump " + name, {}); }
  std::string CheckGlyphs(const std::string& name) override { return Record("check-glyphs " + name, glyphFailure); }
  std::string SetLanguage(int language) override { return Record("language " + std::to_string(language), {}); }
  std::string ResizeWindow(int width, int height) override {
    return Record("window " + std::to_string(width) + "x" + std::to_string(height), {});
  }
  std::string ClickRow(int row, const std::string& name) override {
    return Record("click-row " + std::to_string(row) + " " + name, clickFailure);
  }
  std::string SaveRun() override { return Record("save", saveFailure); }
  std::string PlaceWindow(const std::array<int, 4>& p) override {
    return Record("move-window " + std::to_string(p[0]) + " " + std::to_string(p[1]) + " " + std::to_string(p[2]) +
                      " " + std::to_string(p[3]),
                  {});
  }
  // An empty value means that no game is running. Together with SceneLoading it lets the runner
  // tell a game that may still come up from one that will not.
  [[nodiscard]] std::optional<int> DaysPassed() const override { return days; }
  [[nodiscard]] bool SceneLoading() const override { return loading; }
  void Quit() override { Record("quit", {}); }

  // Holds failed commands too, in the order they were called.
  std::vector<std::string> done;
  std::optional<int> days;
  bool loading = false;
  std::string clickFailure;
  std::string glyphFailure;
  std::string saveFailure;

 private:
  // Logs before it answers, so a test can see that a command was tried even when it fails.
  std::string Record(std::string what, std::string failure) {
    done.push_back(std::move(what));
    return failure;
  }
};

class ScriptRunnerTest : public ::testing::Test {
 protected:
  // Only parses and builds; no command runs before the first Advance, so a test may still change
  // the target after this call.
  ScriptRunner& Start(const char* text) {
    Script script;
    std::string error;
    // ASSERT_TRUE cannot be used here, since it returns without a value and this function has to
    // return a reference.
    EXPECT_TRUE(Script::Parse(text, "r.txt", script, error)) << error;
    runner = std::make_unique<ScriptRunner>(std::move(script), target, [this](const std::string& line) {
      // The runner also logs progress lines, which begin with the clock, as in "script 0.00s:".
      // Only lines that begin with the script's name are errors, and rfind with position 0 tests
      // just that prefix.
      if (line.rfind("script r.txt:", 0) == 0) errors.push_back(line);
    });
    return *runner;
  }
  using Done = std::vector<std::string>;

  FakeTarget target;
  std::vector<std::string> errors;
  // Declared last so that it is destroyed first: it refers to target, and its log function writes
  // to errors.
  std::unique_ptr<ScriptRunner> runner;
};

TEST_F(ScriptRunnerTest, CommandsBetweenWaitsRunInTheSameFrame) {
  ScriptRunner& r = Start("click @Canvas/play\ndump a.json\nwait 1.5\nclick \"OK\"\nquit\n");
  r.Advance(0.0);
  EXPECT_EQ(target.done, (Done{"click @Canvas/play", "dump a.json"}));
  EXPECT_TRUE(r.waiting());
  // The wait began at 0.0 and lasts 1.5 s, so at 1.4 nothing more may run. At 1.5 exactly it is
  // over, and everything after it runs in that one call.
  r.Advance(1.4);
  EXPECT_EQ(target.done.size(), 2u);
  r.Advance(1.5);
  EXPECT_EQ(target.done, (Done{"click @Canvas/play", "dump a.json", "click \"OK\"", "quit"}));
  EXPECT_TRUE(r.finished());
  EXPECT_EQ(r.failures(), 0);
}

TEST_F(ScriptRunnerTest, WindowHandsItsPlaceToTheTarget) {
  // The minus sign has to survive the parsing and arrive as part of the number.
  ScriptRunner& r = Start("move-window -40 20 900 560\nquit\n");
  r.Advance(0.0);
  EXPECT_EQ(target.done, (Done{"move-window -40 20 900 560", "quit"}));
  EXPECT_EQ(r.failures(), 0);
}

TEST_F(ScriptRunnerTest, WindowAndRowCommandsReachTheTargetWithTheirArguments) {
  target.clickFailure = "the request list shows 1 row, not 3";
  ScriptRunner& r = Start("window 800 600\nclick-row 3 decline\nwindow 1920 1080\n");
  r.Advance(0.0);
  EXPECT_EQ(target.done, (Done{"window 800x600", "click-row 3 decline", "window 1920x1080"}));
  EXPECT_EQ(errors, (Done{"script r.txt:2: click-row: the request list shows 1 row, not 3"}));
  EXPECT_EQ(r.failures(), 1);
}

// With no game to save the script is told why, and runs on.
TEST_F(ScriptRunnerTest, SaveReachesTheTargetAndItsFailureIsNamed) {
  target.saveFailure = "no game is running";
  ScriptRunner& r = Start("save\nquit\n");
  r.Advance(0.0);
  EXPECT_EQ(target.done, (Done{"save", "quit"}));
  EXPECT_EQ(errors, (Done{"script r.txt:1: save: no game is running"}));
  EXPECT_EQ(r.failures(), 1);
}

TEST_F(ScriptRunnerTest, AWaitCountsFromWhenItStarts) {
  ScriptRunner& r = Start("wait 1\nlanguage 1\nwait 1\nlanguage 2\n");
  r.Advance(5.0);  // the first wait starts late (a slow start-up): it still lasts one second
  EXPECT_TRUE(target.done.empty());
  r.Advance(5.99);
  EXPECT_TRUE(target.done.empty());
  // A frame that comes late ends the first wait late, and the second one starts from there.
  r.Advance(6.4);
  EXPECT_EQ(target.done, (Done{"language 1"}));
  // The second wait began at 6.4, so it is due at 7.4. Counted from 6.0, when the first one was
  // due, it would have ended at 7.0 and language 2 would already show here.
  r.Advance(7.39);
  EXPECT_EQ(target.done, (Done{"language 1"}));
  r.Advance(7.4);
  EXPECT_EQ(target.done, (Done{"language 1", "language 2"}));
}

TEST_F(ScriptRunnerTest, FixedStepsAddUpToTheWaitDespiteRounding) {
  // A hundred steps of 0.01f add up to about 0.99999998, just short of the 1 s asked for. The
  // runner has to allow for that small gap, or the wait would last one frame longer.
  ScriptRunner& r = Start("wait 1\nquit\n");
  // 0.01 as a float is a little under 0.01, as the world's clock adds it up.
  const float step = 0.01f;
  double clock = 0.0;
  int frames = 0;
  // The limit of 200 ends the loop if the script never finishes, so the test fails instead of
  // hanging.
  while (!r.finished() && frames < 200) {
    r.Advance(clock);
    clock += step;
    ++frames;
  }
  // Frame 0 starts the wait at 0; frame 100 sees 100 steps, a hair under 1 s.
  EXPECT_EQ(frames, 101);
}

TEST_F(ScriptRunnerTest, WaitZeroHoldsNothing) {
  ScriptRunner& r = Start("wait 0\nquit\n");
  // One call is enough: the wait starts and ends within it, and quit follows at once.
  r.Advance(0.0);
  EXPECT_EQ(target.done, (Done{"quit"}));
}

TEST_F(ScriptRunnerTest, WaitDaysHoldsLaterCommandsUntilTheDaysHavePassed) {
  target.days = 4;
  ScriptRunner& r = Start("wait-days 2 within 30\ndump after.json\n");
  // The first call takes day 4 as the start, so two days have passed at day 6. Day 5 is not
  // enough, although it is more than 2.
  r.Advance(1.0);
  r.Advance(5.0);
  target.days = 5;
  r.Advance(6.0);
  EXPECT_TRUE(r.waiting());
  EXPECT_TRUE(target.done.empty());
  target.days = 6;
  r.Advance(7.0);
  EXPECT_FALSE(r.waiting());
  EXPECT_EQ(target.done, (Done{"dump after.json"}));
  EXPECT_EQ(r.failures(), 0);
}

TEST_F(ScriptRunnerTest, WaitDaysThatRunsOutOfTimeFailsAndGoesOn) {
  target.days = 0;
  ScriptRunner& r = Start("wait-days 3 within 10\nquit\n");
  r.Advance(0.0);
  target.days = 1;
  // At 9.9 s the limit of 10 is not yet reached; at 10.0 exactly it is. The one day that passed
  // meanwhile does not extend it.
  r.Advance(9.9);
  EXPECT_TRUE(target.done.empty());
  r.Advance(10.0);
  EXPECT_EQ(target.done, (Done{"quit"}));
  EXPECT_EQ(r.failures(), 1);
  EXPECT_EQ(errors, (Done{"script r.txt:1: wait-days 3: still day 1 (from day 0) after 10.00 s"}));
}

TEST_F(ScriptRunnerTest, WaitDaysNeedsARunningGame) {
  // The target has no days and is not loading, so there is nothing to wait for and the command
  // fails in the first call.
  ScriptRunner& r = Start("wait-days 1\nquit\n");
  r.Advance(0.0);
  EXPECT_EQ(errors, (Done{"script r.txt:1: wait-days: no game is running"}));
  EXPECT_EQ(target.done, (Done{"quit"}));
}

TEST_F(ScriptRunnerTest, GameEndingDuringAWaitFails) {
  target.days = 3;
  ScriptRunner& r = Start("wait-days 5\n");
  r.Advance(0.0);
  // The count vanishes while no scene is loading, which fails the wait at once instead of letting
  // it run to its time limit.
  target.days.reset();
  r.Advance(1.0);
  EXPECT_EQ(errors, (Done{"script r.txt:1: wait-days: the game ended while waiting (from day 3)"}));
  EXPECT_TRUE(r.finished());
}

TEST_F(ScriptRunnerTest, FailuresNameTheLineAndAreCounted) {
  target.clickFailure = "no visible button reads \"NOPE\"";
  target.glyphFailure = "1 of 3 texts have characters the fonts of language 1 lack: Canvas/x U+4E00";
  ScriptRunner& r = Start("# clicks\nclick \"NOPE\"\nscreenshot a.png\ncheck-glyphs g.json\n");
  r.Advance(0.0);
  // The screenshot itself had returned success, so this stands for a failure learned of later. It
  // is counted like the others and comes last in errors, which follow the order of reporting and
  // not of the script.
  r.Fail(3, "screenshot: cannot write out/a.png");
  EXPECT_EQ(r.failures(), 3);
  EXPECT_EQ(errors, (Done{"script r.txt:2: click: no visible button reads \"NOPE\"",
                          "script r.txt:4: check-glyphs: 1 of 3 texts have characters the fonts of language 1 lack: "
                          "Canvas/x U+4E00",
                          "script r.txt:3: screenshot: cannot write out/a.png"}));
  // The run went on past the failures.
  EXPECT_EQ(target.done.size(), 3u);
}

// Right after the click on PLAY the game is still loading: wait-days waits for it to come
// up and counts the days from there.
TEST_F(ScriptRunnerTest, WaitDaysRightAfterTheClickOnPlayWaitsForTheGame) {
  ScriptRunner& r = Start("click @Canvas/play\nwait-days 2 within 30\ndump after.json\n");
  target.loading = true;  // as the click queues the scene
  // The click and the start of wait-days fall in this one call. There is no day count yet, but the
  // loading flag keeps the wait alive.
  r.Advance(0.0);
  EXPECT_TRUE(r.waiting());
  target.loading = false;
  // The game comes up at day 0, and the two days count from here: day 1 is too early, day 2 ends
  // the wait.
  target.days = 0;
  r.Advance(0.1);
  target.days = 1;
  r.Advance(1.1);
  EXPECT_EQ(target.done, (Done{"click @Canvas/play"}));
  target.days = 2;
  r.Advance(2.1);
  EXPECT_EQ(target.done, (Done{"click @Canvas/play", "dump after.json"}));
  // The text after << is evaluated only if the check fails, so front() is not called on an empty
  // list when the test passes.
  EXPECT_EQ(r.failures(), 0) << errors.front();
}

struct NoGameCase {
  const char* name;
  bool loadingEnds;  // the load was queued, then nothing came of it
  double at;         // when the runner looks again
  const char* error;
};

class ScriptRunnerNoGame : public ScriptRunnerTest, public ::testing::WithParamInterface<NoGameCase> {};

TEST_P(ScriptRunnerNoGame, WaitingForAGameThatNeverComesFails) {
  ScriptRunner& r = Start("wait-days 1 within 5\nquit\n");
  target.loading = true;
  r.Advance(0.0);
  // With loadingEnds the flag drops while the day count is still empty, which fails the wait at
  // 0.1 s. Otherwise the load goes on until the limit of 5 s, counted from the start of the wait
  // at 0, runs out.
  target.loading = !GetParam().loadingEnds;
  r.Advance(GetParam().at);
  EXPECT_EQ(errors, (Done{GetParam().error}));
  // In both cases the script goes on to its next command.
  EXPECT_EQ(target.done, (Done{"quit"}));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ScriptRunnerNoGame,
    ::testing::Values(NoGameCase{"LoadCameToNothing", true, 0.1, "script r.txt:1: wait-days: the game did not start"},
                      NoGameCase{"StillLoadingAtTheLimit", false, 5.0,
                                 "script r.txt:1: wait-days: the game had not started after 5.00 s"}),
    [](const ::testing::TestParamInfo<NoGameCase>& info) { return info.param.name; });

struct CutCase {
  const char* name;
  double stopAt;  // the run ends after the runner saw this clock
  // Null when the script was already through, so that cutting the run short has nothing to report.
  const char* error;
};

class ScriptRunnerCutShort : public ScriptRunnerTest, public ::testing::WithParamInterface<CutCase> {};

// A run that ends before its script does names the line it had reached and what was left.
TEST_P(ScriptRunnerCutShort, NamesTheLineReached) {
  ScriptRunner& r = Start("dump a.json\nwait 1\ndump b.json\nwait 5\nquit\n");
  // Steps of 0.5 are exact in binary, so the clock reaches stopAt itself. In the last case Advance
  // is also called after the script has finished, which must do no harm.
  for (double clock = 0.0; clock <= GetParam().stopAt; clock += 0.5) r.Advance(clock);
  r.CutShort("stopped by SIGTERM");
  if (GetParam().error == nullptr) {
    EXPECT_TRUE(errors.empty());
    EXPECT_EQ(r.failures(), 0);
  } else {
    EXPECT_EQ(errors, (Done{GetParam().error}));
    EXPECT_EQ(r.failures(), 1);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ScriptRunnerCutShort,
    ::testing::Values(CutCase{"InTheFirstWait", 0.5,
                              "script r.txt:2: stopped by SIGTERM at this line; 4 commands from here on did not run"},
                      CutCase{"InTheLastWait", 2.0,
                              "script r.txt:4: stopped by SIGTERM at this line; 2 commands from here on did not "
                              "run"},
                      CutCase{"AfterQuit", 7.0, nullptr}),
    [](const ::testing::TestParamInfo<CutCase>& info) { return info.param.name; });

// A label or an answer from the game may hold raw control characters; what reaches the
// terminal holds escapes instead.
TEST_F(ScriptRunnerTest, ControlCharactersInRunTimeFailuresAreEscaped) {
  target.clickFailure = "no visible button reads \"\x1b[31mRED\x07\"";
  // This test builds its own runner because Start would drop the progress line, and its prefix
  // would not match a script name with a control character in it.
  std::vector<std::string> lines;
  Script script;
  std::string error;
  ASSERT_TRUE(Script::Parse("click \"\x1b[31mRED\x07\"\n", "r\x1b.txt", script, error)) << error;
  ScriptRunner r(std::move(script), target, [&lines](const std::string& line) { lines.push_back(line); });
  r.Advance(0.0);
  // Text comes in from three sides, the script's name, the label it quotes and the target's
  // answer, and each must be escaped. The progress line is written before the command's failure.
  EXPECT_EQ(lines, (Done{"script 0.00s: click \"\\x1B[31mRED\\x07\"",
                         "script r\\x1B.txt:1: click: no visible button reads \"\\x1B[31mRED\\x07\""}));
}

}  // namespace
}  // namespace cubiklo::desktop
