#pragma once
// Marks an amount the player cannot pay out of the account as it stands: the amount turns
// red and a short note shows next to it. The answer stays possible (a raise or a hire may
// take the account below zero); the mark only says what it would do.

#include <string_view>

#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/SceneObject.h"
#include "engine/ui/Text.h"

namespace cubiklo {

class AffordMark {
 public:
  engine::Ref<engine::Text> amount;
  engine::Ref<engine::SceneObject> note;  // "Can't afford", hidden while affordable
  engine::Color color{0, 0, 0, 1};        // the amount's own colour
  engine::Color shortColor{0.91f, 0.44f, 0.37f, 1.0f};

  // Wide, so that a debt near the int limit cannot wrap round into riches.
  [[nodiscard]] static bool Affordable(long long money, long long cost) { return money >= cost; }
  // The account of the running game covers `cost`; outside a game everything is affordable.
  [[nodiscard]] static bool AffordableNow(long long cost);

  // The amount a request's text reads (its leading digits); 0 when it reads none.
  [[nodiscard]] static long long AmountIn(std::string_view digits);

  // Sets the mark; writes only what changes, as the signs call it every frame.
  void Show(bool affordable) const;
  [[nodiscard]] bool Shown() const { return note && note->activeSelf(); }
};

}  // namespace cubiklo
