#pragma once
// The open SDL_ttf fonts, one per face, shared by the glyph atlases of every pixel size.
// An open face holds its character map and metric tables (a few hundred kilobytes for a CJK
// face), so a font per atlas paid for them once per size. An SDL_ttf font has one size at a
// time: every use names the size it wants and the font is switched first, which costs little
// because the atlases ask only for glyphs they have not rasterised yet (a switch also empties
// SDL_ttf's own glyph cache, which the atlases never read again). Use from one thread.

#include <cstddef>
#include <map>
#include <memory>
#include <string>
#include <utility>

#include "desktop/text/FontFinder.h"

typedef struct _TTF_Font TTF_Font;  // NOLINT(bugprone-reserved-identifier): SDL_ttf's own name

namespace cubiklo::desktop {

class FontCache {
 public:
  // Throws std::runtime_error when SDL_ttf does not start.
  FontCache();
  ~FontCache();
  FontCache(const FontCache&) = delete;
  FontCache& operator=(const FontCache&) = delete;

  // The face's font set to `pixelSize`, opened with light hinting on first use; nullptr when
  // it cannot be opened (TTF_GetError says why), in which case the next call tries again.
  [[nodiscard]] TTF_Font* At(const FontFace& face, int pixelSize);
  [[nodiscard]] std::size_t OpenCount() const { return fonts_.size(); }

 private:
  class TtfLibrary {
   public:
    TtfLibrary();
    ~TtfLibrary();
    TtfLibrary(const TtfLibrary&) = delete;
    TtfLibrary& operator=(const TtfLibrary&) = delete;
  };
  struct FontCloser {
    void operator()(TTF_Font* font) const;
  };
  struct OpenFont {
    std::unique_ptr<TTF_Font, FontCloser> font;
    int pixelSize = 0;
  };

  TtfLibrary library_;                                     // first member: outlives the fonts
  std::map<std::pair<std::string, int>, OpenFont> fonts_;  // (path, face index)
};

}  // namespace cubiklo::desktop
