#pragma once
// A keyed text: shows the text of `key` in the current language and redraws itself when
// the language changes.

#include <string>

#include "engine/Component.h"
#include "engine/Event.h"

namespace cubiklo {

class languageKey : public engine::Component {
 public:
  std::string key;

  // Redraws in language `index`: the world-space text if the object has one, else its UI text.
  void changeLanguage(int index);

 protected:
  void Awake() override;
  // A panel that opens shows its texts in the frame it opens, not one frame later.
  void OnEnable() override;
  void Start() override;
  void OnDestroy() override;

 private:
  engine::Subscription subscription_;
};

}  // namespace cubiklo
