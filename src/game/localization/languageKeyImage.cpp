/*
 * Shows the sprite that belongs to the current language, once at Start and again whenever
 * changeLanguagesImage fires, until OnDestroy ends the subscription.
 */
#include "game/localization/languageKeyImage.h"

#include "engine/SceneObject.h"
#include "engine/WiringFaults.h"
#include "engine/ui/Image.h"
#include "game/localization/languages.h"

namespace cubiklo {

void languageKeyImage::Awake() {
  subscription_ = languages::changeLanguagesImage.Subscribe([this] { changeLanguagesImage(); });
}

void languageKeyImage::Start() { changeLanguagesImage(); }

void languageKeyImage::OnDestroy() { subscription_.Unsubscribe(); }

void languageKeyImage::changeLanguagesImage() {
  auto* image = engine::RequireComponent<engine::Image>(*this, "Image");
  const int language = languages::currentLanguage;
  // The list may be shorter than the number of languages: with two sprites, language 2 (TW) leaves
  // the picture as it was.
  if (image == nullptr || language < 0 || static_cast<std::size_t>(language) >= sprites.size()) return;
  image->sprite = sprites[static_cast<std::size_t>(language)];
}

}  // namespace cubiklo
