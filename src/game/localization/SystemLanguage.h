#pragma once
// The language the player's system prefers, for a first start with no stored choice. The
// host fills it in from the system's preferred locales before the first scene; nothing is
// stored from it, so the player's own choice on the language button is the only one kept.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class World;
}

namespace cubiklo {

class SystemLanguage {
 public:
  explicit SystemLanguage(engine::World& /*world*/) {}

  // One preferred locale as the system names it: a language ("zh", "en") and a country or
  // script ("CN", "TW", "Hant"; may be empty).
  struct Locale {
    std::string language;
    std::string country;
  };

  // The game's language for the most preferred locale: Chinese in simplified script (Hans,
  // or CN, SG, or no country) or in traditional script (Hant, or TW, HK, MO); English for
  // every other language and for no locale at all.
  [[nodiscard]] static int FromLocales(const std::vector<Locale>& preferred);
  // "zh_TW.UTF-8", "zh-Hant-HK", "en": the pieces before the encoding.
  [[nodiscard]] static Locale Parse(std::string_view text);

  std::optional<int> language;
};

}  // namespace cubiklo
