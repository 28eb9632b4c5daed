/*
 * Lays out the quarterly report on a dimmed backdrop that catches clicks, then returns it switched
 * off. The object names are part of the contract, since the children are meant to be reached by
 * them. The "ok" button asks the TimeManager to close the report instead of hiding the panel
 * itself.
 */
#include "game/scenes/QuarterlyPanel.h"

#include "engine/Object.h"
#include "engine/ui/ClosablePanel.h"
#include "game/core/TimeManager.h"
#include "game/scenes/UiBuilder.h"

namespace cubiklo {

using engine::Vec2;

engine::SceneObject& BuildQuarterlyPanel(engine::SceneObject& canvas, TimeManager& clock) {
  engine::SceneObject& panel = ui::Stretched(canvas, "RandomEvent");
  ui::AddImage(panel, ui::palette::kDim, {}, true).cornerRadius = 0.0f;

  engine::SceneObject& bg = ui::Element(panel, "bg", {0.5f, 0.5f}, {0, 0}, {660, 440});
  ui::AddImage(bg, ui::palette::kPanel, "panel", true);
  ui::AddKeyedText(ui::Element(bg, "title", {0.5f, 1.0f}, {0, -62}, {520, 90}), "randomEvent", 40).bold = true;

  // One marker shows whether the quarter brings good or bad news.
  engine::SceneObject& up = ui::Element(bg, "up", {0.0f, 1.0f}, {78, -62}, {72, 72});
  ui::AddImage(up, ui::palette::kGreen, "arrow_up");
  up.SetActive(false);
  // Shares the exact place and size of "up", so at most one of the two should be active; both
  // start hidden.
  engine::SceneObject& down = ui::Element(bg, "down", {0.0f, 1.0f}, {78, -62}, {72, 72});
  ui::AddImage(down, ui::palette::kCoral, "arrow_down");
  down.SetActive(false);

  engine::SceneObject& bg2 = ui::Element(bg, "bg2", {0.5f, 0.5f}, {0, 4}, {580, 200});
  ui::AddImage(bg2, ui::palette::kWhite, "panel");
  ui::AddKeyedText(ui::Stretched(bg2, "Text", 18.0f), "", 26, ui::palette::kInk, engine::TextAnchor::MiddleLeft);

  engine::SceneObject& ok = ui::Element(bg, "ok", {0.5f, 0.0f}, {0, 62}, {220, 76});
  // The click handler keeps this Ref, not the reference parameter, and skips the call if the clock
  // no longer exists.
  engine::Ref<TimeManager> owner(clock);
  auto& close = ui::AddButton(ok, ui::palette::kTeal, "ok", 32);
  close.AddListener([owner] {
    if (owner) owner->closeRandomEvent();
  });
  panel.AddComponent<engine::ClosablePanel>().closeButton = close;

  panel.SetActive(false);
  return panel;
}

}  // namespace cubiklo
