/*
 * Tests how a user's locales become one of the game's languages: Parse splits each text into its
 * parts, and FromLocales decides from the first one alone. Chinese splits by script, then by
 * country; every other language tried, and an empty list, gives English.
 */
#include <gtest/gtest.h>

#include "game/localization/SystemLanguage.h"
#include "game/localization/languages.h"

namespace cubiklo {
namespace {

TEST(SystemLanguage, TheMostPreferredLocaleNamesTheLanguage) {
  struct Case {
    std::vector<const char*> locales;
    int language;
  };
  // "zh_SG" gives CN but "zh_Hant_SG" gives TW by its script, and "ZH_tw" shows that upper and
  // lower case do not matter.
  const Case cases[] = {
      {{"zh_CN.UTF-8"}, languages::CN},
      {{"zh_SG"}, languages::CN},
      {{"zh-Hans"}, languages::CN},
      {{"zh"}, languages::CN},
      {{"zh_TW.UTF-8"}, languages::TW},
      {{"zh_HK"}, languages::TW},
      {{"zh_MO"}, languages::TW},
      {{"zh-Hant"}, languages::TW},
      {{"zh_Hant_SG"}, languages::TW},  // the script says more than the country
      {{"ZH_tw"}, languages::TW},
      {{"en_US.UTF-8", "zh_CN"}, languages::EN},  // only the first counts
      {{"zh_TW", "en_US"}, languages::TW},
      {{"de_DE@euro"}, languages::EN},
      {{"en_CN"}, languages::EN},  // an English speaker in China reads English
      {{"C"}, languages::EN},
      {{}, languages::EN},
  };
  for (const Case& c : cases) {
    std::vector<SystemLanguage::Locale> preferred;
    std::string shown;
    for (const char* text : c.locales) {
      preferred.push_back(SystemLanguage::Parse(text));
      shown += std::string(text) + " ";
    }
    EXPECT_EQ(SystemLanguage::FromLocales(preferred), c.language) << shown;
  }
}

TEST(SystemLanguage, ParseDropsTheEncodingAndTheModifier) {
  const SystemLanguage::Locale locale = SystemLanguage::Parse("zh_TW.UTF-8@stroke");
  EXPECT_EQ(locale.language, "zh");
  EXPECT_EQ(locale.country, "TW");
  // A locale without a country leaves the field empty.
  EXPECT_EQ(SystemLanguage::Parse("fr").country, "");
}

}  // namespace
}  // namespace cubiklo
