#pragma once
// Glyph bitmaps of one font chain at one pixel size, rasterised by SDL_ttf on first use
// and packed on shelves into square 8-bit coverage pages that the renderer uploads as
// single-channel textures. A full page is never grown, a new one is started, so the uv
// rect of a glyph stays valid once handed out.
//
// Most atlases hold a few dozen glyphs, so a page only stores the rows its shelves have
// reached so far and grows downwards in steps of an eighth of its side. Uvs are measured
// against the whole square side all the same (v = y / size); the renderer scales v by
// size / rows for the texture it has, which keeps every handed-out uv valid as rows grow.
//
// Page texels are plain coverage (0 = empty, 255 = covered), not premultiplied colour;
// row 0 is the top row and v grows downwards, so uploading the rows in order makes (u0, v0)
// the top-left of each glyph. Every glyph has a one-texel empty border, enough for
// bilinear sampling without mipmaps.
//
// A character that no face of the chain provides gets a hollow box, never a blank and
// never an error. Use from one thread (the one that renders).

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "desktop/text/FontCache.h"
#include "desktop/text/FontFinder.h"
#include "desktop/text/FontShaper.h"
#include "desktop/text/TextLayout.h"

typedef struct _TTF_Font TTF_Font;

namespace cubiklo::desktop {

struct AtlasRect {
  int x = 0;
  int y = 0;
  int w = 0;
  int h = 0;

  bool operator==(const AtlasRect&) const = default;
};

struct AtlasPage {
  int size = 0;                      // width, and the height uvs are measured against
  int rows = 0;                      // rows stored so far, up to size
  int channels = 1;                  // bytes per texel
  std::vector<std::uint8_t> texels;  // size * rows * channels, row-major, row 0 at the top
  std::optional<AtlasRect> dirty;    // changed since the last upload; a new or grown page is dirty whole
};

// Pages of glyph pictures for the renderer to upload.
class GlyphPages {
 public:
  virtual ~GlyphPages() = default;
  [[nodiscard]] virtual std::size_t PageCount() const = 0;
  [[nodiscard]] virtual const AtlasPage& Page(std::size_t index) const = 0;
  // The region of a page to upload, forgotten once taken; empty when the page is current.
  [[nodiscard]] virtual std::optional<AtlasRect> TakeDirtyRect(std::size_t page) = 0;
};

class GlyphAtlas final : public GlyphMetricsSource, public GlyphPages {
 public:
  static constexpr int kDefaultPageSize = 2048;

  // Opens every face of the chain at `pixelSize`, through `fonts` when given (the atlases
  // of one bank share their open faces) or else through fonts of its own. Throws
  // std::runtime_error naming the file when the first face cannot be opened or the page
  // cannot hold a line of text; a fallback face that fails to open is skipped with a warning.
  GlyphAtlas(std::vector<FontFace> faces, int pixelSize, int pageSize = kDefaultPageSize,
             std::shared_ptr<FontCache> fonts = nullptr);
  ~GlyphAtlas() override;
  GlyphAtlas(const GlyphAtlas&) = delete;
  GlyphAtlas& operator=(const GlyphAtlas&) = delete;

  [[nodiscard]] FontMetrics Metrics() const override { return metrics_; }
  [[nodiscard]] const Glyph& Get(char32_t codepoint) override;
  // The kerning of the face both characters are drawn from; none across faces.
  [[nodiscard]] float Kerning(char32_t left, char32_t right) override;
  // Rasterises every character of a text now (a language's texts at start-up), so the
  // first frame that shows them uploads once.
  void Preload(std::string_view utf8);

  [[nodiscard]] int PixelSize() const { return pixelSize_; }
  // The faces that opened, in the order they are tried for a character.
  [[nodiscard]] const std::vector<FontFace>& Faces() const { return faces_; }
  [[nodiscard]] std::size_t GlyphCount() const { return glyphs_.size(); }
  [[nodiscard]] std::size_t PageCount() const override { return pages_.size(); }
  [[nodiscard]] const AtlasPage& Page(std::size_t index) const override { return pages_.at(index).page; }
  // Texels of a glyph already rasterised; empty for blanks and unknown characters.
  [[nodiscard]] std::optional<AtlasRect> PixelRect(char32_t codepoint) const;

  [[nodiscard]] bool IsDirty() const;
  [[nodiscard]] std::optional<AtlasRect> TakeDirtyRect(std::size_t page) override;

 private:
  struct Shelf {
    int y = 0;
    int height = 0;
    int used = 0;  // texels taken from the left
  };
  struct PageState {
    AtlasPage page;
    std::vector<Shelf> shelves;
    int nextShelfY = 0;
  };
  struct Entry {
    Glyph glyph;
    std::optional<AtlasRect> rect;
    int face = -1;  // of faces_; -1 for the missing box
  };
  struct Bitmap {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> texels;
  };
  struct Slot {
    int page = 0;
    AtlasRect rect;  // inside the border
  };

  [[nodiscard]] Entry Rasterise(char32_t codepoint);
  [[nodiscard]] Entry MissingGlyph(char32_t codepoint);
  [[nodiscard]] Entry Place(Glyph glyph, const Bitmap& bitmap);
  [[nodiscard]] std::optional<Slot> Allocate(int width, int height);
  [[nodiscard]] std::optional<Slot> AllocateOnPage(PageState& state, int width, int height);
  // A face of the chain at this atlas's size.
  [[nodiscard]] TTF_Font* Font(std::size_t face) const;

  std::shared_ptr<FontCache> fonts_;
  std::vector<FontFace> faces_;
  std::vector<std::unique_ptr<FontShaper>> shapers_;  // per face; null when HarfBuzz cannot read it
  int pixelSize_ = 0;
  int pageSize_ = 0;
  FontMetrics metrics_;
  std::vector<PageState> pages_;
  std::unordered_map<char32_t, Entry> glyphs_;
  std::optional<Entry> box_;  // the fallback box, rasterised once and shared
};

}  // namespace cubiklo::desktop
