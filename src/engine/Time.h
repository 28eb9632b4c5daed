#pragma once
// Frame time of the world. Game time is scaled by `timeScale` (0 pauses the game);
// real time is not. The two clocks are kept apart on purpose.

#include <cstdint>

namespace engine {

class TimeControl;

struct Time {
  // The global time scale. Everybody reads it; only the world's TimeControl writes it, so
  // pauses and speed have one owner that combines them.
  class Scale {
   public:
    constexpr operator float() const { return value_; }  // NOLINT(google-explicit-constructor)

   private:
    friend class TimeControl;
    float value_ = 1.0f;
  };

  float deltaTime = 0.0f;          // scaled seconds of this frame
  float unscaledDeltaTime = 0.0f;  // real seconds of this frame, after the clamp
  double time = 0.0;               // scaled seconds since the world started
  double unscaledTime = 0.0;       // real seconds since the world started
  Scale timeScale;                 // 0 stands the game still
  std::uint64_t frameCount = 0;    // frames ticked so far
};

}  // namespace engine
