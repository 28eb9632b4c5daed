#pragma once
// The short note that answers a sound or UI-scale key ("Volume 80 %", "Muted", "UI scale
// 150 %"): shown at once in the player's language, over every panel, for a moment of real
// time, so it also shows over a paused game. A new note replaces the one showing.

#include <string>

#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/Object.h"
#include "engine/PlayerSettings.h"
#include "engine/SceneObject.h"
#include "engine/ui/Text.h"

namespace cubiklo {

class SettingNotes : public engine::Component {
 public:
  static constexpr double kShownSeconds = 1.6;

  // Set in the scene.
  engine::Ref<engine::SceneObject> note;
  engine::Ref<engine::Text> text;

  // The note's words in `language`.
  [[nodiscard]] static std::string Words(const engine::PlayerSettings::Note& note, int language);

 protected:
  void Awake() override;
  void Update() override;

 private:
  void Show(const engine::PlayerSettings::Note& shown);

  engine::Subscription subscription_;
  double hideAt_ = 0.0;
};

}  // namespace cubiklo
