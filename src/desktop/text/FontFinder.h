#pragma once
// Finds installed font files through fontconfig. A CJK face is only accepted when its
// character map really holds sample words of the game, because fontconfig happily
// answers a Chinese request with a Latin font when no CJK font is installed.
// Failures throw std::runtime_error with one line that names the language and the
// Debian packages that would fix it.

#include <string>
#include <string_view>
#include <vector>

namespace cubiklo::desktop {

// Numbered like the game's current-language setting (0 CN, 1 EN, 2 TW).
enum class Language { SimplifiedChinese = 0, English = 1, TraditionalChinese = 2 };

// One face inside a font file; collections (.ttc) hold several faces.
struct FontFace {
  std::string path;
  int faceIndex = 0;

  bool operator==(const FontFace&) const = default;
};

// The fontconfig language tag: "zh-cn", "en" or "zh-tw".
[[nodiscard]] std::string_view FontLanguageTag(Language lang);

// Words (UTF-8) the chosen face must cover for the language.
[[nodiscard]] std::string_view FontSampleText(Language lang);

// The preferred face first, then faces for characters it lacks. English starts with a
// clean Latin sans (DejaVu Sans when installed) and falls back to a CJK face, so a
// Chinese character inside an English text still draws.
[[nodiscard]] std::vector<FontFace> FindFontChain(Language lang);

// The file of the preferred face of FindFontChain.
[[nodiscard]] std::string FindFontFile(Language lang);

}  // namespace cubiklo::desktop
