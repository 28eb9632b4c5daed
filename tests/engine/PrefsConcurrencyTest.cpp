// Several games on one prefs folder: writer processes save as fast as they can while this
// process keeps reading the file, the raw bytes and through FilePrefs as a starting game
// would. No read may ever find the file damaged, and no save may fail.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/Log.h"
#include "engine/Prefs.h"
#include "engine/PrefsText.h"

namespace engine {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int kWriters = 4;
constexpr auto kRunFor = std::chrono::milliseconds(1500);

std::string ReadRaw(const fs::path& file) {
  std::string text;
  const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return text;
  char buffer[4096];
  ssize_t n = 0;
  while ((n = ::read(fd, buffer, sizeof buffer)) > 0) text.append(buffer, static_cast<std::size_t>(n));
  ::close(fd);
  return text;
}

// Saves its own key and a shared one until the deadline; exit code 0 when every save held.
[[noreturn]] void WriteUntil(const fs::path& file, int writer, Clock::time_point deadline) {
  ::prctl(PR_SET_PDEATHSIG, SIGKILL);
  FilePrefs prefs(file);
  const std::string own = "writer." + std::to_string(writer);
  for (int n = 1; Clock::now() < deadline; ++n) {
    if (!prefs.SetInt(own, n) || !prefs.SetInt("shared", writer * 1'000'000 + n)) ::_exit(3);
  }
  ::_exit(0);
}

TEST(PrefsConcurrency, WritersAndAReaderNeverSeeADamagedFile) {
  const fs::path dir = fs::temp_directory_path() / ("cubiklo-prefs-concurrent-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  const fs::path file = dir / "prefs.txt";
  std::vector<std::string> warnings;
  const LogSink previous = SetLogSink([&warnings](LogLevel level, std::string_view m) {
    if (level == LogLevel::Warning) warnings.emplace_back(m);
  });

  const Clock::time_point deadline = Clock::now() + kRunFor;
  std::vector<pid_t> writers;
  for (int w = 0; w < kWriters; ++w) {
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) WriteUntil(file, w, deadline);
    writers.push_back(child);
  }

  int reads = 0;
  int damaged = 0;
  std::string firstDamage;
  while (Clock::now() < deadline) {
    const std::string text = ReadRaw(file);
    if (!text.empty()) {
      ++reads;
      const PrefsReading reading = PrefsText::Parse(text);
      if (reading.damaged() && damaged++ == 0) firstDamage = reading.Summary();
    }
    // A game starting now, which would keep a damaged file aside and reset it.
    const FilePrefs starting(file);
  }
  for (const pid_t child : writers) {
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "a writer's save failed";
  }
  SetLogSink(previous);

  EXPECT_GT(reads, 0);
  EXPECT_EQ(damaged, 0) << "of " << reads << " reads; the first: " << firstDamage;
  EXPECT_TRUE(warnings.empty()) << warnings.front();
  // Nothing kept aside and no temporary file left; the last save is whole.
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(dir)) names.push_back(entry.path().filename().string());
  EXPECT_EQ(names, std::vector<std::string>{"prefs.txt"});
  const PrefsReading last = PrefsText::Parse(ReadRaw(file));
  EXPECT_FALSE(last.damaged()) << last.Summary();
  EXPECT_TRUE(last.values.contains("shared"));
  fs::remove_all(dir);
}

}  // namespace
}  // namespace engine
