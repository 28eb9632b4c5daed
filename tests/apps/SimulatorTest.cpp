#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "Simulator.h"
#include "engine/World.h"
#include "game/core/GameMetaManager.h"
#include "game/office/OfficeDesk.h"
#include "game/office/OfficeManager.h"
#include "support/GameFixture.h"

namespace cubiklo::sim {
namespace {

std::string ReadFile(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

class SimulatorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = std::filesystem::temp_directory_path() /
          ("cubiklo-sim-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
  }
  void TearDown() override { std::filesystem::remove_all(dir); }
  std::filesystem::path dir;
};

TEST_F(SimulatorTest, SameSeedGivesTheSameTraceByteForByte) {
  const Tuning tuning = testsupport::TuningWith(
      {"GameStats.DayDurationInSeconds=1", "GameStats.InitialMoney=1000", "OfficeStats.officeDailyCost=[0]"});
  SimOptions options;
  options.days = 200;
  options.seed = 11;
  options.tracePath = (dir / "a.jsonl").string();
  const SimResult a = RunSimulation(options, tuning);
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
  EXPECT_NE(trace.find("{\"t\":1.017,\"day\":1,\"event\":\"DayPassed\",\"money\":"), std::string::npos)
      << trace.substr(0, 200);
}

TEST_F(SimulatorTest, LosingGameStopsAndIsTraced) {
  const Tuning tuning =
      testsupport::TuningWith({"GameStats.DayDurationInSeconds=1", "GameStats.InitialMoney=-5",
                               "GameStats.MaxDaysWithNegativeMoney=2", "OfficeStats.officeDailyCost=[0]"});
  SimOptions options;
  options.days = 50;
  options.tracePath = (dir / "lose.jsonl").string();
  const SimResult r = RunSimulation(options, tuning);
  EXPECT_TRUE(r.lost);
  ASSERT_TRUE(r.lostOnDay.has_value());
  EXPECT_EQ(*r.lostOnDay, 3);
  EXPECT_EQ(r.days, 3);
  const std::string trace = ReadFile(dir / "lose.jsonl");
  const std::string expectedTail =
      "{\"t\":3.017,\"day\":3,\"event\":\"NegativeDay\",\"count\":3}\n"
      "{\"t\":3.017,\"day\":3,\"event\":\"Lose\"}\n"
      "{\"t\":3.017,\"day\":3,\"event\":\"DayPassed\",\"money\":-5}\n";
  ASSERT_GE(trace.size(), expectedTail.size());
  EXPECT_EQ(trace.substr(trace.size() - expectedTail.size()), expectedTail);
  const std::string json = r.ToJson();
  EXPECT_NE(json.find("\"lost\":true,\"lostOnDay\":3"), std::string::npos) << json;
}

TEST_F(SimulatorTest, ExpansionsAreTracedWithTheMoneyAfterPaying) {
  const Tuning tuning = testsupport::TuningWith({"GameStats.DayDurationInSeconds=1", "GameStats.InitialMoney=1000",
                                                 "OfficeStats.officeExpansionPrices=[0,0,0,0,300,400]",
                                                 "OfficeStats.officeExpansionMoneyTarget=[0,0,0,0,500,600]",
                                                 "OfficeStats.officeDailyCost=[0]"});
  SimOptions options;
  options.days = 3;
  options.tracePath = (dir / "grow.jsonl").string();
  const SimResult r = RunSimulation(options, tuning);
  const std::string trace = ReadFile(dir / "grow.jsonl");
  EXPECT_NE(trace.find("\"event\":\"Expansion\",\"size\":4,\"cost\":300,\"money\":700}"), std::string::npos) << trace;
  EXPECT_NE(trace.find("\"event\":\"Expansion\",\"size\":5,\"cost\":400,\"money\":300}"), std::string::npos) << trace;
  ASSERT_TRUE(r.officeSize.has_value());
  EXPECT_EQ(*r.officeSize, 5);
}

TEST_F(SimulatorTest, UnknownPolicyIsRefused) {
  SimOptions options;
  options.policy = "nope";
  EXPECT_THROW((void)RunSimulation(options, testsupport::TuningWith()), std::runtime_error);
}

// The binary itself: one line on stderr and exit 2 for bad input, nothing written.
TEST_F(SimulatorTest, BadFlagsExitWithTwoAndOneLine) {
  const std::string prefs = (dir / "prefs").string();
  const char* cases[] = {
      "--days 0",       "--days abc",
      "--bogus",        "--dt 0",
      "--policy nope",  "--set GameStats.DayDurationInSeconds=0",
      "--set Nope.x=1", "--tuning /nonexistent/tuning.toml",
  };
  for (const char* flags : cases) {
    const std::string command = std::string(CUBIKLO_SIM_BINARY) + " --prefs-dir " + prefs + " " + flags + " 2>" +
                                (dir / "err.txt").string() + " >/dev/null";
    const int status = std::system(command.c_str());
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 2) << flags;
    const std::string err = ReadFile(dir / "err.txt");
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << flags << ": " << err;
    EXPECT_EQ(err.rfind("cubiklo-sim: ", 0), 0u) << err;
    EXPECT_FALSE(std::filesystem::exists(prefs + "/prefs.txt")) << flags;
  }
}

// What the binary says about itself, and where it takes its data from.
TEST_F(SimulatorTest, VersionHelpAndDataFolderFromTheEnvironment) {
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
    const std::string command = "env " + c.environment + " " + CUBIKLO_SIM_BINARY + " " + c.flags + " > " +
                                (dir / "said.txt").string() + " 2>&1";
    const int status = std::system(command.c_str());
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == c.exitCode) << command;
    const std::string said = ReadFile(dir / "said.txt");
    for (const std::string& words : c.said) EXPECT_NE(said.find(words), std::string::npos) << command << ": " << said;
  }
}

