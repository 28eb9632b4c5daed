/*
 * Looks up the characters of the world's shown texts in a font atlas and reports those it lacks.
 * Run picks the atlas for the language, collects the texts and lets Check fill in their missing
 * characters. The report holds its own copies of paths and texts, and ToJson and Failure only read
 * it, so they may be called in any order.
 */
#include "desktop/script/GlyphCheck.h"

#include <algorithm>
#include <cstdio>
#include <stdexcept>

#include "desktop/text/TextLayout.h"
#include "engine/World.h"
#include "engine/json/JsonArray.h"
#include "engine/json/JsonObject.h"
#include "engine/ui/Text.h"

namespace cubiklo::desktop {
namespace {

// Limits the texts named in the failure line, not the characters listed for each; the JSON holds
// them all.
constexpr std::size_t kTextsInFailure = 5;

// Pads to at least four digits: 0x41 gives U+0041 and 0x1F600 gives U+1F600. Even eight digits fit
// the buffer.
std::string CodepointName(char32_t c) {
  char text[16] = {};
  std::snprintf(text, sizeof text, "U+%04X", static_cast<unsigned>(c));
  return text;
}

template <class T>
void Collect(const engine::SceneObject& root, std::vector<ShownText>& out) {
  std::vector<T*> found;
  root.GetComponentsInChildren(found);
  for (const T* text : found) {
    if (text->enabled() && !text->text.empty()) out.push_back({text->gameObject().Path(), text->text, {}});
  }
}

// The result also picks a slot in atlases_, which has three, so a number outside 0 to 2 must not
// get through.
Language Drawn(int language) {
  return language >= 0 && language <= 2 ? static_cast<Language>(language) : Language::English;
}

}  // namespace

// Counts per text: a character lacking in three texts adds three.
int GlyphReport::MissingCount() const {
  int count = 0;
  for (const ShownText& text : texts) count += static_cast<int>(text.missing.size());
  return count;
}

std::string GlyphReport::ToJson() const {
  engine::JsonArray fontList;
  for (const FontFace& font : fonts) fontList.Str(font.path + "#" + std::to_string(font.faceIndex));
  engine::JsonArray textList;
  for (const ShownText& text : texts) {
    engine::JsonArray missing;
    for (const char32_t c : text.missing) missing.Str(CodepointName(c));
    // `missing` is already JSON, so it goes in raw; Str would turn the array into a quoted string.
    textList.Object(engine::JsonObject().Str("path", text.path).Str("text", text.text).Raw("missing", missing.str()));
  }
  engine::JsonObject json;
  json.Int("language", language)
      .Raw("fonts", fontList.str())
      .Raw("texts", textList.str())
      .Int("missing", MissingCount());
  return json.str() + "\n";
}

// With seven lacking texts the line names the first five and ends in "; and 2 more".
std::string GlyphReport::Failure() const {
  std::vector<const ShownText*> lacking;
  for (const ShownText& text : texts) {
    if (!text.missing.empty()) lacking.push_back(&text);
  }
  if (lacking.empty()) return {};
  std::string line = std::to_string(lacking.size()) + " of " + std::to_string(texts.size()) +
                     " texts have characters the fonts of language " + std::to_string(language) + " lack:";
  for (std::size_t i = 0; i < lacking.size() && i < kTextsInFailure; ++i) {
    line += (i > 0 ? "; " : " ") + lacking[i]->path;
    for (const char32_t c : lacking[i]->missing) line += " " + CodepointName(c);
  }
  if (lacking.size() > kTextsInFailure) line += "; and " + std::to_string(lacking.size() - kTextsInFailure) + " more";
  return line;
}

std::vector<ShownText> GlyphCheck::CollectTexts(const engine::World& world) {
  std::vector<ShownText> texts;
  world.ForEachRoot([&](engine::SceneObject& root) {
    Collect<engine::Text>(root, texts);
    Collect<engine::TextMesh>(root, texts);
  });
  return texts;
}

void GlyphCheck::Check(std::vector<ShownText>& texts, GlyphMetricsSource& glyphs) {
  for (ShownText& text : texts) {
    // Cleared first, so checking the same list again does not mix old results with new ones.
    text.missing.clear();
    for (const char32_t c : DecodeUtf8(text.text)) {
      if (c < 0x20 || c == 0x7F) continue;
      if (!glyphs.Get(c).missing) continue;
      if (std::find(text.missing.begin(), text.missing.end(), c) == text.missing.end()) text.missing.push_back(c);
    }
  }
}

// Only a failure to find the language's own chain is caught. If the English chain cannot be found
// either, that exception goes on to the caller.
std::vector<FontFace> GlyphCheck::ChainFor(Language lang) {
  if (lang != Language::English) {
    try {
      return FindFontChain(lang);
    } catch (const std::runtime_error&) {
      // As the renderer does: the English chain draws what it can.
    }
  }
  return FindFontChain(Language::English);
}

GlyphReport GlyphCheck::Run(const engine::World& world, int language) {
  const Language lang = Drawn(language);
  // A reference to the slot, so an atlas made below stays for later runs. If ChainFor throws, the
  // slot is still empty and the next run tries again.
  std::unique_ptr<GlyphAtlas>& atlas = atlases_[static_cast<std::size_t>(lang)];
  if (!atlas) atlas = std::make_unique<GlyphAtlas>(ChainFor(lang), kPixelSize, kPageSize);
  GlyphReport report;
  // Keeps the number as asked, even when another language's fonts stood in: 7 is checked with the
  // English atlas but reported as 7.
  report.language = language;
  report.fonts = atlas->Faces();
  report.texts = CollectTexts(world);
  Check(report.texts, *atlas);
  return report;
}

}  // namespace cubiklo::desktop
