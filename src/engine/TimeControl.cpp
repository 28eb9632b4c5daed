/*
 * Keeps a list of pause requests and a speed, and rewrites the world's time scale after each
 * change to them.
 */
#include "engine/TimeControl.h"

#include <algorithm>

namespace engine {

void TimeControl::Hold(std::string_view request) {
  // Names stay unique in the list, so one Release undoes repeated Holds of the same request.
  if (!Holds(request)) requests_.emplace_back(request);
  Apply();
}

void TimeControl::Release(std::string_view request) {
  std::erase(requests_, request);
  Apply();
}

void TimeControl::ReleaseAll() {
  requests_.clear();
  Apply();
}

bool TimeControl::Holds(std::string_view request) const {
  return std::find(requests_.begin(), requests_.end(), request) != requests_.end();
}

bool TimeControl::SetSpeed(int speed) {
  if (speed < kMinSpeed || speed > kMaxSpeed) return false;
  speed_ = speed;
  Apply();
  return true;
}

void TimeControl::Apply() { time_->timeScale.value_ = Paused() ? 0.0f : 1.0f; }

}  // namespace engine
