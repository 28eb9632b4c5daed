#pragma once
// The one owner of game time. It combines named pause requests (a panel that pauses, a
// pause button, a menu) with the speed the player chose: game time stands still while any
// request is held, and runs at the speed otherwise. It is the only writer of the world's
// time scale.
//
// A faster game takes more steps of normal length, not longer steps, so that walking,
// routines and delayed calls behave at 3x exactly as at 1x: each tick runs at scale 1 and
// the host ticks the world StepsPerFrame() times per drawn frame.
//
// A scene load starts with no request held (the world releases them all), so a pause can
// never outlive the scene that asked for it.

#include <string>
#include <string_view>
#include <vector>

#include "engine/Time.h"

namespace engine {

class TimeControl {
 public:
  static constexpr int kMinSpeed = 1;
  static constexpr int kMaxSpeed = 3;

  explicit TimeControl(Time& time) : time_(&time) {}
  TimeControl(const TimeControl&) = delete;
  TimeControl& operator=(const TimeControl&) = delete;

  // Holding a request twice holds it once; releasing one that is not held does nothing.
  void Hold(std::string_view request);
  void Release(std::string_view request);
  void ReleaseAll();
  [[nodiscard]] bool Holds(std::string_view request) const;
  [[nodiscard]] bool Paused() const { return !requests_.empty(); }
  // The requests held now, in the order they were made.
  [[nodiscard]] const std::vector<std::string>& Requests() const { return requests_; }

  // Refuses (false, nothing changes) a speed outside kMinSpeed..kMaxSpeed.
  bool SetSpeed(int speed);
  [[nodiscard]] int Speed() const { return speed_; }
  // World ticks per drawn frame: the speed while the game runs, 1 while it is paused (a
  // paused game still takes input and draws at the normal rate).
  [[nodiscard]] int StepsPerFrame() const { return Paused() ? 1 : speed_; }

 private:
  void Apply();

  Time* time_;
  std::vector<std::string> requests_;
  int speed_ = kMinSpeed;
};

}  // namespace engine
