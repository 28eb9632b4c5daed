#include "Policy.h"

#include "engine/ui/Button.h"
#include "game/core/GameMetaManager.h"
#include "game/core/TimeManager.h"

namespace cubiklo::sim {
namespace {

constexpr const char* kQuarterlyClose = "Canvas/RandomEvent/bg/ok";

// Answers nothing; closes each quarterly panel once it has paused the game.
class IdlePolicy final : public Policy {
 public:
  void Act(engine::World& world) override {
    if (world.time.timeScale != 0.0f || GameMetaManager::Instance() == nullptr) return;
    if (GameMetaManager::Time().QuarterlyPanelOpen()) ClickPath(world, kQuarterlyClose);
  }
};

}  // namespace

bool ClickPath(engine::World& world, const std::string& path) {
  engine::SceneObject* object = world.FindPath(path);
  if (object == nullptr) return false;
  auto* button = object->GetComponent<engine::Button>();
  return button != nullptr && button->Click();
}

const std::vector<std::string>& PolicyNames() {
  static const std::vector<std::string> names = {"idle"};
  return names;
}

std::unique_ptr<Policy> MakePolicy(const std::string& name) {
  if (name == "idle") return std::make_unique<IdlePolicy>();
  return nullptr;
}

}  // namespace cubiklo::sim
