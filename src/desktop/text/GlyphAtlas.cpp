/*
 * Draws characters on demand into square pages of alpha texels and remembers where each one went.
 * Get looks in glyphs_ first; for a new character Rasterise picks the first face that has it,
 * crops the rendered surface to its ink and passes it to Place, which finds a slot through
 * Allocate, copies the texels and widens the page's dirty rectangle. Characters no face can draw
 * share one hollow box. The uploader follows along through IsDirty and TakeDirtyRect. The fonts
 * come from a cache that other atlases may share, so Font asks for the right size before each use.
 */
#include "desktop/text/GlyphAtlas.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_ttf.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <stdexcept>
#include <string>
#include <utility>

#include "engine/Log.h"

namespace cubiklo::desktop {

namespace {

// Empty texels kept on each side of a glyph, so neighbours on a shelf lie two texels apart and
// filtered sampling at a glyph's edge does not pick up the next one.
constexpr int kBorder = 1;
// A glyph may go on a shelf up to this much taller than itself; beyond, a lower shelf
// wastes less.
constexpr float kShelfSlack = 1.4f;
// A page grows by this fraction of its side: few re-uploads, little empty space.
constexpr int kGrowthSteps = 8;

struct SurfaceFree {
  void operator()(SDL_Surface* surface) const { SDL_FreeSurface(surface); }
};
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceFree>;

// Rejects surrogates (U+D800 to U+DFFF) and values past U+10FFFF, which are not characters;
// Rasterise gives them the box.
bool IsScalarValue(char32_t c) { return c <= 0x10FFFF && (c < 0xD800 || c > 0xDFFF); }

std::string CodepointName(char32_t c) {
  std::array<char, 16> text{};
  std::snprintf(text.data(), text.size(), "U+%04X", static_cast<unsigned>(c));
  return text.data();
}

std::string Describe(const FontFace& face) { return face.path + " (face " + std::to_string(face.faceIndex) + ")"; }

// Alpha of a blended glyph surface, cropped to its ink; the offset of the crop inside
// the surface comes back in `left` and `top`.
struct Ink {
  int left = 0;
  int top = 0;
  int width = 0;
  int height = 0;
  // Row by row, width * height bytes without padding. Empty when the surface has no visible pixel
  // or could not be read, and Rasterise treats both as a blank.
  std::vector<std::uint8_t> alpha;
};

Ink CropInk(SDL_Surface* rendered) {
  Ink ink;
  SurfacePtr converted;
  SDL_Surface* surface = rendered;
  // alphaAt reads four bytes per pixel with alpha in the top eight bits, so other formats are
  // converted first. The copy must live as long as `surface` points to it, hence the owner
  // declared outside this block.
  if (surface->format->format != SDL_PIXELFORMAT_ARGB8888) {
    converted.reset(SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_ARGB8888, 0));
    if (!converted) return ink;
    surface = converted.get();
  }
  if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0) return ink;
  const auto alphaAt = [surface](int x, int y) {
    // Rows are stepped by the pitch, as SDL may pad them beyond width * 4 bytes.
    const auto* row = static_cast<const std::uint8_t*>(surface->pixels) +
                      static_cast<std::ptrdiff_t>(y) * static_cast<std::ptrdiff_t>(surface->pitch);
    std::uint32_t pixel = 0;
    std::memcpy(&pixel, row + static_cast<std::ptrdiff_t>(x) * 4, sizeof pixel);
    return static_cast<std::uint8_t>(pixel >> 24);
  };
  // The bounds start inside out, so a surface without ink leaves maxX at -1 and fails the test
  // after the loops.
  int minX = surface->w;
  int minY = surface->h;
  int maxX = -1;
  int maxY = -1;
  for (int y = 0; y < surface->h; ++y) {
    for (int x = 0; x < surface->w; ++x) {
      if (alphaAt(x, y) == 0) continue;
      minX = std::min(minX, x);
      maxX = std::max(maxX, x);
      minY = std::min(minY, y);
      maxY = std::max(maxY, y);
    }
  }
  if (maxX >= minX && maxY >= minY) {
    ink.left = minX;
    ink.top = minY;
    ink.width = maxX - minX + 1;
    ink.height = maxY - minY + 1;
    ink.alpha.resize(static_cast<std::size_t>(ink.width) * static_cast<std::size_t>(ink.height));
    for (int y = 0; y < ink.height; ++y) {
      for (int x = 0; x < ink.width; ++x) {
        ink.alpha[static_cast<std::size_t>(y * ink.width + x)] = alphaAt(minX + x, minY + y);
      }
    }
  }
  if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
  return ink;
}

