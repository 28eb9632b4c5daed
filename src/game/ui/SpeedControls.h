#pragma once
// The speed tiers on the HUD: pause, 1x, 2x and 3x. Pausing here is the pause button's own
// pause, so either one lifts it; choosing a speed also lifts it. The panels' pauses are
// requests of their own in the world's TimeControl, so they still stop the game at any speed.
// The chosen speed is lit, and the pause tier too while the player holds the game still; then
// a sign over the office says the game is paused.

#include <array>

#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/SceneObject.h"
#include "engine/ui/Image.h"

namespace cubiklo {

class SpeedControls : public engine::Component {
 public:
  static constexpr int kTiers = 3;

  // Set in the scene: the pause tier and the tiers 1x..3x.
  engine::Ref<engine::Image> pauseTier;
  std::array<engine::Ref<engine::Image>, kTiers> speedTiers;
  engine::Ref<engine::SceneObject> pausedSign;  // shown while the player holds the game still
  engine::Color litColor = engine::Color::Hex(0x2EA39A);
  engine::Color unlitColor = engine::Color::Hex(0x6E6A7C);

  // Bound to the pause tier and the Space key: pauses a running game, resumes a paused one.
  void togglePause();
  // Bound to the tiers and the keys 1..3: runs the game at `speed`; out of range does nothing.
  void chooseSpeed(int speed);

  [[nodiscard]] bool PausedByPlayer() const;
  [[nodiscard]] int Speed() const;

 protected:
  void Start() override;
  void Update() override;

 private:
  void Light();

  bool shownPaused_ = false;
  int shownSpeed_ = 0;
};

}  // namespace cubiklo
