#include "game/localization/languageKey.h"

#include "engine/SceneObject.h"
#include "engine/WiringFaults.h"
#include "engine/ui/Text.h"
#include "game/localization/languages.h"

namespace cubiklo {

void languageKey::Awake() {
  subscription_ = languages::changeLanguages.Subscribe([this](int index) { changeLanguage(index); });
}

void languageKey::OnEnable() {
  // A builder sets the key after adding the component; Start draws those.
  if (!key.empty()) changeLanguage(languages::currentLanguage);
}

void languageKey::Start() { changeLanguage(languages::currentLanguage); }

void languageKey::OnDestroy() { subscription_.Unsubscribe(); }

void languageKey::changeLanguage(int index) {
  std::string text;
  // A key missing from the table fails for this text only; it keeps what it showed.
  if (!languages::TryGetText(index, key, text)) return;
  if (auto* mesh = gameObject().GetComponent<engine::TextMesh>()) {
    mesh->text = text;
  } else if (auto* label = gameObject().GetComponent<engine::Text>()) {
    label->text = text;
  } else {
    engine::ReportMissing(*this, "Text or TextMesh");
  }
}

}  // namespace cubiklo
