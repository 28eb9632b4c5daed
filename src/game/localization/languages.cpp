#include "game/localization/languages.h"

#include "engine/World.h"
#include "game/localization/LanguageTables.h"
#include "game/localization/SystemLanguage.h"

namespace cubiklo {
namespace {

languages::Table BuildTable(std::string_view LanguageRow::*column) {
  languages::Table table;
  for (const LanguageRow& row : LanguageRows()) table.emplace(std::string(row.key), std::string(row.*column));
  return table;
}

}  // namespace

const languages::Table& languages::cn() {
  static const Table table = BuildTable(&LanguageRow::cn);
  return table;
}
const languages::Table& languages::en() {
  static const Table table = BuildTable(&LanguageRow::en);
  return table;
}
const languages::Table& languages::tw() {
  static const Table table = BuildTable(&LanguageRow::tw);
  return table;
}

bool languages::TryGetText(int name, const std::string& key, std::string& text) {
  const Table* table = name == CN ? &cn() : name == EN ? &en() : name == TW ? &tw() : nullptr;
  if (table == nullptr) {
    text.clear();
    return true;
  }
  const auto it = table->find(key);
  if (it == table->end()) return false;
  text = it->second;
  return true;
}

std::string languages::getText(int name, const std::string& key) {
  std::string text;
  return TryGetText(name, key, text) ? text : std::string{};
}

void languages::Awake() {
  const int stored = world().prefs().GetInt(kPrefsKey, -1);
  // A stored value outside the known languages (a damaged or foreign file) would blank
  // every text: fall back to the scene's default instead.
  // With no stored choice, the system's preferred language, when the host knows it.
  const SystemLanguage* system = world().FindService<SystemLanguage>();
  const int fallback = system != nullptr && system->language ? *system->language : defaultLanguage;
  currentLanguage = IsLanguage(stored) ? stored : fallback;
}

}  // namespace cubiklo
