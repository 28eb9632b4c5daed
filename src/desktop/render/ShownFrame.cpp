/*
 * Copies the UI that was drawn and later compares a newly prepared UI with that copy. RememberUi
 * stores the geometry only under a new serial, and SameUi skips comparing it under the stored one,
 * so a caller that changes the triangles must also change the serial. World placements and screen
 * canvases are not covered by the serial and are stored and compared on each call.
 */
#include "desktop/render/ShownFrame.h"

#include <algorithm>
#include <cstring>

#include "engine/ui/Canvas.h"

namespace cubiklo::desktop {
namespace {

// Bit for bit: the same bits draw the same pixels.
template <class T>
bool SameBits(const std::vector<T>& a, const std::vector<T>& b) {
  // Empty vectors are settled before memcmp, which must not be given the null pointers their
  // data() may return.
  return a.size() == b.size() && (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(T)) == 0);
}

bool SameDraw(const UiDraw& a, const UiDraw& b) {
  return a.firstIndex == b.firstIndex && a.indexCount == b.indexCount && a.program == b.program &&
         a.atlas.atlas == b.atlas.atlas && a.atlas.id == b.atlas.id && a.page == b.page;
}

bool SameSegment(const UiSegment& a, const UiSegment& b) {
  return a.firstDraw == b.firstDraw && a.drawCount == b.drawCount;
}

bool SameWorldUi(const WorldUiItem& a, const WorldUiItem& b) {
  return a.segment == b.segment && std::memcmp(a.toWorld.data(), b.toWorld.data(), sizeof(Mat4)) == 0;
}

}  // namespace

ShownFrame::ScreenCanvas ShownFrame::Of(const ScreenUiItem& item) {
  // The size is copied, not read through the pointer later: a canvas resized in place keeps its
  // address and would otherwise compare equal to itself.
  return {item.first, item.second, item.first->size};
}

void ShownFrame::RememberUi(const UiGeometry& ui, std::uint64_t serial, const std::vector<WorldUiItem>& worldUi,
                            const std::vector<ScreenUiItem>& screenUi) {
  if (serial != serial_) {
    vertices_ = ui.vertices();
    indices_ = ui.indices();
    draws_ = ui.draws();
    segments_ = ui.segments();
    serial_ = serial;
  }
  worldUi_ = worldUi;
  screenUi_.clear();
  for (const ScreenUiItem& item : screenUi) screenUi_.push_back(Of(item));
}

bool ShownFrame::SameUi(const UiGeometry& ui, std::uint64_t serial, const std::vector<WorldUiItem>& worldUi,
                        const std::vector<ScreenUiItem>& screenUi) const {
  if (serial != serial_) {
    if (!SameBits(vertices_, ui.vertices()) || !SameBits(indices_, ui.indices())) return false;
    // The four-iterator form of std::equal also fails when the lengths differ, so no size check is
    // needed first.
    if (!std::equal(draws_.begin(), draws_.end(), ui.draws().begin(), ui.draws().end(), SameDraw)) return false;
    if (!std::equal(segments_.begin(), segments_.end(), ui.segments().begin(), ui.segments().end(), SameSegment)) {
      return false;
    }
  }
  if (!std::equal(worldUi_.begin(), worldUi_.end(), worldUi.begin(), worldUi.end(), SameWorldUi)) return false;
  return std::equal(screenUi_.begin(), screenUi_.end(), screenUi.begin(), screenUi.end(),
                    [](const ScreenCanvas& shown, const ScreenUiItem& now) {
                      const ScreenCanvas n = Of(now);
                      return shown.canvas == n.canvas && shown.segment == n.segment && shown.size.x == n.size.x &&
                             shown.size.y == n.size.y;
                    });
}

}  // namespace cubiklo::desktop
