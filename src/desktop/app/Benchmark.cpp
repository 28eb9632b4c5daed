/*
 * Collects frame times and process CPU readings until the wanted number of frames is in, and
 * reduces them to a median, a 95th percentile and CPU time per frame. Start has to come before the
 * first Add, since the CPU figure is the last reading minus the one Start took.
 */
#include "desktop/app/Benchmark.h"

#include <algorithm>

#include "engine/json/JsonObject.h"

namespace cubiklo::desktop {

// A negative count becomes 0, which makes done() true from the start.
Benchmark::Benchmark(int frames) : frames_(std::max(0, frames)) { seconds_.reserve(static_cast<std::size_t>(frames_)); }

void Benchmark::Start(double processCpuSeconds) { cpuStart_ = cpuLast_ = processCpuSeconds; }

void Benchmark::Add(double frameSeconds, double processCpuSeconds) {
  // Late frames leave the CPU reading alone too, so it still matches the frames counted.
  if (done()) return;
  seconds_.push_back(frameSeconds);
  cpuLast_ = processCpuSeconds;
}

Benchmark::Figures Benchmark::Summarise() const {
  Figures f;
  f.frames = frames();
  if (seconds_.empty()) return f;
  std::vector<double> sorted = seconds_;
  std::sort(sorted.begin(), sorted.end());
  const std::size_t n = sorted.size();
  const double median = n % 2 == 1 ? sorted[n / 2] : (sorted[n / 2 - 1] + sorted[n / 2]) * 0.5;
  // A rank counted from 1: 600 frames give 57099 / 100 = 570, so index 569; one frame gives rank
  // 1.
  const std::size_t rank = (95 * n + 99) / 100;  // ceil(0.95 n) without rounding trouble
  f.medianMs = median * 1e3;
  f.p95Ms = sorted[rank - 1] * 1e3;
  f.cpuMs = std::max(0.0, cpuLast_ - cpuStart_) * 1e3 / static_cast<double>(n);
  return f;
}

std::string Benchmark::Json(const Figures& figures, double startupMs, double peakRssMb) {
  return engine::JsonObject()
      .Int("frames", figures.frames)
      .Num("medianMs", figures.medianMs, 3)
      .Num("p95Ms", figures.p95Ms, 3)
      .Num("cpuMs", figures.cpuMs, 3)
      .Num("startupMs", startupMs, 1)
      .Num("peakRssMb", peakRssMb, 1)
      .str();
}

}  // namespace cubiklo::desktop
