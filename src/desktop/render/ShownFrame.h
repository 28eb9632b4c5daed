#pragma once
// What the last drawn frame showed, kept to tell whether a newly prepared frame would look
// any different: the framebuffer's size and sampling, the cameras' views and background,
// the kept furniture's fingerprint, and every UI triangle with where it was placed. The
// models' copies are not kept here: the scene collector already says when they change.

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "desktop/render/Mat4.h"
#include "desktop/render/UiGeometry.h"
#include "engine/Math.h"

namespace engine {
class Canvas;
}

namespace cubiklo::desktop {

// A segment of world UI (a world-space canvas or a world text) and where it stands.
struct WorldUiItem {
  std::size_t segment = 0;
  Mat4 toWorld;
};
// A root screen canvas and its segment.
using ScreenUiItem = std::pair<const engine::Canvas*, std::size_t>;

class ShownFrame {
 public:
  bool drawn = false;
  int width = 0;
  int height = 0;
  int samples = 0;
  std::uint64_t key = 0;
  std::vector<Mat4> views;  // view-projections, in drawing order
  engine::Color background;

  // `serial` names the geometry's contents: the same serial, the same triangles (they are
  // then neither copied nor compared again).
  void RememberUi(const UiGeometry& ui, std::uint64_t serial, const std::vector<WorldUiItem>& worldUi,
                  const std::vector<ScreenUiItem>& screenUi);
  [[nodiscard]] bool SameUi(const UiGeometry& ui, std::uint64_t serial, const std::vector<WorldUiItem>& worldUi,
                            const std::vector<ScreenUiItem>& screenUi) const;

 private:
  struct ScreenCanvas {
    const engine::Canvas* canvas = nullptr;
    std::size_t segment = 0;
    engine::Vec2 size;
  };
  [[nodiscard]] static ScreenCanvas Of(const ScreenUiItem& item);

  std::uint64_t serial_ = 0;  // 0: no geometry remembered
  std::vector<UiVertex> vertices_;
  std::vector<std::uint32_t> indices_;
  std::vector<UiDraw> draws_;
  std::vector<UiSegment> segments_;
  std::vector<WorldUiItem> worldUi_;
  std::vector<ScreenCanvas> screenUi_;
};

}  // namespace cubiklo::desktop
