#pragma once
// A line of texts and icons read as one sentence ("Hire [bag] and [tick] or [cross] their
// requests."), laid out from left to right with each piece as wide as it reads in the
// language shown, so that a short translation leaves no gaps beside the icons and the line
// stays centred. It lays out again whenever a text or a size under it changes (a change of
// language, a panel shrunk to fit the window).

#include <string>
#include <string_view>
#include <vector>

#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace cubiklo {

class FlowRow : public engine::Component {
 public:
  struct Piece {
    engine::Ref<engine::RectTransform> cell;
    engine::Ref<engine::Text> text;           // none for an icon
    engine::Ref<engine::RectTransform> icon;  // the picture inside an icon's cell
  };
  std::vector<Piece> pieces;
  float gap = 0.25f;  // between pieces, in parts of the font size

  // How wide a text of that size reads, guessed from its characters (the font is the
  // desktop's): CJK characters a full em, Latin letters about half of one.
  [[nodiscard]] static float EstimateWidth(std::string_view text, float fontSize);

 protected:
  void Update() override;

 private:
  [[nodiscard]] std::string Signature() const;
  void Lay();

  std::string laidFor_;
};

}  // namespace cubiklo
