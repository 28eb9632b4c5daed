#pragma once
// Frame-time figures per scene, for `--stats`: how long frames took from one to the next
// (what the player sees) and how much of that was the game's own work (tick, draw, swap),
// the rest being the wait for the frame cap. A scene's first frame carries its loading and
// is reported on its own.

#include <string>
#include <vector>

namespace cubiklo::desktop {

struct FrameSample {
  double interval = 0.0;  // seconds from this frame's start to the next one's
  double tick = 0.0;      // World::Tick
  double render = 0.0;    // bringing the renderer up to date, and drawing commands
  double prepare = 0.0;   // of which bringing up to date (no GL)
  double swap = 0.0;      // buffer swap (includes a vsync wait when there is one)
  [[nodiscard]] double work() const { return tick + render + swap; }
};

class FrameStats {
 public:
  void Add(const std::string& scene, const FrameSample& sample);
  // One line per scene, in the order the scenes were first seen.
  [[nodiscard]] std::string Report() const;

  struct Figures {
    int frames = 0;
    double seconds = 0.0;
    double intervalAverage = 0.0;
    double intervalWorst = 0.0;
    double workAverage = 0.0;
    double workP99 = 0.0;
    double workWorst = 0.0;
    double tickAverage = 0.0;
    double renderAverage = 0.0;
    double prepareAverage = 0.0;
    double swapAverage = 0.0;
    double firstFrame = 0.0;
  };
  // Figures of the most recent visit to `scene` (all zero when never seen).
  [[nodiscard]] Figures For(const std::string& scene) const;

 private:
  struct Visit {
    std::string scene;
    FrameSample first;
    std::vector<FrameSample> samples;
  };
  [[nodiscard]] static Figures Summarise(const Visit& visit);
  std::vector<Visit> visits_;
};

}  // namespace cubiklo::desktop
