/*
 * Compares a cost with the running game's money and shows the result through the amount's colour
 * and the note's visibility.
 */
#include "game/ui/AffordMark.h"

#include <charconv>

#include "game/core/GameMetaManager.h"

namespace cubiklo {

bool AffordMark::AffordableNow(long long cost) {
  if (GameMetaManager::Instance() == nullptr) return true;
  return Affordable(GameMetaManager::Money().CurrentMoney(), cost);
}

long long AffordMark::AmountIn(std::string_view digits) {
  long long amount = 0;
  // Parsing stops at the first non-digit: "250$" gives 250, "$250" leaves 0.
  std::from_chars(digits.data(), digits.data() + digits.size(), amount);
  return amount;
}

void AffordMark::Show(bool affordable) const {
  if (engine::Text* label = amount.Get()) {
    const engine::Color want = affordable ? color : shortColor;
    if (label->color != want) label->color = want;
  }
  if (engine::SceneObject* n = note.Get(); n != nullptr && n->activeSelf() == affordable) n->SetActive(!affordable);
}

}  // namespace cubiklo
