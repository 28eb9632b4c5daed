#pragma once
// One font face as HarfBuzz sees it at one pixel size: the unhinted advance of a character
// and the kerning of a pair of characters (the pair shaped on its own, so both the old
// 'kern' table and GPOS pair positioning count). SDL_ttf rounds every advance to a whole
// pixel and knows only the old table, which left words up to a few per cent too wide.
// Pairs are shaped once and remembered. Use from one thread.

#include <cstdint>
#include <memory>
#include <unordered_map>

#include "desktop/text/FontFinder.h"

typedef struct hb_font_t hb_font_t;

namespace cubiklo::desktop {

class FontShaper {
 public:
  // Throws std::runtime_error naming the file when HarfBuzz cannot read the face.
  FontShaper(const FontFace& face, int pixelSize);
  ~FontShaper();
  FontShaper(const FontShaper&) = delete;
  FontShaper& operator=(const FontShaper&) = delete;

  // Pixels the pen moves after the character; none when the face lacks it.
  [[nodiscard]] bool Has(char32_t c) const;
  [[nodiscard]] float Advance(char32_t c) const;
  // Pixels added between `left` and `right` when they follow each other (negative: closer);
  // zero when either is missing or the pair becomes a ligature.
  [[nodiscard]] float Kerning(char32_t left, char32_t right);

 private:
  struct FontFree {
    void operator()(hb_font_t* font) const;
  };
  [[nodiscard]] float ShapePair(char32_t left, char32_t right) const;

  std::unique_ptr<hb_font_t, FontFree> font_;
  std::unordered_map<std::uint64_t, float> pairs_;
};

}  // namespace cubiklo::desktop