TEST_F(SimulatorTest, SummaryIsOneJsonObject) {
  const std::string command = std::string(CUBIKLO_SIM_BINARY) + " --days 3 --seed 4 > " + (dir / "out.txt").string();
  ASSERT_EQ(std::system(command.c_str()), 0);
  const std::string out = ReadFile(dir / "out.txt");
  EXPECT_EQ(out.rfind("{\"seed\":4,\"policy\":\"idle\",\"days\":3,\"lost\":false,\"lostOnDay\":null,", 0), 0u) << out;
  EXPECT_NE(out.find("\"simSecondsPerWallSecond\":"), std::string::npos);
  EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), 1);
}

}  // namespace
}  // namespace cubiklo::sim

namespace cubiklo::sim {
namespace {

// Every policy plays a whole game; the trace tells the story of the office.
TEST(SimulatorPolicies, EachPolicyPlaysAndItsStoryIsTraced) {
  const std::filesystem::path dir = std::filesystem::temp_directory_path() / "cubiklo-sim-policies";
  std::filesystem::create_directories(dir);
  struct Case {
    const char* policy;
    std::vector<const char*> events;
  };
  const Case cases[] = {
      {"attentive", {"NewCV", "CVAccepted", "Hired", "Request", "RequestAnswered", "Sound"}},
      {"auto", {"NewCV", "Hired", "Unlocked", "Paused", "Resumed", "\"by\":\"standing\""}},
      {"random", {"DayPassed"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.policy);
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
  for (const bool check : {true, false}) {
    SimOptions options;
    options.days = 6;
    options.check = check;
    int frames = 0;
    // On day 3 a desk is marked taken with nobody on the payroll behind it.
    options.beforeFrame = [&frames](engine::World&) {
      if (++frames != 180) return;
      for (OfficeDesk* desk : GameMetaManager::Office().DeskList()) {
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
      EXPECT_EQ(r.violation, "");
      EXPECT_EQ(r.days, 6);
    }
  }
}

}  // namespace
}  // namespace cubiklo::sim
