// FilePrefs promises that a crash leaves the old or the new file, never a damaged one. A
// child process writes prefs in a loop the way the game does (window size, language, best
// result) and is killed with SIGKILL at random moments; after every kill a fresh FilePrefs
// must read the file without a damage warning.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <filesystem>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "engine/Log.h"
#include "engine/Prefs.h"
#include "support/KilledWriter.h"

namespace engine {
namespace {

// Every value is derived from one counter, in the order the writer sets them. Each SetInt
// rewrites the whole file, so a snapshot holds counter n for the first keys and n - 1 for
// the rest.
struct Key {
  const char* name;
  int (*value)(int n);
};
constexpr std::array<Key, 4> kKeys = {{
    {"window.width", [](int n) { return 640 + n; }},
    {"window.height", [](int n) { return 480 + n; }},
    {"currentLanguage", [](int n) { return n % 3; }},
    {"_best", [](int n) { return n; }},
}};

// The counter of the last write the file shows; nullopt when it holds nothing yet, and a
// test failure when it is no state the writer ever left behind.
std::optional<int> CounterOf(const Prefs& prefs) {
  if (!prefs.HasKey(kKeys[0].name)) {
    for (const Key& key : kKeys)
      EXPECT_FALSE(prefs.HasKey(key.name)) << key.name << " written before " << kKeys[0].name;
    return std::nullopt;
  }
  const int n = prefs.GetInt(kKeys[0].name) - kKeys[0].value(0);
  // Keys already at n form a prefix of the writing order; the rest are still at n - 1.
  bool atNew = true;
  for (const Key& key : kKeys) {
    const std::optional<int> value = prefs.HasKey(key.name) ? std::optional<int>(prefs.GetInt(key.name)) : std::nullopt;
    if (atNew && value == key.value(n)) continue;
    atNew = false;
    const std::optional<int> old = n > 0 ? std::optional<int>(key.value(n - 1)) : std::nullopt;
    EXPECT_EQ(value, old) << key.name << " is neither the value of write " << n << " nor of the one before";
  }
  return n;
}

// Never returns: writes until killed. Picks up where the last killed writer stopped.
[[noreturn]] void WriteForever(const std::filesystem::path& file, int readyFd) {
  ::prctl(PR_SET_PDEATHSIG, SIGKILL);
  FilePrefs prefs(file);
  int n = prefs.HasKey(kKeys[0].name) ? prefs.GetInt(kKeys[0].name) - kKeys[0].value(0) : 0;
  bool told = false;
  for (int round = 0; round < 10'000'000; ++round, ++n) {
    for (const Key& key : kKeys) {
      if (!prefs.SetInt(key.name, key.value(n))) ::_exit(3);
    }
    if (!told) {
      const char byte = 1;
      told = ::write(readyFd, &byte, 1) == 1;
    }
  }
  ::_exit(4);
}

class PrefsCrashTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = std::filesystem::temp_directory_path() / ("cubiklo-prefs-crash-" + std::to_string(::getpid()) + "-" +
                                                    std::to_string(::testing::UnitTest::GetInstance()->random_seed()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    file = dir / "prefs.txt";
  }
  void TearDown() override { std::filesystem::remove_all(dir); }

  // Starts a writer, waits until it has written once, lets it run `delay` and kills it.
  void KillWriterAfter(std::chrono::microseconds delay) {
    testsupport::KillWriterAfter([this](int readyFd) { WriteForever(file, readyFd); }, delay);
  }

  std::filesystem::path dir;
  std::filesystem::path file;
};

TEST_F(PrefsCrashTest, KilledWriterLeavesAReadableFileWithOldOrNewValues) {
  constexpr int kRounds = 50;
  // The delays follow --gtest_random_seed, so a failing round can be replayed.
  std::mt19937 random(20240601u + static_cast<unsigned>(::testing::UnitTest::GetInstance()->random_seed()));
  std::uniform_int_distribution<int> delayMicroseconds(0, 20'000);
  std::vector<std::string> warnings;
  const LogSink previous = SetLogSink([&warnings](LogLevel level, std::string_view m) {
    if (level == LogLevel::Warning) warnings.emplace_back(m);
  });

  std::optional<int> last;
  for (int round = 0; round < kRounds && !HasFatalFailure(); ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    KillWriterAfter(std::chrono::microseconds(delayMicroseconds(random)));
    warnings.clear();
    const FilePrefs fresh(file);
    EXPECT_TRUE(warnings.empty()) << warnings.front();
    EXPECT_FALSE(std::filesystem::exists(dir / "prefs.txt.damaged"));
    const std::optional<int> counter = CounterOf(fresh);
    ASSERT_TRUE(counter.has_value()) << "the writer wrote, yet the file holds nothing";
    // The file never goes back to an older write.
    if (last) {
      EXPECT_GE(*counter, *last);
    }
    last = counter;
  }
  SetLogSink(previous);
}

}  // namespace
}  // namespace engine
