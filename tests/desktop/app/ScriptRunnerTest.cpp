/*
 * Plays short scripts through a ScriptRunner on a clock that each test sets by hand, and checks
 * what reaches the target and what is reported. Start parses the text under the name r.txt and
 * builds the runner around the fixture's target. The test then calls Advance with absolute times
 * in seconds and reads the target's record, the errors and the failure count. Days and click
 * failures are set on the target, so waits and errors can be staged without a game.
 */
#include <gtest/gtest.h>

#include "desktop/app/ScriptRunner.h"

namespace cubiklo::desktop {
namespace {

// Records what the runner asked for; days and failures are set by the test.
class FakeTarget final : public ScriptTarget {
 public:
  // The returned string is the error text, and empty means success. The runner puts the script
  // line and the command's name in front of it.
  std::string Click(const std::string& path) override { return Record("click " + path, clickFailure); }
  std::string PressKey(std::int32_t key, std::uint16_t) override { return Record("key " + std::to_string(key), {}); }
  std::string Screenshot(const std::string& name, int) override { return Record("screenshot " + name, {}); }
  std::string Dump(const std::string& name) override { return Record("dump " + name, {}); }
  std::string SetLanguage(int language) override { return Record("language " + std::to_string(language), {}); }
  [[nodiscard]] std::optional<int> DaysPassed() const override { return days; }
  void Quit() override { Record("quit", {}); }

  std::vector<std::string> done;
  // Empty stands for no running game.
  std::optional<int> days;
  std::string clickFailure;

 private:
  std::string Record(std::string what, std::string failure) {
    // Logged before the failure is returned, so done also holds commands that failed.
    done.push_back(std::move(what));
    return failure;
  }
};

class ScriptRunnerTest : public ::testing::Test {
 protected:
  ScriptRunner& Start(const char* text) {
    Script script;
    std::string error;
    EXPECT_TRUE(Script::Parse(text, "r.txt", script, error)) << error;
    // Only lines that begin with the script's name are kept, so other output of the runner cannot
    // upset the exact comparisons of errors.
    runner = std::make_unique<ScriptRunner>(std::move(script), target, [this](const std::string& line) {
      if (line.rfind("script r.txt:", 0) == 0) errors.push_back(line);
    });
    return *runner;
  }

  FakeTarget target;
  std::vector<std::string> errors;
  // Declared last, so it is destroyed first, while the target and the list its callback writes to
  // still exist.
  std::unique_ptr<ScriptRunner> runner;
};

TEST_F(ScriptRunnerTest, RunsCommandsWhenTheyAreDueInOrder) {
  ScriptRunner& r = Start("at 1 click Canvas/play\nat 1 dump a.json\nat 2.5 quit\n");
  r.Advance(0.9);
  EXPECT_TRUE(target.done.empty());
  r.Advance(1.0);
  EXPECT_EQ(target.done, (std::vector<std::string>{"click Canvas/play", "dump a.json"}));
  r.Advance(2.4);
  EXPECT_FALSE(r.finished());
  r.Advance(2.5);
  EXPECT_EQ(target.done.back(), "quit");
  EXPECT_TRUE(r.finished());
  EXPECT_EQ(r.failures(), 0);
}

TEST_F(ScriptRunnerTest, OverdueCommandsAllRunInOneFrame) {
  ScriptRunner& r = Start("at 1 language 1\nat 2 language 2\nat 3 quit\n");
  r.Advance(10.0);
  EXPECT_EQ(target.done, (std::vector<std::string>{"language 1", "language 2", "quit"}));
}

TEST_F(ScriptRunnerTest, WaitDaysHoldsLaterCommandsUntilTheDaysHavePassed) {
  target.days = 4;
  ScriptRunner& r = Start("at 1 wait-days 2 within 30\nat 1 dump after.json\n");
  // The wait begins here on day 4, so it ends on day 4 + 2 = 6. On day 5 the dump is still held,
  // though its own time, 1 s, has long passed.
  r.Advance(1.0);
  r.Advance(5.0);
  target.days = 5;
  r.Advance(6.0);
  EXPECT_TRUE(r.waiting());
  EXPECT_TRUE(target.done.empty());
  target.days = 6;
  r.Advance(7.0);
  EXPECT_FALSE(r.waiting());
  EXPECT_EQ(target.done, (std::vector<std::string>{"dump after.json"}));
  EXPECT_EQ(r.failures(), 0);
}

TEST_F(ScriptRunnerTest, WaitDaysThatRunsOutOfTimeFailsAndGoesOn) {
  target.days = 0;
  ScriptRunner& r = Start("at 0 wait-days 3 within 10\nat 0 quit\n");
  r.Advance(0.0);
  target.days = 1;
  // The limit counts from the start of the wait at 0 s: 9.9 s still holds, exactly 10 s fails, and
  // the quit runs in that same call.
  r.Advance(9.9);
  EXPECT_TRUE(target.done.empty());
  r.Advance(10.0);
  EXPECT_EQ(target.done, (std::vector<std::string>{"quit"}));
  EXPECT_EQ(r.failures(), 1);
  EXPECT_EQ(errors, (std::vector<std::string>{"script r.txt:1: wait-days 3: still day 1 (from day 0) after 10.00 s"}));
}

TEST_F(ScriptRunnerTest, WaitDaysNeedsARunningGame) {
  ScriptRunner& r = Start("at 0 wait-days 1\nat 0 quit\n");
  // With no day to start from, the wait fails at once instead of using up its limit.
  r.Advance(0.0);
  EXPECT_EQ(errors, (std::vector<std::string>{"script r.txt:1: wait-days: no game is running"}));
  EXPECT_EQ(target.done, (std::vector<std::string>{"quit"}));
}

TEST_F(ScriptRunnerTest, GameEndingDuringAWaitFails) {
  target.days = 3;
  ScriptRunner& r = Start("at 0 wait-days 5\n");
  r.Advance(0.0);
  target.days.reset();
  r.Advance(1.0);
  EXPECT_EQ(errors, (std::vector<std::string>{"script r.txt:1: wait-days: the game ended while waiting (from day 3)"}));
  EXPECT_TRUE(r.finished());
}

TEST_F(ScriptRunnerTest, FailuresNameTheLineAndAreCounted) {
  target.clickFailure = "no object at Canvas/nope";
  ScriptRunner& r = Start("# clicks\nat 0 click Canvas/nope\nat 0 screenshot a.png\n");
  r.Advance(0.0);
  // A failure can also be reported from outside, against a line whose command returned no error.
  // The count goes from 1 to 2.
  r.Fail(3, "screenshot: cannot write out/a.png");
  EXPECT_EQ(r.failures(), 2);
  EXPECT_EQ(errors, (std::vector<std::string>{"script r.txt:2: click: no object at Canvas/nope",
                                              "script r.txt:3: screenshot: cannot write out/a.png"}));
}

}  // namespace
}  // namespace cubiklo::desktop
