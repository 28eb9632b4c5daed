/*
 * Turns the system's locale names into one of the game's language numbers. Parse cuts a name into
 * a language and the joined rest, and FromLocales reads those pieces from the first entry of the
 * list. languages::Awake consults the `language` member of this class only when no valid choice is
 * stored, and uses the scene's default if that member is empty.
 */
#include "game/localization/SystemLanguage.h"

#include <algorithm>
#include <array>
#include <cctype>

#include "game/localization/languages.h"

namespace cubiklo {
namespace {

std::string Lower(std::string_view text) {
  std::string out(text);
  // The lambda takes unsigned char because std::tolower is undefined for negative values, which a
  // plain char can hold for bytes above 127.
  std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return std::tolower(c); });
  return out;
}

// Compares one whole piece, not a part of it, and ignores case: "Hant" and "HK" match, "Hant-HK"
// does not, so the caller has to split first.
bool Traditional(std::string_view part) {
  constexpr std::array<std::string_view, 4> kTraditional = {"hant", "tw", "hk", "mo"};
  const std::string lower = Lower(part);
  return std::find(kTraditional.begin(), kTraditional.end(), lower) != kTraditional.end();
}

}  // namespace

SystemLanguage::Locale SystemLanguage::Parse(std::string_view text) {
  // The encoding and the modifier ("zh_TW.UTF-8@euro") say nothing of the language.
  text = text.substr(0, text.find_first_of(".@"));
  Locale locale;
  const std::size_t cut = text.find_first_of("_-");
  locale.language = Lower(text.substr(0, cut));
  // Cuts at the first separator only: "zh-Hant-HK" gives "zh" and "Hant-HK", which FromLocales
  // splits further. Without a separator, as in "en", the country stays empty.
  if (cut != std::string_view::npos) locale.country = std::string(text.substr(cut + 1));
  return locale;
}

int SystemLanguage::FromLocales(const std::vector<Locale>& preferred) {
  // Only the first entry counts: a list of "fr" then "zh" gives English. The language is lowered
  // again because a Locale can be filled without going through Parse.
  if (preferred.empty() || Lower(preferred.front().language) != "zh") return languages::EN;
  // "Hant-HK" and "HK" alike: any piece that names the traditional script or its regions.
  std::string_view rest = preferred.front().country;
  // For "Hant-HK" the first round already matches "Hant". For "CN" nothing matches, no separator
  // is found, and the empty view assigned to `rest` ends the loop.
  while (!rest.empty()) {
    const std::size_t cut = rest.find_first_of("_-");
    if (Traditional(rest.substr(0, cut))) return languages::TW;
    rest = cut == std::string_view::npos ? std::string_view{} : rest.substr(cut + 1);
  }
  return languages::CN;
}

}  // namespace cubiklo
