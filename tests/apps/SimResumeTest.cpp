// A game saved at a day boundary by one simulator process and resumed by another plays on
// exactly as the uninterrupted run: the trace from the saved moment on is the same, byte
// for byte, for each policy, with and without a staffed office, up to size 30 with 80
// employees. And a save the simulator cannot use is refused with one line, exit code 2,
// the file left as it was.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "game/save/SaveFile.h"

namespace cubiklo::sim {
namespace {

std::string ReadFile(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// The trace lines after game time `after`, in order: a resumed run's trace begins with the
// lines of its first frame of no time (the loops starting again in a new process), all of
// them before the saved moment.
std::vector<std::string> LinesAfter(const std::string& trace, double after) {
  static const std::regex time(R"(^\{"t":([0-9.]+),)");
  std::vector<std::string> lines;
  std::istringstream in(trace);
  for (std::string line; std::getline(in, line);) {
    std::smatch m;
    if (std::regex_search(line, m, time) && std::stod(m[1].str()) > after + 5e-4) lines.push_back(line);
  }
  return lines;
}

int RunSim(const std::string& flags, const std::filesystem::path& err) {
  const std::string command = std::string(CUBIKLO_SIM_BINARY) + " " + flags + " >/dev/null 2>" + err.string();
  const int status = std::system(command.c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

struct ResumeCase {
  const char* name;
  const char* policy;
  int seed;
  int days;
  int saveOnDay;
  const char* flags;
};

class SimResumeTest : public ::testing::TestWithParam<ResumeCase> {
 protected:
  void SetUp() override {
    dir = std::filesystem::temp_directory_path() /
          ("cubiklo-resume-" + std::string(GetParam().name) + "-" + std::to_string(getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
  }
  void TearDown() override { std::filesystem::remove_all(dir); }
  std::filesystem::path dir;
};

TEST_P(SimResumeTest, TheResumedRunPlaysOnAsTheUninterruptedOne) {
  const ResumeCase& c = GetParam();
  const std::filesystem::path save = dir / "run.toml";
  const std::string common = std::string("--policy ") + c.policy + " --days " + std::to_string(c.days) + " " + c.flags;
  ASSERT_EQ(RunSim(common + " --seed " + std::to_string(c.seed) + " --trace " + (dir / "whole.jsonl").string() +
                       " --save " + save.string() + " --save-on-day " + std::to_string(c.saveOnDay),
                   dir / "err1.txt"),
            0)
      << ReadFile(dir / "err1.txt");
  const LoadedSave loaded = SaveFile::Read(save);
  ASSERT_TRUE(loaded.run) << loaded.error;
  EXPECT_EQ(loaded.run->day, c.saveOnDay);
  // Another seed on the command line: the save's own generators decide.
  ASSERT_EQ(RunSim(common + " --seed 999 --load " + save.string() + " --trace " + (dir / "resumed.jsonl").string(),
                   dir / "err2.txt"),
            0)
      << ReadFile(dir / "err2.txt");
  const std::vector<std::string> whole = LinesAfter(ReadFile(dir / "whole.jsonl"), loaded.run->time);
  const std::vector<std::string> resumed = LinesAfter(ReadFile(dir / "resumed.jsonl"), loaded.run->time);
  ASSERT_FALSE(whole.empty()) << "the run went on after the save";
  ASSERT_EQ(resumed.size(), whole.size());
  for (std::size_t i = 0; i < whole.size(); ++i) ASSERT_EQ(resumed[i], whole[i]) << "line " << i << " after the save";
}

constexpr const char* kSize30 = "--staff 80 --set GameStats.OfficeInitialSize=30 --set GameStats.InitialMoney=5000";

INSTANTIATE_TEST_SUITE_P(
    PoliciesAndOffices, SimResumeTest,
    ::testing::Values(ResumeCase{"idle1", "idle", 1, 14, 5, ""}, ResumeCase{"idle2", "idle", 2, 12, 3, "--staffed"},
                      ResumeCase{"attentive1", "attentive", 2, 15, 5, ""},
                      ResumeCase{"attentive2", "attentive", 5, 12, 4, "--staffed"},
                      ResumeCase{"attentive3", "attentive", 8, 30, 25, ""}, ResumeCase{"auto1", "auto", 3, 15, 7, ""},
                      ResumeCase{"auto2", "auto", 9, 14, 6, "--staffed"}, ResumeCase{"random1", "random", 4, 15, 5, ""},
                      ResumeCase{"random2", "random", 6, 12, 4, "--staffed"},
                      ResumeCase{"attentive30", "attentive", 11, 4, 2, kSize30},
                      ResumeCase{"random30", "random", 12, 4, 2, kSize30}),
    [](const ::testing::TestParamInfo<ResumeCase>& info) { return std::string(info.param.name); });

// --load of a file the simulator cannot use: one line naming the file and the fault, exit 2,
// and the file exactly as it was.
TEST(SimLoadTest, AnUnusableSaveIsRefusedWithOneLineAndLeftAsItWas) {
  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("cubiklo-load-" + std::to_string(getpid()));
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  const std::filesystem::path good = dir / "good.toml";
  ASSERT_EQ(RunSim("--days 2 --save " + good.string() + " --save-on-day 1", dir / "err.txt"), 0)
      << ReadFile(dir / "err.txt");
  const std::string text = ReadFile(good);
  const struct {
    const char* name;
    std::string content;
    const char* said;
  } cases[] = {
      {"cut.toml", text.substr(0, text.size() / 2), "damaged saved game"},
      {"newer.toml", std::regex_replace(text, std::regex("version = 1"), "version = 7"), "another version"},
      {"noversion.toml", std::regex_replace(text, std::regex("version = 1\n"), ""), "version is missing"},
      {"binary.toml",
       std::string("\x7f"
                   "ELF\x02\x01\x01\0\0",
                   9),
       "not plain text"},
      {"empty.toml", "", "version is missing"},
      {"money.toml", std::regex_replace(text, std::regex("balance = -?[0-9]+"), "balance = \"lots\""),
       "money.balance is not a whole number"},
  };
  for (const auto& c : cases) {
    const std::filesystem::path file = dir / c.name;
    std::ofstream(file, std::ios::binary) << c.content;
    EXPECT_EQ(RunSim("--days 3 --load " + file.string(), dir / "err.txt"), 2) << c.name;
    const std::string said = ReadFile(dir / "err.txt");
    EXPECT_EQ(said.rfind("cubiklo-sim: --load " + file.string() + ": ", 0), 0u) << said;
    EXPECT_NE(said.find(c.said), std::string::npos) << c.name << ": " << said;
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
    EXPECT_EQ(ReadFile(file), c.content) << c.name << " was changed";
  }
  EXPECT_EQ(RunSim("--days 3 --load " + (dir / "missing.toml").string(), dir / "err.txt"), 2);
  EXPECT_NE(ReadFile(dir / "err.txt").find("no saved game there"), std::string::npos) << ReadFile(dir / "err.txt");
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace cubiklo::sim