// Makes the page store at least `neededRows` rows.
void GrowPage(AtlasPage& page, int neededRows) {
  if (neededRows <= page.rows) return;
  const int step = std::max(1, page.size / kGrowthSteps);
  // Rounds up to whole steps and stops at the full side. With a side of 1024 the step is 128, so
  // 130 needed rows become 256.
  page.rows = std::min(page.size, (neededRows + step - 1) / step * step);
  // Row-major with a fixed width: the new rows go at the end, empty. Reserving first keeps
  // the vector from doubling past what the page holds.
  const std::size_t texels = static_cast<std::size_t>(page.size) * static_cast<std::size_t>(page.rows);
  page.texels.reserve(texels);
  page.texels.resize(texels, 0);
  // A page of a new height is a new texture: its first upload must define every texel,
  // borders included.
  page.dirty = AtlasRect{0, 0, page.size, page.rows};
}

// Without HarfBuzz's view of a face its glyphs keep SDL_ttf's whole-pixel advances.
std::unique_ptr<FontShaper> OpenShaper(const FontFace& face, int pixelSize) {
  try {
    return std::make_unique<FontShaper>(face, pixelSize);
  } catch (const std::exception& e) {
    engine::LogWarning(std::string(e.what()) + "; its text is laid out without kerning");
    // The caller stores the null as well, which keeps shapers_ in step with faces_.
    return nullptr;
  }
}

}  // namespace

GlyphAtlas::GlyphAtlas(std::vector<FontFace> faces, int pixelSize, int pageSize, std::shared_ptr<FontCache> fonts)
    : fonts_(fonts ? std::move(fonts) : std::make_shared<FontCache>()), pixelSize_(pixelSize), pageSize_(pageSize) {
  if (faces.empty()) throw std::runtime_error("glyph atlas: no font face given");
  if (pixelSize <= 0) throw std::runtime_error("glyph atlas: pixel size must be positive");
  for (FontFace& face : faces) {
    // A face that fails before any other has opened is fatal, because the first face supplies the
    // line metrics. Later ones are only fallbacks and may be skipped.
    if (fonts_->At(face, pixelSize) == nullptr) {
      const std::string reason = "cannot open font " + Describe(face) + ": " + TTF_GetError();
      if (faces_.empty()) throw std::runtime_error(reason);
      engine::LogWarning(reason + "; characters only it has will show as boxes");
      continue;
    }
    faces_.push_back(std::move(face));
    // Reads the face back from faces_, since `face` has just been moved from. Both vectors share
    // one index, which Rasterise and Kerning rely on.
    shapers_.push_back(OpenShaper(faces_.back(), pixelSize));
  }
  TTF_Font* primary = Font(0);
  if (primary == nullptr) throw std::runtime_error("glyph atlas: cannot size font " + Describe(faces_.front()));
  metrics_.pixelSize = static_cast<float>(pixelSize);
  metrics_.ascent = static_cast<float>(TTF_FontAscent(primary));
  // SDL_ttf reports the descent as a negative number below the baseline; the metrics keep it
  // positive.
  metrics_.descent = static_cast<float>(-TTF_FontDescent(primary));
  metrics_.lineSkip = static_cast<float>(TTF_FontLineSkip(primary));
  // Room for two full lines with their borders: a font height of 20 needs a page side of at least
  // 44.
  if (pageSize_ < 2 * TTF_FontHeight(primary) + 4 * kBorder) {
    throw std::runtime_error("glyph atlas: a page of " + std::to_string(pageSize) + " texels is too small for " +
                             std::to_string(pixelSize) + " px text");
  }
}

