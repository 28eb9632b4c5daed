/*
 * Turns the window's pixel size into canvas units and writes them to the screen-space canvases
 * that have no canvas above them. Update remembers the inputs of its last pass and returns early
 * while they all match, so a size written elsewhere stays until one of them changes.
 */
#include "desktop/render/CanvasSizer.h"

#include <algorithm>

#include "engine/World.h"
#include "engine/ui/Canvas.h"

namespace cubiklo::desktop {

engine::Vec2 CanvasSizer::LayoutSize(engine::Vec2 reference, int width, int height, float uiScale) {
  if (width <= 0 || height <= 0) return reference;
  // A reference height of 1080 at scale 2 gives 540 units, and a 1920 x 1080 window then makes the
  // width 960.
  const float h = reference.y / std::clamp(uiScale, 0.25f, 4.0f);
  return {h * static_cast<float>(width) / static_cast<float>(height), h};
}

void CanvasSizer::Update(engine::World& world, int width, int height, float uiScale) {
  if (width <= 0 || height <= 0) return;
  // Clamped before the comparison, so going from scale 5 to 6 causes no new pass.
  const float scale = std::clamp(uiScale, 0.25f, 4.0f);
  const engine::ComponentIndex& canvases = world.Index<engine::Canvas>();
  // A canvas moved under another one stops being a root: the structure revision covers that.
  if (world.id() == world_ && width == width_ && height == height_ && scale == scale_ &&
      canvases.revision() == indexRevision_ && world.structureRevision() == structureRevision_) {
    return;
  }
  world_ = world.id();
  width_ = width;
  height_ = height;
  scale_ = scale;
  indexRevision_ = canvases.revision();
  structureRevision_ = world.structureRevision();
  ++passes_;

  for (engine::Component* component : canvases.items()) {
    auto* canvas = static_cast<engine::Canvas*>(component);
    if (canvas->renderMode != engine::RenderMode::ScreenSpace) continue;
    const engine::SceneObject* parent = canvas->gameObject().parent();
    if (parent != nullptr && parent->GetComponentInParent<engine::Canvas>() != nullptr) continue;
    canvas->size = LayoutSize(canvas->referenceResolution, width, height, scale);
  }
}

}  // namespace cubiklo::desktop
