/*
 * Each frame Update condenses the pieces' texts and sizes into one string and runs Lay only when
 * it differs from the string last laid out. Lay gives every piece a slot as wide as its estimated
 * text or its icon plus a gap, narrows the text slots when the row is too short, and centres the
 * run of slots on zero. Only the x position and the width of a cell are written.
 */
#include "game/ui/FlowRow.h"

#include <algorithm>
#include <cstdint>

#include "engine/SceneObject.h"

namespace cubiklo {
namespace {

// The next code point of UTF-8 text, moving `i` past it; a broken byte reads as itself.
std::uint32_t NextCodePoint(std::string_view s, std::size_t& i) {
  const auto lead = static_cast<unsigned char>(s[i++]);
  const int extra = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : 0;
  // The mask keeps the lead byte's payload: five bits of a two-byte sequence, four of three, three
  // of four. E4 BD A0 gives 4, then 0x13D, then 0x4F60.
  std::uint32_t cp = extra == 0 ? lead : lead & (0x3Fu >> extra);
  // The size check ends a sequence cut off by the end of the text instead of reading past it.
  for (int k = 0; k < extra && i < s.size(); ++k) cp = (cp << 6) | (static_cast<unsigned char>(s[i++]) & 0x3Fu);
  return cp;
}

float EmsOf(std::uint32_t cp) {
  if (cp >= 0x2E80) return 1.0f;  // CJK and the full-width signs
  if (cp == ' ') return 0.32f;
  if ((cp >= 'A' && cp <= 'Z') || (cp >= '0' && cp <= '9')) return 0.66f;
  if (cp == 'i' || cp == 'l' || cp == 'j' || cp == 't' || cp == 'f' || cp == '.' || cp == ',' || cp == '!' ||
      cp == ';' || cp == '\'') {
    return 0.34f;
  }
  if (cp == 'm' || cp == 'w') return 0.86f;
  return 0.58f;
}

}  // namespace

// At size 10, "Hi 5" adds 0.66, 0.34, 0.32 and 0.66 em, which makes 19.8.
float FlowRow::EstimateWidth(std::string_view text, float fontSize) {
  float ems = 0.0f;
  for (std::size_t i = 0; i < text.size();) ems += EmsOf(NextCodePoint(text, i));
  return ems * fontSize;
}

std::string FlowRow::Signature() const {
  std::string s;
  for (const Piece& p : pieces) {
    // The control characters fence off text and size, so that neighbouring pieces cannot run
    // together into the signature of a different row.
    if (const engine::Text* t = p.text.Get()) s += t->text + '\x1F' + std::to_string(t->fontSize) + '\x1E';
    if (const engine::RectTransform* icon = p.icon.Get()) s += std::to_string(icon->sizeDelta.x) + '\x1E';
  }
  return s;
}

void FlowRow::Update() {
  std::string now = Signature();
  if (now == laidFor_) return;
  laidFor_ = std::move(now);
  Lay();
}

void FlowRow::Lay() {
  const auto* row = gameObject().GetComponent<engine::RectTransform>();
  if (row == nullptr || pieces.empty()) return;
  float fontSize = 0.0f;
  for (const Piece& p : pieces) {
    if (const engine::Text* t = p.text.Get()) fontSize = std::max(fontSize, t->fontSize);
  }
  // One gap for the whole row, taken from its largest font; each slot includes it, half on either
  // side of the piece.
  const float space = gap * fontSize;
  std::vector<float> widths;
  float texts = 0.0f;
  float icons = 0.0f;
  for (const Piece& p : pieces) {
    if (const engine::Text* t = p.text.Get()) {
      widths.push_back(EstimateWidth(t->text, t->fontSize) + space);
      texts += widths.back();
    } else {
      const engine::RectTransform* icon = p.icon.Get();
      widths.push_back((icon != nullptr ? icon->sizeDelta.x : fontSize) + space);
      icons += widths.back();
    }
  }
  // Too long for the row: the texts share what the icons leave (and shrink to it).
  const float room = row->sizeDelta.x;
  // With room 100, icons 40 and texts 120, the text slots are halved. Icons wider than the room
  // leave the texts no width at all; the test on texts also keeps the division from zero.
  if (texts + icons > room && texts > 0.0f) {
    const float squeeze = std::max(0.0f, room - icons) / texts;
    for (std::size_t i = 0; i < pieces.size(); ++i) {
      if (pieces[i].text) widths[i] *= squeeze;
    }
  }
  float total = 0.0f;
  for (const float w : widths) total += w;
  float x = -total * 0.5f;
  for (std::size_t i = 0; i < pieces.size(); ++i) {
    if (engine::RectTransform* cell = pieces[i].cell.Get()) {
      cell->anchoredPosition.x = x + widths[i] * 0.5f;
      cell->sizeDelta.x = widths[i];
    }
    // Advances even when the cell is gone, so the later pieces keep their places.
    x += widths[i];
  }
}

}  // namespace cubiklo
