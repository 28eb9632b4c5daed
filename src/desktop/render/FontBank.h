#pragma once
// The glyph atlases of the three languages at the pixel sizes the frame asks for. Small
// sizes get an atlas of their own whole-pixel size, so body text is drawn 1:1 and stays
// sharp; big sizes share a few steps and are scaled down a little. All atlases share one
// open font per face. Atlases that no frame used for a while are let go. No GL here: the UI pass uploads the pages.

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "desktop/text/FontCache.h"
#include "desktop/text/FontFinder.h"
#include "desktop/text/GlyphAtlas.h"
#include "desktop/text/GrownGlyphs.h"

namespace cubiklo::desktop {

struct AtlasHandle {
  GlyphAtlas* atlas = nullptr;
  std::uint64_t id = 0;         // never reused, unlike addresses; names the pages
  GlyphPages* pages = nullptr;  // what a draw samples: the atlas's pages, or their grown strokes
  explicit operator bool() const { return atlas != nullptr; }
};

class FontBank {
 public:
  // Sizes up to this get an atlas of exactly their (rounded) size.
  static constexpr int kLargestExactSize = 48;
  static constexpr int kLargestSize = 160;
  // Frames a set of grown strokes is kept unused.
  static constexpr int kKeepGrownFrames = 60;

  // Finds the font chains; false with a reason when not even the English one exists.
  // A missing Chinese font falls back to the English chain with a warning.
  bool Init(std::string& error);

  // The atlas to draw `pixelSize` text of a language with; nullptr without fonts.
  // `exact` asks for whole-pixel atlases where sizes allow (screen text; world text
  // changes size with the zoom and uses the steps).
  [[nodiscard]] AtlasHandle Atlas(Language lang, float pixelSize, bool exact);
  // The atlas size used for a request.
  [[nodiscard]] static int AtlasSize(float pixelSize, bool exact);
  // The bold strokes and outlines of `atlas`'s glyphs grown by these radii (in its texels),
  // stored every `spacing` texels with `margin` of room (see GrownGlyphs); made on first
  // use, kept while used and while its atlas lives.
  [[nodiscard]] AtlasHandle Grown(const AtlasHandle& atlas, float boldTexels, float outerTexels, float spacing,
                                  int margin);
  [[nodiscard]] bool Has(std::uint64_t id) const;

  // Ends a frame: atlases unused for `keepFrames` frames are dropped.
  void EndFrame(int keepFrames = 600);
  [[nodiscard]] std::size_t AtlasCount() const { return atlases_.size(); }
  [[nodiscard]] std::size_t GrownCount() const { return grown_.size(); }

 private:
  struct Slot {
    std::unique_ptr<GlyphAtlas> atlas;
    std::uint64_t id = 0;
    std::uint64_t lastUsed = 0;
  };
  std::array<std::vector<FontFace>, 3> chains_;
  std::shared_ptr<FontCache> fontFiles_;  // the faces every atlas draws from, opened once
  struct GrownSlot {
    std::unique_ptr<GrownGlyphs> glyphs;
    std::uint64_t id = 0;
    std::uint64_t lastUsed = 0;
  };
  std::map<std::pair<int, int>, Slot> atlases_;  // (language, size)
  // (atlas id, the radii's and the spacing's bits, margin); a zoom makes a set per step, so they go soon.
  std::map<std::tuple<std::uint64_t, std::uint32_t, std::uint32_t, std::uint32_t, int>, GrownSlot> grown_;
  std::uint64_t frame_ = 0;
  std::uint64_t nextId_ = 1;
  bool ready_ = false;
};

}  // namespace cubiklo::desktop
