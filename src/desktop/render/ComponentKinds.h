#pragma once
// Which of the kinds the renderer draws from a component is, found once per class: a
// dynamic_cast per component and kind costs more than the rest of a walk over a big scene.
// Derived classes count as their bases, as dynamic_cast says.

#include <cstdint>

namespace engine {
class Component;
}

namespace cubiklo::desktop {

enum ComponentKind : std::uint32_t {
  kAnimatorKind = 1u << 0,
  kCameraKind = 1u << 1,
  kCanvasKind = 1u << 2,
  kTextMeshKind = 1u << 3,
  kMeshRendererKind = 1u << 4,
  kRectTransformKind = 1u << 5,
  kImageKind = 1u << 6,
  kButtonKind = 1u << 7,
  kSliderKind = 1u << 8,
  kTextKind = 1u << 9,
};

// The kinds (ComponentKind bits) of a component's class; 0 for every other class.
[[nodiscard]] std::uint32_t KindsOf(const engine::Component& component);

}  // namespace cubiklo::desktop
