#include "engine/ui/ClosablePanel.h"

#include <vector>

#include "engine/World.h"
#include "engine/ui/Canvas.h"

namespace engine {

bool ClosablePanel::CloseTopmost(World& world) {
  std::vector<ClosablePanel*> open;
  world.ForEachRoot([&](SceneObject& root) { root.GetComponentsInChildren(open); });
  ClosablePanel* best = nullptr;
  int bestOrder = 0;
  // Later in the drawing order means on top: keep the last one of the highest canvas.
  for (ClosablePanel* panel : open) {
    if (!panel->isActiveAndEnabled() || !panel->closeButton) continue;
    const Canvas* canvas = panel->gameObject().GetComponentInParent<Canvas>();
    const int order = canvas != nullptr ? canvas->sortingOrder : 0;
    if (best == nullptr || order >= bestOrder) {
      best = panel;
      bestOrder = order;
    }
  }
  return best != nullptr && best->closeButton->Click();
}

}  // namespace engine
