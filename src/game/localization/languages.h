#pragma once
// The current language and the three language tables. Every instance sets the current
// language from the stored setting when it is created.

#include <string>
#include <unordered_map>

#include "engine/Component.h"
#include "engine/Event.h"

namespace cubiklo {

class languages : public engine::Component {
 public:
  enum languageName : int { CN = 0, EN = 1, TW = 2 };
  using Table = std::unordered_map<std::string, std::string>;

  static constexpr const char* kPrefsKey = "currentLanguage";

  // Set in the scene.
  languageName defaultLanguage = CN;

  static inline engine::Event<int> changeLanguages;
  static inline engine::Event<> changeLanguagesImage;
  static inline int currentLanguage = CN;

  static const Table& cn();
  static const Table& en();
  static const Table& tw();

  // The text of `key` in language `name`; empty for an unknown language or key.
  [[nodiscard]] static std::string getText(int name, const std::string& key);
  // False when the key is missing from the table (the caller keeps what it shows).
  [[nodiscard]] static bool TryGetText(int name, const std::string& key, std::string& text);
  [[nodiscard]] static bool IsLanguage(int value) { return value >= CN && value <= TW; }

 protected:
  void Awake() override;
};

}  // namespace cubiklo
