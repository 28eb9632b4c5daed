/*
 * Plays whole simulated games and checks what they leave behind: the trace, the result and the
 * program's exit code and output. Some tests call RunSimulation in this process with a tuning made
 * of overrides; the others start the built binary, because flags, exit codes, output streams and
 * signals can only be seen on a separate process. Both kinds write into a temporary folder whose
 * name holds the process id and read the text back through ReadFile. Many checks compare exact
 * bytes, so a new wording, field order or number format in the trace, the summary or an error line
 * has to be changed here too.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "Simulator.h"
#include "engine/World.h"
#include "game/core/GameMetaManager.h"
#include "game/office/OfficeDesk.h"
#include "game/office/OfficeManager.h"
#include "support/GameFixture.h"

namespace cubiklo::sim {
namespace {

// Reads in binary mode, so that comparisons are byte for byte. A file that cannot be opened gives
// an empty string, not an error: a test that compares two files must also make sure that they hold
// something.
std::string ReadFile(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Gives each test a folder of its own, named after the running test and the process, so a test may
// use plain names such as out.txt without meeting another test's files.
class SimulatorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps two checkouts' test runs on one machine out of each other's way.
    dir = std::filesystem::temp_directory_path() /
          ("cubiklo-sim-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "-" +
           std::to_string(getpid()));
    // Process ids are used again in time, so a folder left by a run that was killed may carry this
    // very name; its old files must not be read as this run's.
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
  }
  // Runs after a failed ASSERT as well, so the tests on this fixture need no cleaning up of their
  // own.
  void TearDown() override { std::filesystem::remove_all(dir); }
  std::filesystem::path dir;
};

TEST_F(SimulatorTest, SameSeedGivesTheSameTraceByteForByte) {
  // Days of one second keep 200 days short, and an office that costs nothing a day takes no money
  // from the idle player.
  const Tuning tuning = testsupport::TuningWith(
      {"GameStats.DayDurationInSeconds=1", "GameStats.InitialMoney=1000", "OfficeStats.officeDailyCost=[0]"});
  SimOptions options;
  options.days = 200;
  options.seed = 11;
  options.tracePath = (dir / "a.jsonl").string();
  const SimResult a = RunSimulation(options, tuning);
  // Only the trace path differs between the two runs. Both happen in one process, so anything the
  // first run left behind in shared state would also show up as a difference.
  options.tracePath = (dir / "b.jsonl").string();
  const SimResult b = RunSimulation(options, tuning);
  const std::string trace = ReadFile(dir / "a.jsonl");
  EXPECT_EQ(trace, ReadFile(dir / "b.jsonl"));
  EXPECT_EQ(a.days, 200);
  EXPECT_EQ(a.money, b.money);
  // The first day ends one day length after the clock's first frame.
  // Two quarters passed: the idle player closed both panels.
  EXPECT_NE(trace.find("\"event\":\"QuarterOpened\""), std::string::npos);
  EXPECT_NE(trace.find("\"event\":\"QuarterClosed\""), std::string::npos);
  // With frames of 1/60 s, one frame and a day of 1 s come to 1.01667, printed with three decimals
  // as 1.017.
  EXPECT_NE(trace.find("{\"t\":1.017,\"day\":1,\"event\":\"DayPassed\",\"money\":"), std::string::npos)
      << trace.substr(0, 200);
}

TEST_F(SimulatorTest, LosingGameStopsAndIsTraced) {
  // The balance starts below zero and nobody earns, so each day counts as negative: 1, 2, then 3.
  // A maximum of 2 is still survived on day 2; the count of 3 on day 3 goes over it and loses the
  // game.
  const Tuning tuning =
      testsupport::TuningWith({"GameStats.DayDurationInSeconds=1", "GameStats.InitialMoney=-5",
                               "GameStats.MaxDaysWithNegativeMoney=2", "OfficeStats.officeDailyCost=[0]"});
  SimOptions options;
  // Far more days than the game can last, so that an end on day 3 can only come from losing.
  options.days = 50;
  options.tracePath = (dir / "lose.jsonl").string();
  const SimResult r = RunSimulation(options, tuning);
  EXPECT_TRUE(r.lost);
  // Fatal, because the next line reads the optional, which must not be done when it is empty.
  ASSERT_TRUE(r.lostOnDay.has_value());
  EXPECT_EQ(*r.lostOnDay, 3);
  EXPECT_EQ(r.days, 3);
  const std::string trace = ReadFile(dir / "lose.jsonl");
  // The order within the last frame matters: the negative day is counted, the loss follows from
  // it, and the day's own line still comes last.
  const std::string expectedTail =
      "{\"t\":3.017,\"day\":3,\"event\":\"NegativeDay\",\"count\":3}\n"
      "{\"t\":3.017,\"day\":3,\"event\":\"Lose\"}\n"
      "{\"t\":3.017,\"day\":3,\"event\":\"DayPassed\",\"money\":-5}\n";
  // Guards the subtraction below: with a shorter trace the unsigned difference would wrap round to
  // a huge position and substr would throw.
  ASSERT_GE(trace.size(), expectedTail.size());
  // Comparing the very end of the trace, not searching for the lines, shows that nothing was
  // traced after the losing day.
  EXPECT_EQ(trace.substr(trace.size() - expectedTail.size()), expectedTail);
  const std::string json = r.ToJson();
  EXPECT_NE(json.find("\"lost\":true,\"lostOnDay\":3"), std::string::npos) << json;
}

TEST_F(SimulatorTest, ExpansionsAreTracedWithTheMoneyAfterPaying) {
  // Both lists are indexed by the size grown to. For size 4 the money of 1000 is above the target
  // of 500 and the price of 300 leaves 700; for size 5, 700 is above 600 and the price of 400
  // leaves 300. The lists end at index 5.
  const Tuning tuning = testsupport::TuningWith({"GameStats.DayDurationInSeconds=1", "GameStats.InitialMoney=1000",
                                                 "OfficeStats.officeExpansionPrices=[0,0,0,0,300,400]",
                                                 "OfficeStats.officeExpansionMoneyTarget=[0,0,0,0,500,600]",
                                                 "OfficeStats.officeDailyCost=[0]"});
  SimOptions options;
  options.days = 3;
  options.tracePath = (dir / "grow.jsonl").string();
  const SimResult r = RunSimulation(options, tuning);
  const std::string trace = ReadFile(dir / "grow.jsonl");
  // The closing brace belongs to the search: it pins the money as the last field and keeps 700
  // from matching the start of a longer number.
  EXPECT_NE(trace.find("\"event\":\"Expansion\",\"size\":4,\"cost\":300,\"money\":700}"), std::string::npos) << trace;
  EXPECT_NE(trace.find("\"event\":\"Expansion\",\"size\":5,\"cost\":400,\"money\":300}"), std::string::npos) << trace;
  ASSERT_TRUE(r.officeSize.has_value());
  EXPECT_EQ(*r.officeSize, 5);
}

// A hire is traced with what that employee cost and how happy they start, also when no
// candidate came before (the staffed office of the first day: free, fully happy).
TEST_F(SimulatorTest, HiresAreTracedWithTheHiredEmployeesOwnValues) {
  const Tuning tuning = testsupport::TuningWith({"GameStats.OfficeInitialSize=3"});
  SimOptions options;
  options.days = 1;
  options.staffed = true;
  options.tracePath = (dir / "staffed.jsonl").string();
  (void)RunSimulation(options, tuning);
  const std::string trace = ReadFile(dir / "staffed.jsonl");
  // Without at least one hire the loop below would check nothing, so the whole trace is shown and
  // the test ends here.
  ASSERT_NE(trace.find("\"event\":\"Hired\""), std::string::npos) << trace;
  std::size_t hires = 0;
  // Visits every hire; searching on from at + 1 steps past the match just handled, otherwise the
  // same one would be found forever.
  for (std::size_t at = trace.find("\"event\":\"Hired\""); at != std::string::npos;
       at = trace.find("\"event\":\"Hired\"", at + 1)) {
    // Cuts from the event name to the end of its line, so that the values of a later hire cannot
    // satisfy the check for this one.
    const std::string line = trace.substr(at, trace.find('\n', at) - at);
    EXPECT_NE(line.find("\"moneyCost\":0,\"happiness\":1.000"), std::string::npos) << line;
    ++hires;
  }
  // A lower bound, so an office with more desks passes too.
  EXPECT_GE(hires, 4u) << "every desk of a size-3 office is staffed";
}

TEST_F(SimulatorTest, UnknownPolicyIsRefused) {
  SimOptions options;
  options.policy = "nope";
  // Called directly, a bad policy name comes out as an exception; the binary reports the same
  // mistake as one line and exit code 2, which the table of bad runs checks.
  EXPECT_THROW((void)RunSimulation(options, testsupport::TuningWith()), std::runtime_error);
}

// One start of the binary with what it must answer. The flags are put after the common ones, so a
// case such as --days 0 gives a flag for the second time on the same command line.
struct BadRun {
  std::string flags;  // shell words; DIR stands for the test's folder
  int exitCode;
  std::string line;  // the whole of stderr
  // The default is a name within the test's folder; anything else is handed to the shell as it
  // stands, which lets a case send stdout to a device.
  std::string stdoutTo = "out.txt";
};

// The binary itself: one line on stderr, nothing on stdout and no prefs written, with exit
// code 2 for bad input (nothing ran) and 1 for a run whose output could not be written.
TEST_F(SimulatorTest, BadInputAndFailedWritesExitWithOneLine) {
  // Both endings begin with the quote that closes the rejected value, so each case spells out only
  // the text up to that value. The limit is 2^64 - 1; the case ending in 616 is the first number
  // too large.
  const std::string noSeed = "' is not a whole number from 0 to 18446744073709551615\n";
  const std::string noStep = "' is not a step in seconds from 0.0001 to 1\n";
  // Single quotes in the flags are for the shell: they keep an empty value or a leading space as
  // one argument. A trace path in a folder that does not exist fails on opening, before anything
  // runs, hence 2. /dev/full opens normally and refuses every write, so the run has begun and the
  // code is 1; the last case has no flags of its own and fails only when the summary is printed.
  const std::vector<BadRun> cases = {
      {"--days 0", 2, "cubiklo-sim: --days: Value 0 not in range 1 to 1000000\n"},
      {"--days abc", 2, "cubiklo-sim: --days: Value abc not in range 1 to 1000000\n"},
      {"--bogus", 2, "cubiklo-sim: The following argument was not expected: --bogus\n"},
      // A step of nothing, or one that is nothing as a float, never moves the clock.
      {"--dt 0", 2, "cubiklo-sim: --dt: '0" + noStep},
      {"--dt nan", 2, "cubiklo-sim: --dt: 'nan" + noStep},
      {"--dt inf", 2, "cubiklo-sim: --dt: 'inf" + noStep},
      {"--dt 1e-300", 2, "cubiklo-sim: --dt: '1e-300" + noStep},
      {"--dt 0x1p-4", 2, "cubiklo-sim: --dt: '0x1p-4" + noStep},
      {"--seed -1", 2, "cubiklo-sim: --seed: '-1" + noSeed},
      {"--seed 18446744073709551616", 2, "cubiklo-sim: --seed: '18446744073709551616" + noSeed},
      {"--seed 1e23", 2, "cubiklo-sim: --seed: '1e23" + noSeed},
      {"--seed ' 7'", 2, "cubiklo-sim: --seed: ' 7" + noSeed},
      {"--policy nope", 2, "cubiklo-sim: --policy nope: unknown policy\n"},
      {"--prefs-dir ''", 2,
       "cubiklo-sim: --prefs-dir: an empty folder name; leave the flag out to keep prefs in memory\n"},
      {"--trace ''", 2, "cubiklo-sim: --trace: an empty file name\n"},
      {"--trace /nonexistent/t.jsonl", 2, "cubiklo-sim: --trace /nonexistent/t.jsonl: No such file or directory\n"},
      // An override that breaks a rule is blamed, not the file it overrides.
      {"--set GameStats.DayDurationInSeconds=0", 2,
       "cubiklo-sim: --set GameStats.DayDurationInSeconds: must be between 1 and 86400 (got 0)\n"},
      {"--set EmployeeStats.MaxPayRaise=0", 2,
       "cubiklo-sim: --set EmployeeStats.MaxPayRaise: must not be less than MinPayRaise\n"},
      {"--set Nope.x=1", 2, "cubiklo-sim: --set Nope.x: unknown table Nope\n"},
      {"--set 'StateGraph.startState=\"st\\u0000art\"'", 2,
       "cubiklo-sim: --set StateGraph.startState: unknown state \"st\\x00art\"\n"},
      {"--tuning /nonexistent/tuning.toml", 2,
       "cubiklo-sim: /nonexistent/tuning.toml: cannot be read: No such file or directory\n"},
      {"--tuning DIR", 2, "cubiklo-sim: DIR: is a directory, not a file\n"},
      {"--tuning /dev/zero", 2, "cubiklo-sim: /dev/zero: is larger than 1 MiB, more than such a file ever needs\n"},
      {"--set 'QuarterlyEvents.event5={marker=\"down\",refusalPenalty=2}'", 2,
       "cubiklo-sim: --set QuarterlyEvents.event5.refusalPenalty: must be between 0 and 1 (got 2)\n"},
      {"--trace /dev/full", 1, "cubiklo-sim: --trace /dev/full: No space left on device\n"},
      {"", 1, "cubiklo-sim: cannot write the summary: stdout: No space left on device\n", "/dev/full"},
  };
  // All cases share this folder and it is not emptied in between, so prefs written by one case
  // make the following ones fail as well; the first failure reported is the one to look at.
  const std::string prefs = (dir / "prefs").string();
  for (const BadRun& c : cases) {
    std::string flags = c.flags;
    // Only the first DIR is replaced, in the flags and in the expected line alike, so a case can
    // name the folder once in each.
    if (const std::size_t at = flags.find("DIR"); at != std::string::npos) flags.replace(at, 3, dir.string());
    std::string line = c.line;
    if (const std::size_t at = line.find("DIR"); at != std::string::npos) line.replace(at, 3, dir.string());
    const std::string out = c.stdoutTo == "out.txt" ? (dir / "out.txt").string() : c.stdoutTo;
    // The shell creates or empties the redirected files before it starts the binary, so what is
    // read afterwards belongs to this case even if the program wrote nothing.
    const std::string command = std::string(CUBIKLO_SIM_BINARY) + " --days 2 --prefs-dir " + prefs + " " + flags +
                                " 2>" + (dir / "err.txt").string() + " >" + out;
    const int status = std::system(command.c_str());
    // The exit code has a meaning only when the process ended by itself, so WIFEXITED is asked
    // first.
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == c.exitCode) << flags << ": exit " << WEXITSTATUS(status);
    EXPECT_EQ(ReadFile(dir / "err.txt"), line) << flags;
    // When stdout goes to /dev/full, out.txt is still the empty one of the case before.
    EXPECT_EQ(ReadFile(dir / "out.txt"), "") << flags << ": no summary";
    EXPECT_FALSE(std::filesystem::exists(prefs + "/prefs.txt")) << flags;
  }
}

// What the binary says about itself, and where it takes its data from.
TEST_F(SimulatorTest, VersionHelpAndDataFolderFromTheEnvironment) {
  // A data folder that exists but holds nothing: --version must still name it, while a run needs
  // tuning.toml from it and is refused with code 2.
  const std::filesystem::path empty = dir / "no-data";
  std::filesystem::create_directories(empty);
  const struct {
    std::string environment;
    const char* flags;
    int exitCode;
    std::vector<std::string> said;  // on stdout and stderr together
  } cases[] = {
      {"", "--version", 0, {"cubiklo-sim 0.1 (commit ", "data: "}},
      {"", "--help", 0, {"--version", "CUBIKLO_ASSETS"}},
      {"CUBIKLO_ASSETS=" + empty.string(), "--version", 0, {"data: " + empty.string()}},
      {"CUBIKLO_ASSETS=" + empty.string(), "--days 1", 2, {"cubiklo-sim: ", "tuning.toml"}},
  };
  for (const auto& c : cases) {
    // env sets the variable for this one process and leaves the test's own environment alone; with
    // an empty setting the binary simply inherits it. 2>&1 has to follow the file name, or stderr
    // would not go into the file.
    const std::string command = "env " + c.environment + " " + CUBIKLO_SIM_BINARY + " " + c.flags + " > " +
                                (dir / "said.txt").string() + " 2>&1";
    const int status = std::system(command.c_str());
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == c.exitCode) << command;
    const std::string said = ReadFile(dir / "said.txt");
    // Each piece is searched by itself, so neither their order nor the text between them matters.
    for (const std::string& words : c.said) EXPECT_NE(said.find(words), std::string::npos) << command << ": " << said;
  }
}

// The largest seed is printed as it was given, not as a negative number.
TEST_F(SimulatorTest, TheLargestSeedIsAcceptedAndPrintedAsGiven) {
  const std::string command =
      std::string(CUBIKLO_SIM_BINARY) + " --days 1 --seed 18446744073709551615 > " + (dir / "out.txt").string();
  ASSERT_EQ(std::system(command.c_str()), 0);
  // rfind with position 0 can match only at the very start, so it serves as a test for a prefix.
  // The number is 2^64 - 1, which read as a signed 64-bit value would be -1; the comma after it
  // shows that no digit was added.
  EXPECT_EQ(ReadFile(dir / "out.txt").rfind("{\"seed\":18446744073709551615,", 0), 0u) << ReadFile(dir / "out.txt");
}

// A signal stops the run between two frames: the trace ends with a whole line, no summary
// pretends the run was complete, and the exit code tells which signal it was.
TEST_F(SimulatorTest, ASignalStopsTheRunWithAWholeLastTraceLine) {
  for (const int signal : {SIGTERM, SIGINT}) {
    SCOPED_TRACE(signal);
    const std::string trace = (dir / "trace.jsonl").string();
    // The wait below goes by the size of the trace, so the one left by the previous signal must be
    // gone or it would pass for the new run's.
    std::filesystem::remove(trace);
    // A fork instead of std::system gives the process id of the binary itself, so the signal
    // reaches it and not a shell.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    // The child only redirects its streams and becomes the binary, with so many days and so much
    // money that it is still playing when the signal comes. If exec fails, _exit leaves at once,
    // so the child does not go on with the remaining tests; 127 then fails the exit code check.
    if (child == 0) {
      ::freopen((dir / "out.txt").c_str(), "w", stdout);
      ::freopen((dir / "err.txt").c_str(), "w", stderr);
      ::execl(CUBIKLO_SIM_BINARY, CUBIKLO_SIM_BINARY, "--days", "1000000", "--set", "GameStats.InitialMoney=2000000000",
              "--trace", trace.c_str(), static_cast<char*>(nullptr));
      ::_exit(127);
    }
    // Until the trace has lines, then some more.
    const auto bytes = [&trace] {
      std::error_code ec;
      const auto size = std::filesystem::file_size(trace, ec);
      // On an error, such as a trace not created yet, file_size returns the largest possible
      // number, which would look like a full trace; 0 keeps the wait going.
      return ec ? 0 : size;
    };
    // Waits at most 250 times 20 ms, 5 seconds, for 4096 bytes. A signal sent before the program
    // is ready for it would kill it by default instead of stopping the run.
    for (int i = 0; i < 250 && bytes() < 4096; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(20));
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    ::kill(child, signal);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // A process ended by the signal itself has no exit code; stopping properly means that it
    // caught the signal and left on its own.
    ASSERT_TRUE(WIFEXITED(status)) << "killed instead of stopping";
    // The usual shell convention: 143 for SIGTERM (15) and 130 for SIGINT (2).
    EXPECT_EQ(WEXITSTATUS(status), 128 + signal);
    const std::string err = ReadFile(dir / "err.txt");
    EXPECT_TRUE(std::regex_match(err, std::regex("cubiklo-sim: stopped by SIG(TERM|INT) on day [0-9]+; the trace ends "
                                                 "with the last whole line, no summary\n")))
        << err;
    EXPECT_EQ(ReadFile(dir / "out.txt"), "");
    const std::string text = ReadFile(trace);
    ASSERT_FALSE(text.empty());
    // getline treats a last line without a newline like any other, so the missing newline has to
    // be looked for here, before the loop.
    EXPECT_EQ(text.back(), '\n');
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
      ASSERT_TRUE(line.rfind("{\"t\":", 0) == 0 && line.back() == '}') << line;
    }
  }
}

TEST_F(SimulatorTest, SummaryIsOneJsonObject) {
  const std::string command = std::string(CUBIKLO_SIM_BINARY) + " --days 3 --seed 4 > " + (dir / "out.txt").string();
  ASSERT_EQ(std::system(command.c_str()), 0);
  const std::string out = ReadFile(dir / "out.txt");
  // The flags set only seed and days, so this also fixes idle as the default policy and null as
  // the day of a loss that did not happen.
  EXPECT_EQ(out.rfind("{\"seed\":4,\"policy\":\"idle\",\"days\":3,\"lost\":false,\"lostOnDay\":null,", 0), 0u) << out;
  // Only the key is checked, as the value depends on how fast the machine is.
  EXPECT_NE(out.find("\"simSecondsPerWallSecond\":"), std::string::npos);
  EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), 1);
}

}  // namespace
}  // namespace cubiklo::sim

namespace cubiklo::sim {
namespace {

// Every policy plays a whole game; the trace tells the story of the office.
TEST(SimulatorPolicies, EachPolicyPlaysAndItsStoryIsTraced) {
  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("cubiklo-sim-policies-" + std::to_string(getpid()));
  std::filesystem::create_directories(dir);
  struct Case {
    const char* policy;
    // Pieces of text looked for anywhere in the trace, so an entry can be an event name or part of
    // a line, like the field that tells who answered.
    std::vector<const char*> events;
  };
  const Case cases[] = {
      {"attentive", {"NewCV", "CVAccepted", "Hired", "Request", "RequestAnswered", "Sound"}},
      {"auto", {"NewCV", "Hired", "Unlocked", "Paused", "Resumed", "\"by\":\"standing\""}},
      {"random", {"DayPassed"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.policy);
    // Early candidates, free desks and enough money let the story happen within 25 days of 4 s,
    // that is 100 seconds of game time.
    const Tuning tuning =
        testsupport::TuningWith({"GameStats.DayDurationInSeconds=4", "GameStats.InitialMoney=2000",
                                 "GameStats.OfficeInitialSize=5", "EmployeeCVGenerationStats.DaysBeforeFirstCV=1"});
    SimOptions options;
    options.days = 25;
    options.seed = 3;
    options.policy = c.policy;
    options.tracePath = (dir / (std::string(c.policy) + ".jsonl")).string();
    const SimResult result = RunSimulation(options, tuning);
    const std::string trace = ReadFile(options.tracePath);
    for (const char* event : c.events) EXPECT_NE(trace.find(event), std::string::npos) << event;
    EXPECT_FALSE(result.stalled);
    // The random player's choices need not lead to a hire, so only the other two policies must
    // have made one.
    if (std::string(c.policy) != "random") {
      EXPECT_GT(result.hired, 0);
    }
  }
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace cubiklo::sim

namespace cubiklo::sim {
namespace {

// --check stops the run at the first broken rule and says which; without it the run goes on.
TEST(SimulatorCheck, StopsAtTheFirstBrokenRule) {
  const Tuning tuning = testsupport::TuningWith({"GameStats.DayDurationInSeconds=1"});
  // The same damage is done in both runs: the first must stop at it, the second shows that the
  // damage alone does not end the game.
  for (const bool check : {true, false}) {
    SimOptions options;
    options.days = 6;
    options.check = check;
    // Declared inside the loop so that each run counts from zero; the callback keeps a reference
    // to it, and it outlives the run.
    int frames = 0;
    // On day 3 a desk is marked taken with nobody on the payroll behind it.
    options.beforeFrame = [&frames](engine::World&) {
      // Acts once, on the 180th frame. At 60 frames a second that is about 3.0 s, still in day 3,
      // which ends one frame later than its full seconds, at 3.017.
      if (++frames != 180) return;
      for (OfficeDesk* desk : GameMetaManager::Office().DeskList()) {
        // Takes the first desk that is free and returns, so exactly one desk breaks the rule.
        if (!desk->Filled) {
          desk->Filled = true;
          return;
        }
      }
    };
    const SimResult r = RunSimulation(options, tuning);
    if (check) {
      EXPECT_EQ(r.violation, "a reserved desk belongs to nobody on the payroll");
      EXPECT_EQ(r.days, 3) << "the run stops on the frame the rule broke";
      EXPECT_NE(r.ToJson().find("\"violation\":\"a reserved desk belongs to nobody on the payroll\""),
                std::string::npos);
    } else {
      // With the check off, the violation stays empty and all six days are played although the
      // desk is still wrong.
      EXPECT_EQ(r.violation, "");
      EXPECT_EQ(r.days, 6);
    }
  }
}

}  // namespace
}  // namespace cubiklo::sim

namespace cubiklo::sim {
namespace {

// Speed changes how fast a run goes, never what happens in it: two or three steps of the
// normal length per frame give the trace of one, pauses (the auto player's unlock videos and
// panels) included.
TEST(SimulatorSpeed, EverySpeedGivesTheTraceOfSpeedOne) {
  // Other checkouts on the same machine run this test too: the folder is this process's own.
  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("cubiklo-sim-speed-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  struct Case {
    const char* policy;
    std::uint64_t seed;
  };
  const Case cases[] = {{"idle", 1}, {"attentive", 2}, {"attentive", 5}, {"random", 3}, {"auto", 4}, {"auto", 6}};
  const Tuning tuning =
      testsupport::TuningWith({"GameStats.DayDurationInSeconds=3", "GameStats.InitialMoney=2000",
                               "GameStats.OfficeInitialSize=5", "EmployeeCVGenerationStats.DaysBeforeFirstCV=1"});
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.policy) + " seed " + std::to_string(c.seed));
    // New options for each case, so the speed set for the fast runs does not carry over into the
    // next case's normal run.
    SimOptions options;
    options.days = 30;
    options.seed = c.seed;
    options.policy = c.policy;
    options.tracePath = (dir / "speed1.jsonl").string();
    const SimResult normal = RunSimulation(options, tuning);
    const std::string expected = ReadFile(options.tracePath);
    // Two missing or empty traces would be equal as well; this makes sure that there is something
    // to compare.
    ASSERT_NE(expected.find("DayPassed"), std::string::npos);
    for (const int speed : {2, 3}) {
      SCOPED_TRACE("speed " + std::to_string(speed));
      options.speed = speed;
      options.tracePath = (dir / ("speed" + std::to_string(speed) + ".jsonl")).string();
      const SimResult fast = RunSimulation(options, tuning);
      EXPECT_EQ(ReadFile(options.tracePath), expected);
      EXPECT_EQ(fast.days, normal.days);
      EXPECT_EQ(fast.money, normal.money);
      EXPECT_EQ(fast.hired, normal.hired);
      // Exact equality of sums is right here: the same steps are added in the same order at every
      // speed. One step of double length would round differently.
      EXPECT_EQ(fast.gameSeconds, normal.gameSeconds);
    }
  }
  std::filesystem::remove_all(dir);
}

TEST(SimulatorSpeed, ASpeedOutsideTheTiersIsRefused) {
  // 0 and 4 lie directly beside the accepted speeds 1 to 3, and -1 stands for the negative ones.
  for (const int speed : {0, 4, -1}) {
    SimOptions options;
    options.days = 1;
    options.speed = speed;
    EXPECT_THROW((void)RunSimulation(options, testsupport::TuningWith()), std::runtime_error) << speed;
  }
}

}  // namespace
}  // namespace cubiklo::sim
