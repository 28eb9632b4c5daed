/*
 * Groups frame samples into visits, one for each unbroken stay in a scene, and reduces a visit to
 * averages, worst values and a 99th percentile. Add just stores; For and Report work the figures
 * out anew at each call. Times are kept in seconds and turn into milliseconds as Report prints
 * them.
 */
#include "desktop/app/FrameStats.h"

#include <algorithm>
#include <cstdio>

namespace cubiklo::desktop {

void FrameStats::Add(const std::string& scene, const FrameSample& sample) {
  // A new visit starts whenever the scene changes, so a replay of the game is its own line.
  if (visits_.empty() || visits_.back().scene != scene) {
    // The sample that opens a visit is kept apart from the others, so loading does not weigh on
    // the averages. A visit of a single frame therefore counts 0 frames.
    visits_.push_back({scene, sample, {}});
    return;
  }
  visits_.back().samples.push_back(sample);
}

FrameStats::Figures FrameStats::Summarise(const Visit& visit) {
  Figures f;
  f.firstFrame = visit.first.work();
  f.frames = static_cast<int>(visit.samples.size());
  if (visit.samples.empty()) return f;
  std::vector<double> work;
  work.reserve(visit.samples.size());
  for (const FrameSample& s : visit.samples) {
    f.seconds += s.interval;
    f.intervalWorst = std::max(f.intervalWorst, s.interval);
    f.workWorst = std::max(f.workWorst, s.work());
    f.tickAverage += s.tick;
    f.renderAverage += s.render;
    f.prepareAverage += s.prepare;
    f.swapAverage += s.swap;
    work.push_back(s.work());
  }
  const double n = static_cast<double>(visit.samples.size());
  f.intervalAverage = f.seconds / n;
  f.tickAverage /= n;
  f.renderAverage /= n;
  f.prepareAverage /= n;
  f.swapAverage /= n;
  // Prepare is already part of render, so adding it here would count it twice.
  f.workAverage = f.tickAverage + f.renderAverage + f.swapAverage;
  // 150 samples give 148.5, cut to index 148, the second largest. The min keeps the index inside
  // the list.
  const std::size_t p99 = std::min(work.size() - 1, static_cast<std::size_t>(0.99 * n));
  // Puts the value of that rank in its place without sorting the rest; `work` is a local copy, so
  // the order of the samples is untouched.
  std::nth_element(work.begin(), work.begin() + static_cast<std::ptrdiff_t>(p99), work.end());
  f.workP99 = work[p99];
  return f;
}

FrameStats::Figures FrameStats::For(const std::string& scene) const {
  // Searched from the back, because a scene visited twice has two entries and the newer one is
  // wanted.
  for (auto it = visits_.rbegin(); it != visits_.rend(); ++it) {
    if (it->scene == scene) return Summarise(*it);
  }
  return {};
}

std::string FrameStats::Report() const {
  std::string report;
  for (const Visit& visit : visits_) {
    const Figures f = Summarise(visit);
    char line[512] = {};
    // A visit with nothing after its first frame has 0 seconds, so its rate is printed as 0 rather
    // than divided by zero.
    std::snprintf(line, sizeof line,
                  "stats: scene %s: %d frames in %.1f s (%.1f fps); frame interval avg %.2f ms, worst %.2f ms; "
                  "work avg %.2f ms (tick %.2f, draw %.2f of which prepare %.2f, swap %.2f), p99 %.2f ms, worst %.2f "
                  "ms; first frame %.1f ms\n",
                  visit.scene.c_str(), f.frames, f.seconds, f.seconds > 0.0 ? f.frames / f.seconds : 0.0,
                  f.intervalAverage * 1e3, f.intervalWorst * 1e3, f.workAverage * 1e3, f.tickAverage * 1e3,
                  f.renderAverage * 1e3, f.prepareAverage * 1e3, f.swapAverage * 1e3, f.workP99 * 1e3,
                  f.workWorst * 1e3, f.firstFrame * 1e3);
    report += line;
  }
  return report;
}

}  // namespace cubiklo::desktop
