/*
 * Thickens glyph coverage by two radii and keeps both results, resampled, in two-channel pages.
 * Get is the way in: it looks a glyph up by source page and corner, and on a miss has Allocate
 * reserve a slot, fills it texel by texel from Sample and widens the page's dirty rect, which
 * TakeDirtyRect later hands over once. Allocate places slots on the last page only and grows its
 * rows before Get writes, so the texel index stays inside the buffer.
 */
#include "desktop/text/GrownGlyphs.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <stdexcept>
#include <utility>

namespace cubiklo::desktop {

namespace {

// Empty texels between slots, so bilinear samples at a slot's edge read nothing of the next.
constexpr int kGap = 1;
constexpr int kGrowthSteps = 8;

// Reads one byte per texel, so the page must be single-channel. Coordinates past the stored rows
// clamp to the edge texel, and a page without rows reads as empty instead of indexing an empty
// vector.
float Texel(const AtlasPage& page, int x, int y) {
  x = std::clamp(x, 0, page.size - 1);
  y = std::clamp(y, 0, std::max(page.rows, 1) - 1);
  if (page.rows <= 0) return 0.0f;
  return static_cast<float>(page.texels[static_cast<std::size_t>(y) * static_cast<std::size_t>(page.size) +
                                        static_cast<std::size_t>(x)]) /
         255.0f;
}

// What a linear-filtered texture gives at (x, y) in texels, edges clamped.
float Bilinear(const AtlasPage& page, float x, float y) {
  // Texel centres lie at half coordinates: x = 3.25 gives sx = 2.75, so texel 2 weighs 0.25 and
  // texel 3 weighs 0.75.
  const float sx = x - 0.5f;
  const float sy = y - 0.5f;
  // Floor rather than a cast, because x = 0.25 gives sx = -0.25, which needs index -1 and fraction
  // 0.75; truncation would yield a negative weight.
  const float fx0 = std::floor(sx);
  const float fy0 = std::floor(sy);
  const float fx = sx - fx0;
  const float fy = sy - fy0;
  const int x0 = static_cast<int>(fx0);
  const int y0 = static_cast<int>(fy0);
  const float top = Texel(page, x0, y0) * (1.0f - fx) + Texel(page, x0 + 1, y0) * fx;
  const float bottom = Texel(page, x0, y0 + 1) * (1.0f - fx) + Texel(page, x0 + 1, y0 + 1) * fx;
  return top * (1.0f - fy) + bottom * fy;
}

// Coverage grown by `radius` texels around (x, y): the largest of 17 samples, each kept to
// the glyph and half a texel of its border so that a wide stroke never reads a neighbour.
float Grown(const AtlasPage& page, const AtlasRect& rect, float x, float y, float radius) {
  // Half a texel outside the rect is the centre of the border texel, where the whole bilinear
  // weight falls on that texel; any further out would blend in what lies beyond it.
  const float left = static_cast<float>(rect.x) - 0.5f;
  const float right = static_cast<float>(rect.x + rect.w) + 0.5f;
  const float top = static_cast<float>(rect.y) - 0.5f;
  const float bottom = static_cast<float>(rect.y + rect.h) + 0.5f;
  auto at = [&](float px, float py) {
    return Bilinear(page, std::clamp(px, left, right), std::clamp(py, top, bottom));
  };
  float c = at(x, y);
  for (int i = 0; i < 8; ++i) {
    const float a = static_cast<float>(i) * (std::numbers::pi_v<float> / 4.0f);
    const float dx = std::cos(a) * radius;
    const float dy = std::sin(a) * radius;
    c = std::max({c, at(x + dx, y + dy), at(x + dx * 0.5f, y + dy * 0.5f)});
  }
  return c;
}

std::uint8_t Byte(float v) { return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }

// Rounds up to whole steps: on a 512 page the step is 64, so 70 needed rows become 128. The row
// width is fixed, so the resize only appends zeroed rows and stored slots keep their index.
void GrowRows(AtlasPage& page, int neededRows) {
  if (neededRows <= page.rows) return;
  const int step = std::max(1, page.size / kGrowthSteps);
  page.rows = std::min(page.size, (neededRows + step - 1) / step * step);
  page.texels.resize(static_cast<std::size_t>(page.size) * static_cast<std::size_t>(page.rows) * 2, 0);
  // A taller page is a new texture: its first upload defines every texel.
  page.dirty = AtlasRect{0, 0, page.size, page.rows};
}

void AddDirty(AtlasPage& page, const AtlasRect& rect) {
  if (!page.dirty) {
    page.dirty = rect;
    return;
  }
  const int left = std::min(page.dirty->x, rect.x);
  const int top = std::min(page.dirty->y, rect.y);
  const int right = std::max(page.dirty->x + page.dirty->w, rect.x + rect.w);
  const int bottom = std::max(page.dirty->y + page.dirty->h, rect.y + rect.h);
  page.dirty = AtlasRect{left, top, right - left, bottom - top};
}

}  // namespace

// The lower bound on spacing keeps the divisions in Get finite and limits a slot to 20 stored
// texels per source texel.
GrownGlyphs::GrownGlyphs(float boldTexels, float outerTexels, float spacing, int margin, int pageSize)
    : bold_(boldTexels),
      outer_(outerTexels),
      spacing_(std::clamp(spacing, 0.05f, 20.0f)),
      margin_(std::max(margin, 1)),
      pageSize_(pageSize) {}

std::pair<float, float> GrownGlyphs::Sample(const AtlasPage& source, const AtlasRect& rect, float x, float y) const {
  return {Grown(source, rect, x, y, bold_), Grown(source, rect, x, y, outer_)};
}

GrownGlyphs::Placement GrownGlyphs::Get(const AtlasPage& source, int sourcePage, const AtlasRect& rect) {
  const auto key = std::make_tuple(sourcePage, rect.x, rect.y);
  if (const auto found = placed_.find(key); found != placed_.end()) return found->second;
  // A rect 10 wide at spacing 0.5 with margin 3 takes 20 + 6 = 26 stored texels.
  const int width = static_cast<int>(std::ceil(static_cast<float>(rect.w) / spacing_)) + 2 * margin_;
  const int height = static_cast<int>(std::ceil(static_cast<float>(rect.h) / spacing_)) + 2 * margin_;
  const Placement at = Allocate(width, height);
  // Taken after Allocate, which may add a page and so move the elements of pages_.
  AtlasPage& page = pages_[static_cast<std::size_t>(at.page)].page;
  // With margin 3 and spacing 0.5 the origin is rect.x - 1.25, so stored texel 3 samples rect.x +
  // 0.25, half a spacing inside the glyph.
  const float originX = static_cast<float>(rect.x) + (0.5f - static_cast<float>(margin_)) * spacing_;
  const float originY = static_cast<float>(rect.y) + (0.5f - static_cast<float>(margin_)) * spacing_;
  for (int by = 0; by < height; ++by) {
    for (int bx = 0; bx < width; ++bx) {
      const auto [bold, outer] = Sample(source, rect, originX + static_cast<float>(bx) * spacing_,
                                        originY + static_cast<float>(by) * spacing_);
      const std::size_t i = (static_cast<std::size_t>(at.y + by) * static_cast<std::size_t>(page.size) +
                             static_cast<std::size_t>(at.x + bx)) *
                            2;
      page.texels[i] = Byte(bold);
      page.texels[i + 1] = Byte(outer);
    }
  }
  AddDirty(page, AtlasRect{at.x, at.y, width, height});
  placed_.emplace(key, at);
  return at;
}

GrownGlyphs::Placement GrownGlyphs::Allocate(int width, int height) {
  const int slotWidth = width + kGap;
  const int slotHeight = height + kGap;
  if (slotWidth > pageSize_ || slotHeight > pageSize_) throw std::runtime_error("a grown glyph does not fit a page");
  if (!pages_.empty()) {
    PageState& state = pages_.back();
    // The open shelf, else a new one below it when the page has room.
    if (state.used + slotWidth > pageSize_ || slotHeight > state.shelfHeight) {
      const int nextY = state.shelfY + state.shelfHeight;
      if (state.used + slotWidth <= pageSize_ && state.shelfHeight == 0) {
        state.shelfHeight = slotHeight;
      } else if (nextY + slotHeight <= pageSize_) {
        state.shelfY = nextY;
        state.shelfHeight = slotHeight;
        state.used = 0;
      } else {
        // The new page still has size 0, which the next block takes as the sign to set it up. The
        // reference `state` may dangle from here on.
        pages_.emplace_back();
      }
    }
  }
  if (pages_.empty() || pages_.back().page.size == 0) {
    if (pages_.empty()) pages_.emplace_back();
    PageState& fresh = pages_.back();
    fresh.page.size = pageSize_;
    fresh.page.channels = 2;
    fresh.shelfHeight = slotHeight;
  }
  PageState& state = pages_.back();
  GrowRows(state.page, state.shelfY + state.shelfHeight);
  const Placement at{static_cast<int>(pages_.size()) - 1, state.used, state.shelfY};
  state.used += slotWidth;
  return at;
}

std::optional<AtlasRect> GrownGlyphs::TakeDirtyRect(std::size_t page) {
  // The exchange empties the optional; a plain move would leave it engaged and the region would be
  // uploaded again.
  return std::exchange(pages_.at(page).page.dirty, std::nullopt);
}

}  // namespace cubiklo::desktop
