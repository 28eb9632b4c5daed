#pragma once
// The stand-in for an advertisement on the desktop: a clearly labelled overlay over the whole
// window that counts down in real time (the game may be paused behind it), then, for a
// rewarded video, sends the host's "watched" message to the object the game named, and
// removes itself. It lives in the persistent scene so a scene load does not cut it short.

#include <string>

#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/ui/Text.h"

namespace engine {
class World;
}

namespace cubiklo::desktop {

class AdPlaceholder : public engine::Component {
 public:
  enum class Kind { RewardedVideo, Interstitial };

  static constexpr int kSortingOrder = 30000;  // above every canvas of the game
  static constexpr double kRewardedSeconds = 3.0;
  static constexpr double kInterstitialSeconds = 1.5;

  struct Request {
    Kind kind = Kind::Interstitial;
    std::string group;
    std::string callbackObject;  // rewarded video: who is told it was watched
    std::string callbackMessage;
    double seconds = kInterstitialSeconds;
  };

  // Builds the overlay as a new persistent root object and starts its countdown.
  static AdPlaceholder& Show(engine::World& world, Request request);

  [[nodiscard]] double remainingSeconds() const { return remaining_; }
  [[nodiscard]] const Request& request() const { return request_; }
  // Takes the overlay away without reporting anything (a newer request replaces it).
  void Dismiss();

 protected:
  void Update() override;

 private:
  void ShowCountdown();
  void Finish();

  Request request_;
  double remaining_ = 0.0;
  int shownSeconds_ = -1;
  bool finished_ = false;
  engine::Ref<engine::Text> countdown_;
};

}  // namespace cubiklo::desktop
