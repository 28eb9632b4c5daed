#pragma once
// The phone host of the advertising bridge, as far as a desktop can stand in for it: every
// call is logged on one line; a rewarded video shows a labelled placeholder for a few real
// seconds and then reports it as watched to the object and message the game named; an
// interstitial shows a shorter placeholder; everything else is only logged.

#include <string>
#include <vector>

#include "desktop/app/AdPlaceholder.h"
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

  // The placeholder on screen, if any.
  [[nodiscard]] AdPlaceholder* showing() const { return showing_.Get(); }

 private:
  void Show(AdPlaceholder::Request request);

  engine::World* world_;
  engine::Ref<AdPlaceholder> showing_;
};

}  // namespace cubiklo::desktop