GlyphAtlas::~GlyphAtlas() = default;

// The first request for a character rasterises it, which may add a page and mark texels dirty;
// later requests return the stored glyph.
const Glyph& GlyphAtlas::Get(char32_t codepoint) {
  if (const auto found = glyphs_.find(codepoint); found != glyphs_.end()) return found->second.glyph;
  return glyphs_.emplace(codepoint, Rasterise(codepoint)).first->second.glyph;
}

void GlyphAtlas::Preload(std::string_view utf8) {
  for (const char32_t c : DecodeUtf8(utf8)) {
    // Control characters such as line breaks are skipped, so they take no entry in the atlas.
    if (c >= 0x20) static_cast<void>(Get(c));
  }
}

TTF_Font* GlyphAtlas::Font(std::size_t face) const { return fonts_->At(faces_[face], pixelSize_); }

// Only looks, never rasterises. The result is empty both for a character not requested yet and for
// one without ink, such as a space.
std::optional<AtlasRect> GlyphAtlas::PixelRect(char32_t codepoint) const {
  const auto found = glyphs_.find(codepoint);
  return found == glyphs_.end() ? std::nullopt : found->second.rect;
}

bool GlyphAtlas::IsDirty() const {
  return std::any_of(pages_.begin(), pages_.end(), [](const PageState& state) { return state.page.dirty.has_value(); });
}

std::optional<AtlasRect> GlyphAtlas::TakeDirtyRect(std::size_t page) {
  // Taking the rectangle also clears it, so the caller must upload it or the change is lost to
  // later uploads. A page index out of range throws std::out_of_range.
  return std::exchange(pages_.at(page).page.dirty, std::nullopt);
}

GlyphAtlas::Entry GlyphAtlas::Rasterise(char32_t codepoint) {
  if (!IsScalarValue(codepoint)) return MissingGlyph(codepoint);
  TTF_Font* font = nullptr;
  std::size_t face = 0;
  for (; face < faces_.size(); ++face) {
    TTF_Font* candidate = Font(face);
    // A face that cannot be set to the size is passed over like one that lacks the character. The
    // order of faces_ decides when several have it.
    if (candidate != nullptr && TTF_GlyphIsProvided32(candidate, codepoint) != 0) {
      font = candidate;
      break;
    }
  }
  if (font == nullptr) return MissingGlyph(codepoint);

  int minX = 0;
  int maxX = 0;
  int minY = 0;
  int maxY = 0;
  int advance = 0;
  if (TTF_GlyphMetrics32(font, codepoint, &minX, &maxX, &minY, &maxY, &advance) != 0) {
    return MissingGlyph(codepoint);
  }
  Glyph glyph;
  glyph.codepoint = codepoint;
  const FontShaper* shaper = shapers_[face].get();
  // The shaper's fractional advance is preferred; the whole-pixel one from SDL_ttf stands in when
  // there is no shaper or it does not know the character.
  glyph.advance =
      shaper != nullptr && shaper->Has(codepoint) ? shaper->Advance(codepoint) : static_cast<float>(advance);
  const int faceIndex = static_cast<int>(face);

  // Blanks may come back as no surface at all; they only need their advance.
  const SurfacePtr surface(TTF_RenderGlyph32_Blended(font, codepoint, SDL_Color{255, 255, 255, 255}));
  if (!surface) return Entry{glyph, std::nullopt, faceIndex};
  const Ink ink = CropInk(surface.get());
  if (ink.alpha.empty()) return Entry{glyph, std::nullopt, faceIndex};

  // The surface's top row is the ascent line; it starts at the pen, or further left when
  // the glyph reaches left of the pen.
  const int penInSurface = std::max(0, -minX);
  // With minX = -2 the pen sits at column 2, so ink starting at column 0 gets a bearing of -2.
  // With minX = 1 the pen is at column 0, and ink at column 1 gets 1.
  glyph.bearingX = static_cast<float>(ink.left - penInSurface);
  // Distance from the baseline up to the top of the ink: an ascent of 20 and ink from row 6 on
  // give 14.
  glyph.bearingY = static_cast<float>(TTF_FontAscent(font) - ink.top);
  Entry entry = Place(glyph, Bitmap{ink.width, ink.height, ink.alpha});
  entry.face = faceIndex;
  return entry;
}

