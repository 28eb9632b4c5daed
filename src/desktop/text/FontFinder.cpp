/*
 * Turns a language into an ordered list of font faces that can draw it. FindFontChain asks Require
 * for the faces a language cannot do without and FindFor for the optional Latin one; both end in
 * FindCovering, which walks fontconfig's ranking and takes the first font that holds the
 * language's sample text and has a usable file. A missing required face throws, while a missing
 * optional one is left out. The fontconfig configuration is the only state shared between calls.
 */
#include "desktop/text/FontFinder.h"

#include <fontconfig/fontconfig.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <stdexcept>

#include "desktop/text/TextLayout.h"

namespace cubiklo::desktop {

namespace {

struct PatternFree {
  void operator()(FcPattern* pattern) const { FcPatternDestroy(pattern); }
};
struct FontSetFree {
  void operator()(FcFontSet* set) const { FcFontSetDestroy(set); }
};
using PatternPtr = std::unique_ptr<FcPattern, PatternFree>;
using FontSetPtr = std::unique_ptr<FcFontSet, FontSetFree>;

std::string_view LanguageName(Language lang) {
  switch (lang) {
    case Language::SimplifiedChinese:
      return "simplified Chinese";
    case Language::English:
      return "English";
    case Language::TraditionalChinese:
      return "traditional Chinese";
  }
  return "unknown language";
}

FcConfig* Config() {
  // Loading the configuration scans the font folders; once per run is enough.
  static FcConfig* const config = FcInit() == FcTrue ? FcConfigGetCurrent() : nullptr;
  // The static keeps a failed start as well: later calls throw again without another attempt at
  // loading.
  if (config == nullptr) throw std::runtime_error("fontconfig did not start; no font can be found");
  return config;
}

// True when the font's own character map holds each sample character other than the space. A font
// without a character map counts as covering nothing. The charset still belongs to the pattern, so
// it is not freed here.
bool Covers(const FcPattern* font, std::string_view sampleUtf8) {
  FcCharSet* charset = nullptr;
  if (FcPatternGetCharSet(font, FC_CHARSET, 0, &charset) != FcResultMatch || charset == nullptr) {
    return false;
  }
  for (const char32_t c : DecodeUtf8(sampleUtf8)) {
    if (c != U' ' && FcCharSetHasChar(charset, static_cast<FcChar32>(c)) == FcFalse) return false;
  }
  return true;
}

std::optional<FontFace> FaceOf(const FcPattern* font) {
  FcChar8* file = nullptr;
  if (FcPatternGetString(font, FC_FILE, 0, &file) != FcResultMatch || file == nullptr) return std::nullopt;
  FcBool scalable = FcTrue;
  if (FcPatternGetBool(font, FC_SCALABLE, 0, &scalable) == FcResultMatch && scalable == FcFalse) {
    return std::nullopt;  // bitmap fonts cannot be drawn at any size
  }
  int index = 0;
  // A pattern without an index is taken to mean the first face of the file.
  if (FcPatternGetInteger(font, FC_INDEX, 0, &index) != FcResultMatch) index = 0;
  // FontFace takes its own copy of the path, because the string belongs to the pattern and goes
  // away with the font set when FindCovering returns.
  FontFace face{reinterpret_cast<const char*>(file), index};
  std::error_code error;
  // A stale fontconfig cache can still list a removed file.
  if (!std::filesystem::is_regular_file(face.path, error)) return std::nullopt;
  return face;
}

// The closest match for `family` in `langTag` whose character map holds every sample
// character. fontconfig ranks the candidates; coverage is checked here because its
// ranking alone would offer a Latin font for Chinese when no CJK font is installed.
std::optional<FontFace> FindCovering(std::string_view family, std::string_view langTag, std::string_view sampleUtf8) {
  FcConfig* config = Config();
  const std::string name = std::string(family) + ":lang=" + std::string(langTag);
  const PatternPtr pattern(FcNameParse(reinterpret_cast<const FcChar8*>(name.c_str())));
  if (!pattern) return std::nullopt;
  // Both substitutions have to come before the sort: the first applies the configured rules, which
  // turn a generic name such as sans-serif into real families, and the second fills in properties
  // the name left open.
  FcConfigSubstitute(config, pattern.get(), FcMatchPattern);
  FcDefaultSubstitute(pattern.get());
  FcResult result = FcResultNoMatch;
  // FcFalse keeps fonts that add no new characters to those ranked before them; trimming could
  // drop one that covers the whole sample by itself.
  const FontSetPtr fonts(FcFontSort(config, pattern.get(), FcFalse, nullptr, &result));
  if (!fonts) return std::nullopt;
  for (int i = 0; i < fonts->nfont; ++i) {
    const FcPattern* font = fonts->fonts[i];
    if (!Covers(font, sampleUtf8)) continue;
    // A covering font that is bitmap-only or whose file is gone does not end the search; the next
    // one in the ranking gets its turn.
    if (std::optional<FontFace> face = FaceOf(font)) return face;
  }
  return std::nullopt;
}

std::optional<FontFace> FindFor(Language lang) {
  // The family is only a wish. Without DejaVu Sans the best ranked font that covers the English
  // sample is taken instead.
  const std::string_view family = lang == Language::English ? "DejaVu Sans" : "sans-serif";
  return FindCovering(family, FontLanguageTag(lang), FontSampleText(lang));
}

FontFace Require(Language lang) {
  if (std::optional<FontFace> face = FindFor(lang)) return *face;
  std::string message = "no installed font covers " + std::string(LanguageName(lang)) + " (" +
                        std::string(FontLanguageTag(lang)) + ", e.g. \"" + std::string(FontSampleText(lang)) + "\")";
  message +=
      lang == Language::English ? "; install fonts-dejavu-core" : "; install fonts-wqy-microhei or fonts-noto-cjk";
  throw std::runtime_error(message);
}

// Keeps the first position of a repeated face. For English the closing Latin lookup in
// FindFontChain finds the face already at the front, and nothing is added.
void AppendUnique(std::vector<FontFace>& chain, FontFace face) {
  for (const FontFace& known : chain) {
    if (known == face) return;
  }
  chain.push_back(std::move(face));
}

}  // namespace

std::string_view FontLanguageTag(Language lang) {
  switch (lang) {
    case Language::SimplifiedChinese:
      return "zh-cn";
    case Language::English:
      return "en";
    case Language::TraditionalChinese:
      return "zh-tw";
  }
  return "en";
}

std::string_view FontSampleText(Language lang) {
  switch (lang) {
    case Language::SimplifiedChinese:
      return "开始游戏扩大办公室，。！";
    case Language::English:
      return "PLAY AGAIN, Approve once! 200$";
    case Language::TraditionalChinese:
      return "開始遊戲擴大辦公室，。！";
  }
  return "";
}

std::vector<FontFace> FindFontChain(Language lang) {
  std::vector<FontFace> chain;
  switch (lang) {
    case Language::SimplifiedChinese:
      AppendUnique(chain, Require(Language::SimplifiedChinese));
      break;
    case Language::English:
      AppendUnique(chain, Require(Language::English));
      AppendUnique(chain, Require(Language::SimplifiedChinese));
      break;
    case Language::TraditionalChinese:
      AppendUnique(chain, Require(Language::TraditionalChinese));
      // Traditional texts borrow a few simplified forms; a simplified face draws those.
      AppendUnique(chain, Require(Language::SimplifiedChinese));
      break;
  }
  // Latin faces usually carry symbols (U+FFFD, arrows) that CJK faces lack.
  if (std::optional<FontFace> latin = FindFor(Language::English)) AppendUnique(chain, std::move(*latin));
  return chain;
}

// For the three named languages the chain has a front, since Require either returns a face or
// throws.
std::string FindFontFile(Language lang) { return FindFontChain(lang).front().path; }

}  // namespace cubiklo::desktop
