#pragma once
// `--benchmark-frames N`: the whole-frame times (events, script, tick, draw, swap; not the
// frame cap's sleep) of N frames after the first one, summed up as one JSON line:
//
//   {"frames":600,"medianMs":4.1,"p95Ms":6.3,"cpuMs":9.2,"startupMs":412.0,"peakRssMb":180.5}
//
// cpuMs is the CPU time of the whole process (every thread: the GL driver's too) per frame
// measured, which a busy machine disturbs far less than the frame times.

#include <string>
#include <vector>

namespace cubiklo::desktop {

class Benchmark {
 public:
  struct Figures {
    int frames = 0;
    double medianMs = 0.0;
    double p95Ms = 0.0;
    double cpuMs = 0.0;  // process CPU time per frame measured
  };

  explicit Benchmark(int frames);

  // The process's CPU seconds when measuring begins...
  void Start(double processCpuSeconds);
  // ... and after each frame measured.
  void Add(double frameSeconds, double processCpuSeconds = 0.0);
  [[nodiscard]] bool done() const { return static_cast<int>(seconds_.size()) >= frames_; }
  [[nodiscard]] int frames() const { return static_cast<int>(seconds_.size()); }
  // Median of the frames measured so far (the mean of the middle two for an even count) and
  // the 95th percentile by nearest rank; zeros before the first frame.
  [[nodiscard]] Figures Summarise() const;
  [[nodiscard]] static std::string Json(const Figures& figures, double startupMs, double peakRssMb);

 private:
  int frames_;
  std::vector<double> seconds_;
  double cpuStart_ = 0.0;
  double cpuLast_ = 0.0;
};

}  // namespace cubiklo::desktop
