#pragma once
// `--benchmark-frames N`: the whole-frame times (events, script, tick, draw, swap; not the
// frame cap's sleep) of N frames after the first one, summed up as one JSON line:
//
//   {"frames":600,"medianMs":4.1,"p95Ms":6.3,"startupMs":412.0,"peakRssMb":180.5}

#include <string>
#include <vector>

namespace cubiklo::desktop {

class Benchmark {
 public:
  struct Figures {
    int frames = 0;
    double medianMs = 0.0;
    double p95Ms = 0.0;
  };

  explicit Benchmark(int frames);

  void Add(double frameSeconds);
  [[nodiscard]] bool done() const { return static_cast<int>(seconds_.size()) >= frames_; }
  [[nodiscard]] int frames() const { return static_cast<int>(seconds_.size()); }
  // Median of the frames measured so far (the mean of the middle two for an even count) and
  // the 95th percentile by nearest rank; zeros before the first frame.
  [[nodiscard]] Figures Summarise() const;
  [[nodiscard]] static std::string Json(const Figures& figures, double startupMs, double peakRssMb);

 private:
  int frames_;
  std::vector<double> seconds_;
};

}  // namespace cubiklo::desktop
