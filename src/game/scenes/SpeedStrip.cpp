#include "game/scenes/SpeedStrip.h"

#include <string>

#include "game/scenes/UiBuilder.h"
#include "game/ui/SpeedControls.h"

namespace cubiklo {
namespace {

using engine::SceneObject;
using namespace ui;

constexpr float kTierSide = 52.0f;
constexpr float kTierGap = 6.0f;

engine::Button& Tier(SceneObject& strip, const std::string& name, int index) {
  const float x = (kTierSide + kTierGap) * (static_cast<float>(index) - 1.5f);
  SceneObject& o = Element(strip, name, {0.5f, 0.5f}, {x, 0}, {kTierSide, kTierSide});
  return AddButton(o, palette::kInkSoft, "", 0);
}

}  // namespace

SpeedControls& BuildSpeedStrip(SceneObject& canvas) {
  auto& speed = canvas.AddComponent<SpeedControls>();
  const engine::Ref<SpeedControls> self(speed);
  // Under the pause button, centred on it.
  SceneObject& strip = Element(canvas, "speed", {1, 1}, {-236, -160}, {4 * kTierSide + 3 * kTierGap, kTierSide});

  engine::Button& pause = Tier(strip, "pause", 0);
  AddImage(Element(pause.gameObject(), "icon", {0.5f, 0.5f}, {0, 0}, {28, 28}), palette::kWhite, "pause");
  pause.AddListener([self] {
    if (self) self->togglePause();
  });
  speed.pauseTier = pause.gameObject().GetComponent<engine::Image>();

  for (int i = 0; i < SpeedControls::kTiers; ++i) {
    const int tier = i + 1;
    engine::Button& button = Tier(strip, "x" + std::to_string(tier), tier);
    // A number and the multiplication sign read the same in every language.
    AddText(*button.gameObject().Find("Text"), std::to_string(tier) + "\u00D7", 24, palette::kWhite).bold = true;
    button.AddListener([self, tier] {
      if (self) self->chooseSpeed(tier);
    });
    speed.speedTiers[static_cast<std::size_t>(i)] = button.gameObject().GetComponent<engine::Image>();
  }

  // The sign of a paused game: in the middle of the screen, over the office, where no panel of
  // the HUD reaches at any window size or UI scale; it catches no clicks, so the heads under
  // it stay answerable.
  SceneObject& sign = Element(canvas, "pausedSign", {0.5f, 0.5f}, {0, 0}, {210, 52});
  AddImage(sign, engine::Color{0.23f, 0.22f, 0.29f, 0.82f}, "button");
  AddImage(Element(sign, "icon", {0, 0.5f}, {32, 0}, {26, 26}), palette::kWhite, "pause");
  AddKeyedText(Element(sign, "Text", {0.5f, 0.5f}, {18, 0}, {144, 44}), "pauseTitle", 26, palette::kWhite).bold = true;
  sign.SetActive(false);
  speed.pausedSign = sign;
  return speed;
}

}  // namespace cubiklo
