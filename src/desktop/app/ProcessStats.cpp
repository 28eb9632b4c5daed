#include "desktop/app/ProcessStats.h"

#include <sys/resource.h>
#include <time.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <string>

namespace cubiklo::desktop {
namespace {

const std::chrono::steady_clock::time_point kLoaded = std::chrono::steady_clock::now();

// Field 22 of /proc/self/stat: the start in clock ticks after boot. The command name (field
// 2) is in parentheses and may hold blanks, so counting starts after its closing one.
bool KernelStart(double& secondsAfterBoot) {
  std::ifstream in("/proc/self/stat");
  std::string stat;
  if (!std::getline(in, stat)) return false;
  const std::size_t close = stat.rfind(')');
  if (close == std::string::npos) return false;
  std::istringstream fields(stat.substr(close + 1));
  std::string field;
  for (int i = 3; i < 22; ++i) fields >> field;
  unsigned long long ticks = 0;
  if (!(fields >> ticks)) return false;
  const long perSecond = sysconf(_SC_CLK_TCK);
  if (perSecond <= 0) return false;
  secondsAfterBoot = static_cast<double>(ticks) / static_cast<double>(perSecond);
  return true;
}

}  // namespace

double ProcessStats::SecondsSinceStart() {
  const double sinceLoad = std::chrono::duration<double>(std::chrono::steady_clock::now() - kLoaded).count();
  double start = 0.0;
  timespec now{};
  if (!KernelStart(start) || clock_gettime(CLOCK_BOOTTIME, &now) != 0) return sinceLoad;
  const double seconds = static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9 - start;
  // A kernel that counts the start on another clock gives nonsense; the load time is close.
  return seconds >= sinceLoad && seconds < sinceLoad + 60.0 ? seconds : sinceLoad;
}

double ProcessStats::PeakRssMb() {
  rusage usage{};
  if (getrusage(RUSAGE_SELF, &usage) != 0) return 0.0;
  return static_cast<double>(usage.ru_maxrss) / 1024.0;  // kilobytes on Linux
}

double ProcessStats::CpuSeconds() {
  rusage usage{};
  if (getrusage(RUSAGE_SELF, &usage) != 0) return 0.0;
  auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) * 1e-6; };
  return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

}  // namespace cubiklo::desktop
