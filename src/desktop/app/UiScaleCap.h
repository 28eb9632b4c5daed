#pragma once
// How far the player's UI scale may go in a window: the largest scale at which no two panels
// of the screen canvases overlap and every card of a full-screen panel (the pause menu, the
// settings, the how-to-play card) lies inside the canvas.
//
// The panels are the direct children of each root screen canvas anchored to one point (the
// money card, the calendar, the candidate panel, the edge controls, the request list);
// children stretched over the canvas are full-screen panels, whose own point-anchored
// children are their cards. A floating notice (one that glides) is no panel. The request
// list counts at its fullest, down to the rows the canvas holds. Two panels that overlap in
// the reference layout share a place by design (an unlock button and the controls it
// unlocks): they never show together, so they do not count against each other. A card that
// shrinks itself to its canvas (FitToCanvas) always fits.
//
// The layout is the HUD's and the menu's as built, laid out at each trial scale through the
// canvas scaler, so whatever the panels are, the cap follows them. A layout probe holds the
// game's HUD for the main menu, so that the scale does not change on the way into a game.

#include <memory>
#include <string>
#include <vector>

#include "engine/Math.h"
#include "engine/ui/RectTransform.h"

namespace engine {
class Canvas;
class World;
}  // namespace engine

namespace cubiklo::desktop {

struct PanelRect {
  std::string path;
  engine::Rect rect;  // in canvas units, y up
  bool card = false;  // a card of a full-screen panel: it must fit the canvas, it covers the rest
  bool active = false;
  bool fitsItself = false;  // a card that shrinks to its canvas (FitToCanvas): it never stops the scale
};

class UiScaleCap {
 public:
  // The lowest pixels per canvas unit the window may be given, in percent (so text stays readable).
  static constexpr int kFloorPercent = 50;

  UiScaleCap();
  ~UiScaleCap();
  UiScaleCap(const UiScaleCap&) = delete;
  UiScaleCap& operator=(const UiScaleCap&) = delete;

  // The largest pixels per canvas unit, in percent (kFloorPercent..200), at which the world's
  // screen canvases and the probe's HUD have no clash in a window of `width` x `height` pixels.
  [[nodiscard]] int LargestPercent(engine::World& world, int width, int height) const;
  // What clashes at `percent` in that window, on the probe's HUD and the world's canvases.
  [[nodiscard]] std::vector<std::string> ClashesAt(engine::World& world, int width, int height, int percent) const;

  // Every panel and card of a root screen canvas laid out on a canvas of `size`.
  [[nodiscard]] static std::vector<PanelRect> Panels(const engine::Canvas& canvas, engine::Vec2 size);
  // "A / B" for two panels that overlap, "A / canvas" for a card that leaves the canvas.
  [[nodiscard]] static std::vector<std::string> Clashes(const engine::Canvas& canvas, engine::Vec2 size);
  // The scale to hand the canvas scaler (relative to fitting the window's height) for a
  // number of pixels per canvas unit.
  [[nodiscard]] static float ScalerScale(float pixelsPerUnit, int height);

 private:
  [[nodiscard]] std::vector<const engine::Canvas*> Canvases(engine::World& world) const;
  [[nodiscard]] static std::vector<PanelRect> Layout(const engine::Canvas& canvas, engine::Vec2 size, bool named);
  [[nodiscard]] static bool Fits(const engine::Canvas& canvas, const std::vector<PanelRect>& reference, int width,
                                 int height, int percent);

  struct Probe;
  std::unique_ptr<Probe> probe_;
};

}  // namespace cubiklo::desktop
