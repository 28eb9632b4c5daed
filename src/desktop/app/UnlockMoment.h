#pragma once
// What the desktop shows where a phone would play a rewarded video: a short moment that names
// the standing order just unlocked and what it does, in the player's language, then sends the
// host's "watched" message to the object the game named and removes itself. It counts real
// time (the game stands still behind it) and lives in the persistent scene, so a scene load
// does not cut it short.

#include <string>

#include "engine/Component.h"

namespace engine {
class World;
}

namespace cubiklo::desktop {

class UnlockMoment : public engine::Component {
 public:
  static constexpr int kSortingOrder = 30000;  // above every canvas of the game
  static constexpr double kSeconds = 1.2;
  static constexpr const char* kObjectName = "UnlockMoment";

  struct Request {
    std::string group;           // the bridge's video group: "C", "B" or "A"
    std::string callbackObject;  // who is told the unlock went through
    std::string callbackMessage;
    double seconds = kSeconds;
  };

  // The language keys of a group's name and of what it does; empty for an unknown group.
  struct Words {
    const char* name = "";
    const char* does = "";
  };
  [[nodiscard]] static Words WordsFor(const std::string& group);

  // Builds the moment as a new persistent root object and starts it.
  static UnlockMoment& Show(engine::World& world, Request request);

  [[nodiscard]] double remainingSeconds() const { return remaining_; }
  [[nodiscard]] const Request& request() const { return request_; }
  // Takes the moment away without reporting anything (a newer request replaces it).
  void Dismiss();

 protected:
  void Update() override;

 private:
  void Finish();

  Request request_;
  double remaining_ = 0.0;
  bool finished_ = false;
};

}  // namespace cubiklo::desktop
