#include "game/ui/SpeedControls.h"

#include "engine/World.h"
#include "game/core/PauseRequests.h"

namespace cubiklo {

bool SpeedControls::PausedByPlayer() const { return world().timeControl.Holds(pause::kPauseButton); }

int SpeedControls::Speed() const { return world().timeControl.Speed(); }

void SpeedControls::togglePause() {
  engine::TimeControl& clock = world().timeControl;
  if (clock.Holds(pause::kPauseButton)) {
    clock.Release(pause::kPauseButton);
  } else {
    clock.Hold(pause::kPauseButton);
  }
  Light();
}

void SpeedControls::chooseSpeed(int speed) {
  engine::TimeControl& clock = world().timeControl;
  if (!clock.SetSpeed(speed)) return;
  clock.Release(pause::kPauseButton);
  Light();
}

void SpeedControls::Start() {
  // Every run starts at the normal speed, whatever the last one ended at.
  world().timeControl.SetSpeed(engine::TimeControl::kMinSpeed);
  Light();
}

void SpeedControls::Update() {
  // The HUD's pause button pauses too; the tiers follow it within the frame.
  if (PausedByPlayer() != shownPaused_ || Speed() != shownSpeed_) Light();
}

void SpeedControls::Light() {
  shownPaused_ = PausedByPlayer();
  shownSpeed_ = Speed();
  if (pauseTier) pauseTier->color = shownPaused_ ? litColor : unlitColor;
  if (pausedSign && pausedSign->activeSelf() != shownPaused_) pausedSign->SetActive(shownPaused_);
  for (int i = 0; i < kTiers; ++i) {
    if (speedTiers[i]) speedTiers[i]->color = shownSpeed_ == i + 1 ? litColor : unlitColor;
  }
}

}  // namespace cubiklo
