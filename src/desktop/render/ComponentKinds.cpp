/*
 * Answers which renderer kinds a component belongs to, as a bit mask. KindsOf looks up the
 * component's runtime class in a per-thread table, and only a class new to that thread goes
 * through the dynamic_casts in Find.
 */
#include "desktop/render/ComponentKinds.h"

#include <typeinfo>
#include <unordered_map>

#include "engine/Component.h"
#include "engine/animation/Animator.h"
#include "engine/rendering/Camera.h"
#include "engine/rendering/MeshRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

namespace cubiklo::desktop {

namespace {

template <class T>
std::uint32_t Bit(const engine::Component& c, ComponentKind kind) {
  return dynamic_cast<const T*>(&c) != nullptr ? kind : 0u;
}

// All tests run and their bits are joined, so a class derived from two of these types reports
// both.
std::uint32_t Find(const engine::Component& c) {
  return Bit<engine::Animator>(c, kAnimatorKind) | Bit<engine::Camera>(c, kCameraKind) |
         Bit<engine::Canvas>(c, kCanvasKind) | Bit<engine::TextMesh>(c, kTextMeshKind) |
         Bit<engine::MeshRenderer>(c, kMeshRendererKind) | Bit<engine::RectTransform>(c, kRectTransformKind) |
         Bit<engine::Image>(c, kImageKind) | Bit<engine::Button>(c, kButtonKind) | Bit<engine::Slider>(c, kSliderKind) |
         Bit<engine::Text>(c, kTextKind);
}

}  // namespace

std::uint32_t KindsOf(const engine::Component& component) {
  // One entry per class the program has; two records of one class (from two libraries) only
  // cost a second look.
  thread_local std::unordered_map<const std::type_info*, std::uint32_t> known;
  // The reference yields the most derived class, and type_info objects live until the program
  // ends, so their addresses can serve as keys.
  const std::type_info* type = &typeid(component);
  const auto it = known.find(type);
  if (it != known.end()) return it->second;
  const std::uint32_t kinds = Find(component);
  known.emplace(type, kinds);
  return kinds;
}

}  // namespace cubiklo::desktop