float GlyphAtlas::Kerning(char32_t left, char32_t right) {
  // Both characters must have entries before the lookups with at() below, which would throw for a
  // missing one.
  static_cast<void>(Get(left));
  static_cast<void>(Get(right));
  const int face = glyphs_.at(left).face;
  // Kerning is defined inside one font, so a pair drawn from two faces, or one with no face, gets
  // none.
  if (face < 0 || face != glyphs_.at(right).face) return 0.0f;
  FontShaper* shaper = shapers_[static_cast<std::size_t>(face)].get();
  return shaper != nullptr ? shaper->Kerning(left, right) : 0.0f;
}

// The box is built and placed on the first miss, then reused, so many unknown characters cost one
// slot. It needs metrics_.ascent, which the constructor sets before any glyph is requested.
GlyphAtlas::Entry GlyphAtlas::MissingGlyph(char32_t codepoint) {
  if (!box_) {
    // A hollow box standing on the baseline, about as tall as a capital.
    const int width = std::max(3, static_cast<int>(std::lround(pixelSize_ * 0.5)));
    const int height = std::max(4, static_cast<int>(std::lround(metrics_.ascent * 0.8)));
    const int stroke = std::max(1, static_cast<int>(std::lround(pixelSize_ / 16.0)));
    const int gap = std::max(1, static_cast<int>(std::lround(pixelSize_ / 10.0)));
    Bitmap bitmap{width, height, std::vector<std::uint8_t>(static_cast<std::size_t>(width * height), 0)};
    for (int y = 0; y < height; ++y) {
      for (int x = 0; x < width; ++x) {
        const bool edge = x < stroke || y < stroke || x >= width - stroke || y >= height - stroke;
        if (edge) bitmap.texels[static_cast<std::size_t>(y * width + x)] = 255;
      }
    }
    Glyph glyph;
    glyph.advance = static_cast<float>(width + 2 * gap);
    glyph.bearingX = static_cast<float>(gap);
    glyph.bearingY = static_cast<float>(height);
    glyph.missing = true;
    box_ = Place(glyph, bitmap);
  }
  // Works on a copy, so the shared box stays neutral while each entry carries its own code point.
  Entry entry = *box_;
  entry.glyph.codepoint = codepoint;
  return entry;
}

