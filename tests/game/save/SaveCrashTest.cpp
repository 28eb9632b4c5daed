// A save is written atomically: a child process saves a growing run in a loop, as the game
// does at every day boundary and on quit, and is killed with SIGKILL at random moments;
// after every kill the file reads as a whole save, the old one or the new one, never a mix.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <random>
#include <string>
#include <thread>

#include "engine/Random.h"
#include "game/save/SaveFile.h"
#include "support/KilledWriter.h"

namespace cubiklo {
namespace {

// Save number n: the day is n and every employee carries n, so a file mixing two saves
// shows employees that disagree with the day.
SavedRun RunNumber(int n) {
  SavedRun run;
  run.day = n;
  run.money = 1000 + n;
  run.random = engine::Random(static_cast<std::uint64_t>(n)).State();
  run.nameRandom = run.random;
  for (int i = 1; i <= 40; ++i) {
    SavedEmployee e;
    e.number = i;
    e.requestValue = n;
    e.state = "Working";
    run.employees.push_back(e);
  }
  return run;
}

[[noreturn]] void SaveForever(const std::filesystem::path& file, int readyFd) {
  ::prctl(PR_SET_PDEATHSIG, SIGKILL);
  const LoadedSave last = SaveFile::Read(file);
  int n = last.run ? last.run->day + 1 : 1;
  bool told = false;
  for (int round = 0; round < 10'000'000; ++round, ++n) {
    if (!SaveFile::Write(RunNumber(n), file).empty()) ::_exit(3);
    if (!told) {
      const char byte = 1;
      told = ::write(readyFd, &byte, 1) == 1;
    }
  }
  ::_exit(4);
}

TEST(SaveCrashTest, AKilledWriterLeavesTheOldOrTheNewSave) {
  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("cubiklo-save-crash-" + std::to_string(::getpid()));
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  const std::filesystem::path file = dir / "run.toml";
  std::mt19937 random(20261224u + static_cast<unsigned>(::testing::UnitTest::GetInstance()->random_seed()));
  std::uniform_int_distribution<int> delayMicroseconds(0, 30'000);
  int last = 0;
  for (int round = 0; round < 30 && !::testing::Test::HasFatalFailure(); ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    testsupport::KillWriterAfter([&file](int readyFd) { SaveForever(file, readyFd); },
                                 std::chrono::microseconds(delayMicroseconds(random)));
    if (::testing::Test::HasFatalFailure()) return;

    const LoadedSave loaded = SaveFile::Read(file);
    ASSERT_TRUE(loaded.run) << loaded.error;
    const int n = loaded.run->day;
    EXPECT_EQ(*loaded.run, RunNumber(n)) << "save " << n << " is not whole";
    EXPECT_GE(n, last) << "the file went back to an older save";
    last = n;
  }
  // Temporary files of killed writers may stay behind; the save itself is never one of them.
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace cubiklo
