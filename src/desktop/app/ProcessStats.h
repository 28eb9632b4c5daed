#pragma once
// What the operating system knows about this process, for the benchmark line.

namespace cubiklo::desktop {

class ProcessStats {
 public:
  // Seconds since the process was started (by the kernel's clock, so the loading of the
  // program and its libraries counts); where that cannot be read, since static start-up.
  [[nodiscard]] static double SecondsSinceStart();
  // The peak resident set so far, in MiB (getrusage's ru_maxrss).
  [[nodiscard]] static double PeakRssMb();
  // User and system CPU seconds of every thread so far.
  [[nodiscard]] static double CpuSeconds();
};

}  // namespace cubiklo::desktop
