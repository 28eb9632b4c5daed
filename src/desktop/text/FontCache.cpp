/*
 * Opens each face of a font file once and switches that one font between pixel sizes on request,
 * so a pointer from At keeps its size only until the same face is asked for at another.
 */
#include "desktop/text/FontCache.h"

#include <SDL2/SDL_ttf.h>

#include <stdexcept>

namespace cubiklo::desktop {

FontCache::TtfLibrary::TtfLibrary() {
  if (TTF_Init() != 0) throw std::runtime_error(std::string("SDL_ttf did not start: ") + TTF_GetError());
}

FontCache::TtfLibrary::~TtfLibrary() { TTF_Quit(); }

void FontCache::FontCloser::operator()(TTF_Font* font) const { TTF_CloseFont(font); }

FontCache::FontCache() = default;
FontCache::~FontCache() = default;

TTF_Font* FontCache::At(const FontFace& face, int pixelSize) {
  const std::pair<std::string, int> key{face.path, face.faceIndex};
  if (const auto found = fonts_.find(key); found != fonts_.end()) {
    OpenFont& open = found->second;
    if (open.pixelSize != pixelSize) {
      if (TTF_SetFontSize(open.font.get(), pixelSize) != 0) return nullptr;
      // Recorded only once the switch has succeeded, so asking for that size again after a failure
      // tries the switch again.
      open.pixelSize = pixelSize;
    }
    return open.font.get();
  }
  OpenFont open;
  open.font.reset(TTF_OpenFontIndex(face.path.c_str(), pixelSize, static_cast<long>(face.faceIndex)));
  if (!open.font) return nullptr;
  // Light hinting keeps the strokes of dense ideographs from being snapped together.
  TTF_SetFontHinting(open.font.get(), TTF_HINTING_LIGHT);
  open.pixelSize = pixelSize;
  // Only fonts that opened enter the map, so OpenCount leaves failures out.
  return fonts_.emplace(key, std::move(open)).first->second.font.get();
}

}  // namespace cubiklo::desktop
