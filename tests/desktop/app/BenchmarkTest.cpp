/*
 * Checks the frame-time summary of a benchmark run and the process figures reported beside it. A
 * Benchmark is built for a fixed number of frames, takes one Add per frame in seconds, and
 * Summarise turns the samples into milliseconds. CPU time is measured from the reading passed to
 * Start, and Json formats the figures together with startup time and peak memory.
 */
#include <gtest/gtest.h>

#include "desktop/app/Benchmark.h"
#include "desktop/app/ProcessStats.h"

namespace cubiklo::desktop {
namespace {

// The samples are in milliseconds for easy reading; the test divides them by 1000 because Add
// takes seconds.
struct FigureCase {
  const char* name;
  std::vector<double> milliseconds;
  double median;
  double p95;
};

class BenchmarkFigures : public ::testing::TestWithParam<FigureCase> {};

TEST_P(BenchmarkFigures, MedianAndNearestRankP95) {
  const FigureCase& c = GetParam();
  // Sized to the sample count exactly, since frames beyond the requested number are dropped.
  Benchmark benchmark(static_cast<int>(c.milliseconds.size()));
  for (const double ms : c.milliseconds) benchmark.Add(ms / 1e3);
  const Benchmark::Figures f = benchmark.Summarise();
  EXPECT_EQ(f.frames, static_cast<int>(c.milliseconds.size()));
  EXPECT_NEAR(f.medianMs, c.median, 1e-9);
  EXPECT_NEAR(f.p95Ms, c.p95, 1e-9);
}

// Counts down from n to 1, so a summary that did not sort would be caught: unsorted, the 19th of
// 20 values is 2, not 19.
std::vector<double> OneToN(int n) {
  std::vector<double> v;
  for (int i = n; i >= 1; --i) v.push_back(i);  // given out of order on purpose
  return v;
}

// An even count takes the mean of the two middle values, so 1 to 4 gives (2 + 3) / 2 = 2.5. The
// p95 is a real sample and is never interpolated: ceil(0.95 * 4) = 4 picks the 4th value, 4.0.
INSTANTIATE_TEST_SUITE_P(Cases, BenchmarkFigures,
                         ::testing::Values(FigureCase{"one", {7.0}, 7.0, 7.0},
                                           FigureCase{"odd", {5.0, 1.0, 3.0}, 3.0, 5.0},
                                           FigureCase{"even", {4.0, 1.0, 2.0, 3.0}, 2.5, 4.0},
                                           // ceil(0.95 * 20) = 19th of 20
                                           FigureCase{"twenty", OneToN(20), 10.5, 19.0},
                                           FigureCase{"hundred", OneToN(100), 50.5, 95.0},
                                           // one slow frame in a hundred stays out of the p95
                                           FigureCase{"spike",
                                                      [] {
                                                        std::vector<double> v(99, 4.0);
                                                        v.push_back(250.0);
                                                        return v;
                                                      }(),
                                                      4.0, 4.0}),
                         [](const ::testing::TestParamInfo<FigureCase>& info) { return info.param.name; });

TEST(Benchmark, StopsTakingFramesWhenDone) {
  Benchmark benchmark(2);
  EXPECT_FALSE(benchmark.done());
  // A summary asked for before the first frame must give zeros and not index into an empty list.
  EXPECT_EQ(benchmark.Summarise().frames, 0);
  EXPECT_EQ(benchmark.Summarise().medianMs, 0.0);
  benchmark.Add(0.001);
  benchmark.Add(0.003);
  EXPECT_TRUE(benchmark.done());
  // Were this one-second frame taken, the p95 below would be 1000 ms and not the 3 ms of the
  // second sample.
  benchmark.Add(1.0);
  EXPECT_EQ(benchmark.frames(), 2);
  EXPECT_NEAR(benchmark.Summarise().p95Ms, 3.0, 1e-9);
}

// Key order and decimals are pinned, because the whole line is compared: frame figures have three
// decimals, startup and memory one, so 412.34 is written as 412.3.
TEST(Benchmark, JsonIsOneLineWithTheAgreedKeys) {
  Benchmark::Figures f;
  f.frames = 600;
  f.medianMs = 4.25;
  f.p95Ms = 6.5;
  f.cpuMs = 9.125;
  EXPECT_EQ(Benchmark::Json(f, 412.34, 180.55),
            "{\"frames\":600,\"medianMs\":4.250,\"p95Ms\":6.500,\"cpuMs\":9.125,"
            "\"startupMs\":412.3,\"peakRssMb\":180.6}");
}

// The readings are running totals, not per-frame costs: from 10.0 at Start to 10.04 at the fourth
// frame is 0.04 s, shared over 4 frames as 10 ms each.
TEST(Benchmark, CpuTimeIsSharedOutOverTheFramesMeasured) {
  Benchmark benchmark(4);
  benchmark.Start(10.0);
  for (const double cpu : {10.01, 10.02, 10.03, 10.04}) benchmark.Add(0.001, cpu);
  benchmark.Add(0.001, 99.0);  // past the frames asked for: not counted
  EXPECT_NEAR(benchmark.Summarise().cpuMs, 10.0, 1e-6);
}

// Real readings vary by machine, so these are wide plausibility bounds. The second readings are
// compared with GE because a clock may not have moved on between two calls.
TEST(ProcessStats, StartAndMemoryArePlausible) {
  const double first = ProcessStats::SecondsSinceStart();
  EXPECT_GT(first, 0.0);
  EXPECT_LT(first, 3600.0);
  EXPECT_GE(ProcessStats::SecondsSinceStart(), first);
  // A test program with GoogleTest and the game's code is a few MiB at least, and not gigabytes.
  EXPECT_GT(ProcessStats::PeakRssMb(), 1.0);
  EXPECT_LT(ProcessStats::PeakRssMb(), 4096.0);
  const double cpu = ProcessStats::CpuSeconds();
  EXPECT_GT(cpu, 0.0);
  EXPECT_GE(ProcessStats::CpuSeconds(), cpu);
}

}  // namespace
}  // namespace cubiklo::desktop