GlyphAtlas::Entry GlyphAtlas::Place(Glyph glyph, const Bitmap& bitmap) {
  const std::optional<Slot> slot = Allocate(bitmap.width, bitmap.height);
  if (!slot) {
    engine::LogWarning("glyph atlas: glyph " + CodepointName(glyph.codepoint) + " is larger than a page of " +
                       std::to_string(pageSize_) + " texels; drawn blank");
    return Entry{glyph, std::nullopt};
  }
  // Fetched only after Allocate, which may add a page and move the others in memory, and may grow
  // the texels this copy writes to.
  AtlasPage& page = pages_[static_cast<std::size_t>(slot->page)].page;
  const AtlasRect& rect = slot->rect;
  for (int y = 0; y < rect.h; ++y) {
    const auto source = bitmap.texels.begin() + static_cast<std::ptrdiff_t>(y * bitmap.width);
    const auto target = page.texels.begin() + static_cast<std::ptrdiff_t>((rect.y + y) * page.size + rect.x);
    std::copy(source, source + rect.w, target);
  }
  // One rectangle per page has to cover every change since the last take. {1,1,10,12} joined with
  // {13,1,8,12} becomes {1,1,20,12}, including the gap between them.
  if (page.dirty) {
    const int left = std::min(page.dirty->x, rect.x);
    const int top = std::min(page.dirty->y, rect.y);
    const int right = std::max(page.dirty->x + page.dirty->w, rect.x + rect.w);
    const int bottom = std::max(page.dirty->y + page.dirty->h, rect.y + rect.h);
    page.dirty = AtlasRect{left, top, right - left, bottom - top};
  } else {
    page.dirty = rect;
  }

  const float size = static_cast<float>(page.size);
  glyph.width = static_cast<float>(rect.w);
  glyph.height = static_cast<float>(rect.h);
  glyph.u0 = static_cast<float>(rect.x) / size;
  // Divided by the full side and not by the rows stored so far, so coordinates already handed out
  // stay the same when the page grows.
  glyph.v0 = static_cast<float>(rect.y) / size;
  glyph.u1 = static_cast<float>(rect.x + rect.w) / size;
  glyph.v1 = static_cast<float>(rect.y + rect.h) / size;
  glyph.page = slot->page;
  return Entry{glyph, rect};
}

std::optional<GlyphAtlas::Slot> GlyphAtlas::Allocate(int width, int height) {
  // A glyph that cannot fit even an empty page is turned away here, before a page is added for it.
  if (width + 2 * kBorder > pageSize_ || height + 2 * kBorder > pageSize_) return std::nullopt;
  // Older pages are tried first, so their gaps fill up before a new page is opened.
  for (PageState& state : pages_) {
    if (auto slot = AllocateOnPage(state, width, height)) return slot;
  }
  PageState fresh;
  fresh.page.size = pageSize_;
  pages_.push_back(std::move(fresh));
  return AllocateOnPage(pages_.back(), width, height);
}

std::optional<GlyphAtlas::Slot> GlyphAtlas::AllocateOnPage(PageState& state, int width, int height) {
  const int slotWidth = width + 2 * kBorder;
  const int slotHeight = height + 2 * kBorder;
  // The index comes from the position in pages_, so `state` must be an element of that vector and
  // not a copy.
  const int page = static_cast<int>(&state - pages_.data());
  // The lowest shelf with room; one much taller than the glyph only once the page has
  // no height left for a new shelf.
  Shelf* best = nullptr;
  for (Shelf& shelf : state.shelves) {
    const bool fits = shelf.height >= slotHeight && shelf.used + slotWidth <= pageSize_;
    if (fits && (best == nullptr || shelf.height < best->height)) best = &shelf;
  }
  const bool pageHasRoom = state.nextShelfY + slotHeight <= pageSize_;
  // An 8 x 12 glyph needs a 10 x 14 slot, and the limit is 14 * 1.4 = 19.6: a shelf of height 19
  // is accepted, while one of 20 counts as wasteful.
  const bool wasteful =
      best != nullptr && static_cast<float>(best->height) > static_cast<float>(slotHeight) * kShelfSlack;
  if (best == nullptr || (wasteful && pageHasRoom)) {
    // No shelf fits and none can be added; the empty result sends Allocate on to the next page.
    if (!pageHasRoom) return std::nullopt;
    state.shelves.push_back(Shelf{state.nextShelfY, slotHeight, 0});
    state.nextShelfY += slotHeight;
    GrowPage(state.page, state.nextShelfY);
    // Taken after push_back, which may move the shelves and leave earlier pointers dangling.
    best = &state.shelves.back();
  }
  // The returned rectangle is the ink alone, while the shelf advances by the whole slot including
  // both borders.
  const AtlasRect rect{best->used + kBorder, best->y + kBorder, width, height};
  best->used += slotWidth;
  return Slot{page, rect};
}

}  // namespace cubiklo::desktop
