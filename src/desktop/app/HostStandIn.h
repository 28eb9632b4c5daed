#pragma once
// The phone host of the advertising bridge, as far as a desktop stands in for it: every call
// is logged on one line. There are no advertisements on the desktop: a rewarded video becomes
// a short unlock moment that then reports it as watched to the object and message the game
// named, and an interstitial (like everything else) is only logged.

#include <string>
#include <vector>

#include "desktop/app/UnlockMoment.h"
#include "engine/Object.h"
#include "engine/platform/Platform.h"

namespace engine {
class World;
}

namespace cubiklo::desktop {

class HostStandIn final : public engine::HostBridge {
 public:
  explicit HostStandIn(engine::World& world) : world_(&world) {}

  void CallStatic(const std::string& className, const std::string& method,
                  const std::vector<std::string>& args) override;

  // The game's Quit button was pressed: the program should end as if the window were closed.
  [[nodiscard]] bool quitAsked() const { return quitAsked_; }
  // The unlock moment on screen, if any.
  [[nodiscard]] UnlockMoment* showing() const { return showing_.Get(); }

 private:
  void Show(UnlockMoment::Request request);

  engine::World* world_;
  engine::Ref<UnlockMoment> showing_;
  bool quitAsked_ = false;
};

}  // namespace cubiklo::desktop
