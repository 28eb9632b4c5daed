#pragma once
// Staged routines on C++20 coroutines.
//
//   Routine Component::Blink(float period) {          // a member function, arguments by value
//     for (;;) { Toggle(); co_await Wait::Seconds(period); }
//   }
//   StartRoutine(Blink(0.5f));
//
// Contract (the frame loop in World.h relies on it):
// - `StartRoutine` runs the routine at once, in the caller's frame, up to its first wait.
// - `Wait::Seconds(s)` resumes on the first frame at which at least `s` seconds of scaled
//   game time have passed since the wait began; at time scale 0 it stands still.
//   `Wait::RealSeconds(s)` counts unscaled time. `Wait::NextFrame()` resumes on the next frame.
// - `Wait::FramesOrNewStep(n)` resumes on the n-th frame after the wait began (n >= 1), or
//   earlier, on the first frame whose scaled frame time differs from that of the frame before
//   it: a routine that adds up frame times can sleep through frames it could replay, and
//   is woken whenever its replay would go wrong.
// - No wait ever completes within the frame in which it began, so `Wait::Seconds(0)` is one frame.
// - Routines are resumed by the frame loop after every component's `Update`, in the order in
//   which they were started.
// - A routine belongs to the component that started it; it stops when that component's scene
//   object is deactivated or destroyed, when `StopRoutine`/`StopAllRoutines` is called, or when it
//   returns. A routine stopped while it is running finishes its current step (up to its next
//   wait) and is then discarded without resuming.
// Coroutine lambdas with captures dangle: write routines as member functions.

#include <coroutine>
#include <cstdint>
#include <utility>

namespace engine {

enum class WaitKind : std::uint8_t { None, Seconds, RealSeconds, NextFrame, Frames };

class Routine {
 public:
  struct promise_type {
    WaitKind wait = WaitKind::None;
    double seconds = 0.0;
    std::uint64_t frames = 0;

    Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() noexcept {}
    void unhandled_exception() noexcept;
  };
  using Handle = std::coroutine_handle<promise_type>;

  Routine() = default;
  explicit Routine(Handle h) : handle_(h) {}
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
  Routine& operator=(Routine&& o) noexcept {
    if (this != &o) {
      if (handle_) handle_.destroy();
      handle_ = std::exchange(o.handle_, {});
    }
    return *this;
  }
  ~Routine() {
    if (handle_) handle_.destroy();
  }

  // Hands the coroutine frame over to the scheduler.
  [[nodiscard]] Handle Release() { return std::exchange(handle_, {}); }

 private:
  Handle handle_{};
};

namespace detail {
struct WaitAwaiter {
  WaitKind kind;
  double seconds;
  std::uint64_t frames = 0;
  [[nodiscard]] bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const noexcept {
    h.promise().wait = kind;
    h.promise().seconds = seconds;
    h.promise().frames = frames;
  }
  void await_resume() const noexcept {}
};
}  // namespace detail

namespace Wait {
[[nodiscard]] inline detail::WaitAwaiter Seconds(double s) { return {WaitKind::Seconds, s}; }
[[nodiscard]] inline detail::WaitAwaiter RealSeconds(double s) { return {WaitKind::RealSeconds, s}; }
[[nodiscard]] inline detail::WaitAwaiter NextFrame() { return {WaitKind::NextFrame, 0.0}; }
[[nodiscard]] inline detail::WaitAwaiter FramesOrNewStep(std::uint64_t n) {
  return {WaitKind::Frames, 0.0, n < 1 ? 1 : n};
}
}  // namespace Wait

// Identifies one started routine; stopping a finished routine does nothing.
struct RoutineHandle {
  std::uint64_t id = 0;
  [[nodiscard]] bool Valid() const { return id != 0; }
};

// Identifies one delayed call.
struct InvokeHandle {
  std::uint64_t id = 0;
  [[nodiscard]] bool Valid() const { return id != 0; }
};

}  // namespace engine
