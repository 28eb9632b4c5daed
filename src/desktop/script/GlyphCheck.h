#pragma once
// Checks that the fonts can draw what the player is shown: every active text of the loaded
// scenes (UI texts and texts standing in the world), character by character, against the
// font chain the renderer uses for the current language. A character no face provides is
// drawn as a hollow box; the screenshot would show it, but only if someone looks.

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "desktop/text/FontFinder.h"
#include "desktop/text/GlyphAtlas.h"

namespace engine {
class World;
}

namespace cubiklo::desktop {

struct ShownText {
  std::string path;  // of the object from its scene root
  std::string text;
  std::vector<char32_t> missing;  // in order of first appearance, each once
};

struct GlyphReport {
  int language = 0;
  std::vector<FontFace> fonts;
  std::vector<ShownText> texts;
  [[nodiscard]] int MissingCount() const;
  // The report as one JSON object and a line break.
  [[nodiscard]] std::string ToJson() const;
  // Empty when nothing is missing, else one line naming the texts and characters.
  [[nodiscard]] std::string Failure() const;
};

class GlyphCheck {
 public:
  // Small, so the check is quick; which characters a face has does not depend on the size.
  static constexpr int kPixelSize = 16;
  static constexpr int kPageSize = 512;

  // Every shown text that is not empty: active in the hierarchy and enabled.
  [[nodiscard]] static std::vector<ShownText> CollectTexts(const engine::World& world);
  // Fills in `missing` from what the source draws as missing; control characters (line
  // breaks, tabs) are layout, not glyphs.
  static void Check(std::vector<ShownText>& texts, GlyphMetricsSource& glyphs);
  // The chain the renderer draws a language with: its own, or the English one when the
  // system has no font for it.
  [[nodiscard]] static std::vector<FontFace> ChainFor(Language lang);

  // Checks the world's texts in `language` (0 CN, 1 EN, 2 TW; anything else draws as English).
  // The fonts are opened on first use and kept. Throws std::runtime_error without any font.
  [[nodiscard]] GlyphReport Run(const engine::World& world, int language);

 private:
  std::array<std::unique_ptr<GlyphAtlas>, 3> atlases_;
};

}  // namespace cubiklo::desktop
